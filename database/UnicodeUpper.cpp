/*
 * Adds an upper-casing SQL function to an open SQLite connection, with QString doing the case
 * mapping on UTF-16 text.
 */
#include "database/UnicodeUpper.h"

#include "database/SqliteHandle_p.h"

#include <QSqlDatabase>

#include <sqlite3.h>

namespace Quarel {

namespace {

constexpr int OneArgument = 1;

void unicodeUpper(sqlite3_context* context, int, sqlite3_value** arguments)
{
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // Fetched before the byte count, so that the count refers to the UTF-16 form.
    const auto* text = static_cast<const char16_t*>(sqlite3_value_text16(arguments[0]));
    const int bytes = sqlite3_value_bytes16(arguments[0]);
    const QString upper = QString::fromUtf16(text, bytes / int(sizeof(char16_t))).toUpper();
    // The size comes from the result, since upper-casing can lengthen a text ("ß" becomes "SS").
    // SQLite must copy it because the string dies on return.
    sqlite3_result_text16(context, upper.utf16(), int(upper.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
}

} // namespace

bool UnicodeUpper::registerOn(const QSqlDatabase& database)
{
    sqlite3* handle = DB::sqliteHandle(database);
    if (handle == nullptr)
        return false;
    const int result = sqlite3_create_function_v2(handle, FunctionName, OneArgument,
        SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr, &unicodeUpper, nullptr, nullptr, nullptr);
    return result == SQLITE_OK;
}

} // namespace Quarel
