#pragma once

// The SQLite handle under a connection of Qt's SQLite driver; for the database layer's own files.

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

struct sqlite3;

namespace Quarel::DB {

// The handle of an open connection of the SQLite driver; null for any other connection.
inline sqlite3* sqliteHandle(const QSqlDatabase& database)
{
    if (!database.isValid() || !database.isOpen() || database.driver() == nullptr)
        return nullptr;
    const QVariant handle = database.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

} // namespace Quarel::DB
