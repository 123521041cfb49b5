#pragma once

#include <QSqlDatabase>
#include <QString>

namespace Quarel {

// How every connection to a collection database is made. Collection files are
// read-only data that other processes may hold locked, keep in WAL mode or craft:
// - opened read-only, so that nothing is ever created beside the file; a file in WAL
//   mode as immutable besides (a WAL reader would create -wal and -shm files, and could
//   not open the file in a read-only folder), which reads the main file alone and sees
//   no later change to it;
// - a short busy timeout in place of the driver's five seconds: a collection that
//   another process keeps locked fails like an unreadable one, and once a wait has
//   been given up, statements fail at once for LockRememberedMs before the next wait;
// - every statement bounded in time: one that runs longer than StatementTimeLimitMs
//   is stopped with a debug line and fails like any failed statement.
class CollectionConnection
{
public:
    CollectionConnection() = delete;

    static constexpr int BusyTimeoutMs = 250;
    static constexpr int LockRememberedMs = 2000;
    static constexpr int StatementTimeLimitMs = 3000;

    // A new connection named `connectionName` to the file at `path`, not yet open.
    static QSqlDatabase add(const QString& connectionName, const QString& path);

    // Opens the connection (if it is not open) and bounds its statements; false when
    // it cannot be opened. A connection opened here starts with no lock history.
    static bool open(QSqlDatabase& database);

    // The SQLite URI that opens `path` read-only (and immutable in WAL mode).
    static QString uriFor(const QString& path);

private:
    enum class Opened { Before, Now };

    // Bounds the statements of the connection's present SQLite handle; false when it is
    // no open SQLite connection.
    static bool boundStatements(const QSqlDatabase& database, Opened opened);
};

} // namespace Quarel
