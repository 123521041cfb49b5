// Collection connections under hostile conditions: WAL files, read-only folders,
// locks held by another connection and statements that never end. The registry is
// process-wide: CTest runs each test function in its own process.
#include "database/CollectionConnection.h"
#include "database/DBManager.h"
#include "database/PreparedStatement.h"
#include "database/SqliteHandle_p.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/DebugLog.h"
#include "support/LookupFolderScope.h"
#include "support/TestFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTest>

#include <sqlite3.h>

using Quarel::CollectionConnection;
using Quarel::DBManager;
using Quarel::Tools::CollectionBuilder;

namespace {

const QUuid UuidA(QStringLiteral("{0a0a0a0a-0000-0000-0000-00000000000a}"));
const QString LocaleKey = QStringLiteral("about.caption");
const QString LocaleText = QStringLiteral("About A");
// Reads on a locked collection: more than a pick makes. Quietly all of them take some 0.5 s (the
// first read and the discovery each wait once); were each to wait the busy timeout, 15 s.
constexpr int LockedReads = 60;
// Connections opened and closed until a new SQLite handle takes a closed one's address.
constexpr int MaxReopenings = 100;
constexpr qint64 LockedReadLimitMs = 3000;
// A statement stopped by the time limit, with room for a loaded machine.
constexpr qint64 StoppedStatementLimitMs = CollectionConnection::StatementTimeLimitMs + 4000;

// Replaces a table by a view whose rows never end: every scan of it runs forever.
const char* const EndlessSettingView
    = "DROP TABLE SETTING; CREATE VIEW SETTING AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
      "FROM r) SELECT 1 AS COLLECTION_ID, 'name' || n AS NAME, '0' AS VALUE, 0 AS VALUE_INDEX FROM r";
const char* const EndlessLocaleView
    = "DROP TABLE LOCALE; CREATE VIEW LOCALE AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
      "FROM r) SELECT 1 AS COLLECTION_ID, 'key' || n AS KEY, 'text' AS STRING FROM r";

// Collection A (id 1), enabled, with one interface text.
void writeCollection(const QString& path)
{
    CollectionBuilder builder(path);
    builder.addCollection(1, UuidA, QStringLiteral("A"), 1);
    builder.enableCollection(1);
    builder.addText(1, LocaleKey, LocaleText);
    QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
}

// Runs SQL on the file through a connection of its own, which is closed again.
void execute(const QString& path, const char* sql)
{
    sqlite3* handle = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &handle), SQLITE_OK);
    char* error = nullptr;
    const int result = sqlite3_exec(handle, sql, nullptr, nullptr, &error);
    const QString message = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    sqlite3_close(handle);
    QVERIFY2(result == SQLITE_OK, qPrintable(message));
}

// Names and contents of everything in the folder.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QFile file(dir.filePath(name));
        files.insert(name,
            file.open(QIODevice::ReadOnly)
                ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                : QByteArray());
    }
    return files;
}

// The reads a pick starts with: discovery, the connection, the collection and a text.
void readCollectionA()
{
    QCOMPARE(DBManager::HasInstalledCollections(), DBManager::CollectionsInstalled);
    QCOMPARE(DBManager::EnsureCollectionLoaded(UuidA), DBManager::Success);
    QSharedPointer<Quarel::DB::Collection> record;
    QCOMPARE(DBManager::GetCollectionByUuid(UuidA, record), DBManager::Success);
    QCOMPARE(DBManager::GetLocaleEntry(UuidA, LocaleKey), LocaleText);
}

// A writer in the middle of a transaction: it holds the exclusive lock until released.
class ExclusiveLock
{
public:
    explicit ExclusiveLock(const QString& path)
    {
        if (sqlite3_open(QFile::encodeName(path).constData(), &m_writer) == SQLITE_OK)
            m_held = sqlite3_exec(m_writer, "BEGIN EXCLUSIVE; UPDATE LOCALE SET STRING = 'B'", nullptr,
                         nullptr, nullptr)
                == SQLITE_OK;
    }
    ~ExclusiveLock() { release(); }
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

    bool isHeld() const { return m_held; }
    void release()
    {
        if (m_held)
            sqlite3_exec(m_writer, "ROLLBACK", nullptr, nullptr, nullptr);
        m_held = false;
        sqlite3_close(m_writer);
        m_writer = nullptr;
    }

private:
    sqlite3* m_writer = nullptr;
    bool m_held = false;
};

// Collection A written into the lookup folder `folder` and loaded; its file's path.
QString loadCollectionA(const TestFolder& folder)
{
    const QString path = folder.databasePath(QStringLiteral("a.db"));
    writeCollection(path);
    return DBManager::EnsureCollectionLoaded(UuidA) == DBManager::Success ? path : QString();
}

} // namespace

class TestCollectionConnection : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void nothingCreatedBesideTheFile_data();
    void nothingCreatedBesideTheFile();
    void lockedByAnotherConnection();
    void reopenedConnectionWaitsAgain();
    void endlessStatementInDiscovery();
    void endlessStatementInLookup();
    void pathsNeedingEscapes();
};

// Rows of one function share the process: each starts with no connection, and its lookup folder
// scope starts it with no registry.
void TestCollectionConnection::init()
{
    for (const QString& name : QSqlDatabase::connectionNames())
        QSqlDatabase::removeDatabase(name);
}

void TestCollectionConnection::nothingCreatedBesideTheFile_data()
{
    QTest::addColumn<bool>("wal");
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("rollback journal") << false << false;
    QTest::newRow("WAL") << true << false;
    // Only a user other than root is refused by the folder's permissions.
    QTest::newRow("rollback journal, read-only folder") << false << true;
    QTest::newRow("WAL, read-only folder") << true << true;
}

void TestCollectionConnection::nothingCreatedBesideTheFile()
{
    QFETCH(bool, wal);
    QFETCH(bool, readOnlyFolder);
    TestFolder folder;
    const QString path = folder.databasePath(QStringLiteral("a.db"));
    writeCollection(path);
    if (wal)
        execute(path, "PRAGMA journal_mode=WAL");
    const QMap<QString, QByteArray> before = snapshot(folder.resources());
    QCOMPARE(before.keys(), QStringList { QStringLiteral("a.db") });
    const QFile::Permissions writable = QFile::permissions(folder.resources());
    // Given back even when a check fails, so that the folder can be removed.
    const auto giveBack = qScopeGuard([&] { QFile::setPermissions(folder.resources(), writable); });
    if (readOnlyFolder)
        QVERIFY(QFile::setPermissions(folder.resources(), QFile::ReadOwner | QFile::ExeOwner));
    const LookupFolderScope lookup(folder.root());

    readCollectionA();
    QCOMPARE(snapshot(folder.resources()), before); // while the connection is open
    QSqlDatabase::database(path).close();
    QCOMPARE(snapshot(folder.resources()), before);
}

void TestCollectionConnection::lockedByAnotherConnection()
{
    TestFolder folder;
    LookupFolderScope lookup(folder.root());
    const QString path = loadCollectionA(folder);
    QVERIFY(!path.isEmpty());
    ExclusiveLock lock(path);
    QVERIFY(lock.isHeld());

    // Every read fails like one of an unreadable file, and all of them together
    // take less than one wait of the driver's default.
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < LockedReads; ++i)
        QCOMPARE(DBManager::GetLocaleEntry(UuidA, LocaleKey), LocaleKey);
    QSharedPointer<Quarel::DB::Collection> record;
    QCOMPARE(DBManager::GetCollectionByUuid(UuidA, record), DBManager::Failure);
    lookup.set(folder.root()); // discovered anew
    QCOMPARE(DBManager::HasInstalledCollections(), DBManager::NoCollectionsInstalled);
    QVERIFY2(timer.elapsed() < LockedReadLimitMs, qPrintable(QString::number(timer.elapsed())));

    // Released: the collection reads again at once.
    lock.release();
    readCollectionA();
}

// A connection that gave up on a lock is closed; a new one whose SQLite handle sits at
// the closed one's address waits for the lock again before it fails.
void TestCollectionConnection::reopenedConnectionWaitsAgain()
{
    TestFolder folder;
    const LookupFolderScope lookup(folder.root());
    const QString path = loadCollectionA(folder);
    QVERIFY(!path.isEmpty());
    ExclusiveLock lock(path);
    QVERIFY(lock.isHeld());
    QCOMPARE(DBManager::GetLocaleEntry(UuidA, LocaleKey), LocaleKey); // gave up waiting
    const sqlite3* const gaveUp = Quarel::DB::sqliteHandle(QSqlDatabase::database(path, false));

    bool reused = false;
    for (int i = 0; i < MaxReopenings && !reused; ++i) {
        QSqlDatabase::database(path, false).close();
        QSqlDatabase database;
        QCOMPARE(DBManager::GetCollectionDatabase(UuidA, database), DBManager::Success);
        reused = Quarel::DB::sqliteHandle(database) == gaveUp;
        // A statement kept on the new handle lets the previous one go (the driver's close left
        // it open while statements were kept on it); preparing it takes no lock.
        QVERIFY(Quarel::DB::PreparedStatement(database, QByteArrayLiteral("SELECT 1")).isValid());
    }
    if (!reused)
        QSKIP("no new SQLite handle took the closed one's address");
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(DBManager::GetLocaleEntry(UuidA, LocaleKey), LocaleKey);
    QVERIFY2(
        timer.elapsed() >= CollectionConnection::BusyTimeoutMs, qPrintable(QString::number(timer.elapsed())));
}

void TestCollectionConnection::endlessStatementInDiscovery()
{
    TestFolder folder;
    const QString path = folder.databasePath(QStringLiteral("a.db"));
    writeCollection(path);
    execute(path, EndlessSettingView);
    const LookupFolderScope lookup(folder.root());

    DebugLog log;
    QElapsedTimer timer;
    timer.start();
    // The file serves nothing, like an unreadable one.
    QCOMPARE(DBManager::HasInstalledCollections(), DBManager::NoCollectionsInstalled);
    QVERIFY2(timer.elapsed() < StoppedStatementLimitMs, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(log.messages().size(), 1);
    QVERIFY2(log.messages().first().startsWith(QLatin1String("Statement stopped after ")),
        qPrintable(log.messages().first()));
    QVERIFY(log.messages().first().contains(QLatin1String("LEFT JOIN SETTING")));
}

void TestCollectionConnection::endlessStatementInLookup()
{
    TestFolder folder;
    const QString path = folder.databasePath(QStringLiteral("a.db"));
    writeCollection(path);
    execute(path, EndlessLocaleView);
    const LookupFolderScope lookup(folder.root());
    QCOMPARE(DBManager::EnsureCollectionLoaded(UuidA), DBManager::Success);

    DebugLog log;
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(DBManager::GetLocaleEntry(UuidA, LocaleKey), LocaleKey); // a missing text shows its key
    const qint64 elapsed = timer.elapsed();
    QVERIFY2(elapsed >= CollectionConnection::StatementTimeLimitMs && elapsed < StoppedStatementLimitMs,
        qPrintable(QString::number(elapsed)));
    QVERIFY(!log.messages().isEmpty());
    QVERIFY2(log.messages().first().startsWith(QLatin1String("Statement stopped after ")),
        qPrintable(log.messages().first()));

    // The connection goes on serving: the next statement has a time limit of its own.
    QSharedPointer<Quarel::DB::Collection> record;
    QCOMPARE(DBManager::GetCollectionByUuid(UuidA, record), DBManager::Success);
}

void TestCollectionConnection::pathsNeedingEscapes()
{
    TestFolder folder;
    const QString name = QStringLiteral("a ?b#c%41 ü&mode=rw.db");
    const QString path = folder.databasePath(name);
    writeCollection(path);
    const LookupFolderScope lookup(folder.root());
    readCollectionA();
    QCOMPARE(QDir(folder.resources()).entryList(QDir::Files), QStringList { name });
    QVERIFY(CollectionConnection::uriFor(path).endsWith(QLatin1String("?mode=ro")));
}

QTEST_MAIN(TestCollectionConnection)
#include "tst_collectionconnection.moc"
