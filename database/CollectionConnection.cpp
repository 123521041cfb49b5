#include "database/CollectionConnection.h"

#include "database/DBManager.h"
#include "database/SqliteHandle_p.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QUrl>

#include <sqlite3.h>

#include <map>

namespace Quarel {

namespace {

const QString ConnectOptions
    = QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1")
          .arg(CollectionConnection::BusyTimeoutMs);
const QString ReadOnlyUri = QStringLiteral("file:%1?mode=ro");
const QString ImmutableUri = QStringLiteral("file:%1?mode=ro&immutable=1");
// The file header's write and read format versions (offsets 18 and 19): 2 in WAL mode.
constexpr int FormatVersionOffset = 18;
constexpr char WalFormatVersion = 2;
// Virtual-machine steps between two looks at the clock.
constexpr int StepsPerProgressCall = 1000;
// SQLite names trigger programs in its statement trace with a comment.
const char* const TriggerTracePrefix = "--";

// Pause between two looks at a lock.
constexpr int LockPollMs = 10;

// The running statement of one SQLite handle (when it began and its text) and the
// lock it waits for (since when, and when the last wait was given up).
struct StatementClock
{
    QElapsedTimer started;
    // The running statement's own text: SQLite keeps it while the statement lives.
    const char* text = nullptr;
    QElapsedTimer waiting;
    QElapsedTimer gaveUp;
};

// One clock per handle; map nodes stay put, so the pointers handed to SQLite stay valid.
std::map<sqlite3*, StatementClock>& clocks()
{
    static std::map<sqlite3*, StatementClock> perHandle;
    return perHandle;
}

bool isWalDatabase(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::ExistingOnly) || !file.seek(FormatVersionOffset))
        return false;
    const QByteArray versions = file.read(2);
    return versions.size() == 2 && versions.at(0) == WalFormatVersion && versions.at(1) == WalFormatVersion;
}

int onTrace(unsigned type, void* context, void*, void* sql)
{
    const auto* text = static_cast<const char*>(sql);
    if (type != SQLITE_TRACE_STMT || text == nullptr || qstrncmp(text, TriggerTracePrefix, 2) == 0)
        return 0;
    auto* clock = static_cast<StatementClock*>(context);
    clock->started.start();
    clock->text = text;
    return 0;
}

int onProgress(void* context)
{
    auto* clock = static_cast<StatementClock*>(context);
    if (!clock->started.isValid() || clock->started.elapsed() < CollectionConnection::StatementTimeLimitMs)
        return 0;
    qDebug().noquote() << QStringLiteral("Statement stopped after %1 ms: %2")
                              .arg(clock->started.elapsed())
                              .arg(QString::fromUtf8(clock->text ? clock->text : ""));
    clock->started.invalidate();
    return 1; // SQLite ends the statement with SQLITE_INTERRUPT
}

int onBusy(void* context, int attempts)
{
    auto* clock = static_cast<StatementClock*>(context);
    if (attempts == 0) {
        if (clock->gaveUp.isValid() && clock->gaveUp.elapsed() < CollectionConnection::LockRememberedMs)
            return 0; // still locked, as far as we know: fail at once
        clock->waiting.start();
    }
    if (clock->waiting.elapsed() >= CollectionConnection::BusyTimeoutMs) {
        clock->gaveUp.start();
        return 0; // SQLite ends the statement with SQLITE_BUSY
    }
    sqlite3_sleep(LockPollMs);
    return 1;
}

} // namespace

QSqlDatabase CollectionConnection::add(const QString& connectionName, const QString& path)
{
    QSqlDatabase database = QSqlDatabase::addDatabase(DBManager::DriverName, connectionName);
    database.setDatabaseName(uriFor(path));
    database.setConnectOptions(ConnectOptions);
    return database;
}

bool CollectionConnection::open(QSqlDatabase& database)
{
    if (database.isOpen())
        return boundStatements(database, Opened::Before);
    return database.open() && boundStatements(database, Opened::Now);
}

bool CollectionConnection::boundStatements(const QSqlDatabase& database, Opened opened)
{
    sqlite3* handle = DB::sqliteHandle(database);
    if (handle == nullptr)
        return false;
    // Connections of worker threads (search suggestions) are bounded as well.
    static QMutex clocksLock;
    StatementClock* clock = nullptr;
    {
        const QMutexLocker locked(&clocksLock);
        clock = &clocks()[handle];
        // A new handle may sit at a closed one's address: it has no lock waits behind it.
        if (opened == Opened::Now)
            *clock = StatementClock {};
    }
    sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, &onTrace, clock);
    sqlite3_progress_handler(handle, StepsPerProgressCall, &onProgress, clock);
    sqlite3_busy_handler(handle, &onBusy, clock);
    return true;
}

QString CollectionConnection::uriFor(const QString& path)
{
    const QString& form = isWalDatabase(path) ? ImmutableUri : ReadOnlyUri;
    return form.arg(QString::fromLatin1(QUrl::toPercentEncoding(path, "/")));
}

} // namespace Quarel
