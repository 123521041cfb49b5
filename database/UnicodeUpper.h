#pragma once

#include <QSet>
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

    // Registers the function on the connection, once per connection name; false
    // when the connection is no SQLite connection or registration failed.
    static bool registerOn(const QSqlDatabase& database);

private:
    static QSet<QString> s_registeredConnections;
};

} // namespace Quarel
