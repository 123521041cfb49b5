#pragma once

#include <QString>

class QSqlDatabase;

namespace Quarel {

// The SQL function UNICODE_UPPER(text): the text upper-cased by QString::toUpper,
// every letter and not only ASCII; NULL stays NULL. SQLite's own UPPER changes
// ASCII letters only, so searches fold both sides with this instead.
class UnicodeUpper
{
public:
    UnicodeUpper() = delete;

    static constexpr const char* FunctionName = "UNICODE_UPPER";

    // Registers the function on the connection's present SQLite handle (a reopened
    // connection has a new one, so callers register before each search); false when
    // the connection is no SQLite connection or registration failed.
    static bool registerOn(const QSqlDatabase& database);
};

} // namespace Quarel
