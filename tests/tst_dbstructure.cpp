/*
 * Tests how DBStructure creates, checks and looks up the tables of a SQLite file, working on real
 * files on disk. Before each test a fresh temporary folder is made and a connection to a file in
 * it is opened as m_db; afterwards the connections go first and the folder last. A test brings the
 * file into some state with plain SQL, calls DBStructure on the connection, then compares the
 * result code, the message text and what the file now holds. The failure tests also open a second
 * connection to the same file, because that one sees just what has been committed.
 */
#include "database/DBStructure.h"

#include "support/TestFolder.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTextStream>

using Quarel::DBStructure;

namespace {

// cleanup() closes and removes connections by these two names, so a test that opens one under a
// further name must add it to the loop there.
const QString WriterName = QStringLiteral("writer");
const QString OtherName = QStringLiteral("other");
// With a busy timeout of 0 a locked file fails at once instead of after the driver's default wait,
// so a lock left behind shows up as a failed statement.
const QString NoWait = QStringLiteral("QSQLITE_BUSY_TIMEOUT=0");

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data supplies rows to the slot of the
// same name without that ending, and init() and cleanup() run around each row, so every row gets
// its own file.
class TestDBStructure : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void createsStructureAndSystemData();
    void createdViewListsEnabledCollectionsByPriority();
    void createdConstraints_data();
    void createdConstraints();
    void createWithoutSystemData();
    void createSkipsDatabaseThatHasCollection();
    void checkStructure_data();
    void checkStructure();
    void hasTableMatchesExactTableNames();
    void databaseNotOpen();
    void fileThatIsNoDatabase();
    void failedCreateLeavesDatabaseAndConnectionAsTheyWere();
    void failedCreateKeepsCallersTransaction();
    void failedReleaseUndoesAndEndsTransaction();
    void prepareRunsOnce();

private:
    QSqlDatabase open(const QString& name, const QString& options = QString());
    QSqlQuery run(QSqlDatabase& db, const QString& sql);
    QStringList schema(QSqlDatabase& db);
    qint64 count(QSqlDatabase& db, const QString& sql);

    TestFolder* m_folder = nullptr;
    QString m_path;
    // A handle that counts as a user of the connection. It must be reset before removeDatabase(),
    // as Qt warns about a connection that is still in use.
    QSqlDatabase m_db;
};

void TestDBStructure::init()
{
    m_folder = new TestFolder;
    QVERIFY(m_folder->isValid());
    m_path = m_folder->databasePath(QStringLiteral("structure.db"));
    m_db = open(WriterName);
}

void TestDBStructure::cleanup()
{
    m_db.close();
    // Dropping this handle first leaves no user of the writer connection; copies local to a test
    // are gone once its function has returned.
    m_db = QSqlDatabase();
    for (const QString& name : { WriterName, OtherName }) {
        if (QSqlDatabase::contains(name)) {
            // The false keeps database() from reopening a connection that is already closed. The
            // temporary handle dies at the end of this statement, before the removal below.
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }
    // Comes after the connections are closed, so no open handle refers to a file in a deleted
    // folder.
    delete m_folder;
    m_folder = nullptr;
}

QSqlDatabase TestDBStructure::open(const QString& name, const QString& options)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(m_path);
    // Connect options take effect on opening, so they must be set before open().
    db.setConnectOptions(options);
    // A failure is just printed and the closed handle is returned; the caller's next statement on
    // it then fails.
    if (!db.open())
        qWarning() << db.lastError().text();
    return db;
}

QSqlQuery TestDBStructure::run(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    // A failing statement prints a warning but does not fail the test. Where success matters, the
    // caller checks isActive() or the rows that come back.
    if (!query.exec(sql))
        qWarning().noquote() << sql << query.lastError().text();
    return query;
}

// Every object of the file, as "type name", in a fixed order.
QStringList TestDBStructure::schema(QSqlDatabase& db)
{
    QSqlQuery query = run(db, QStringLiteral("SELECT type, name FROM sqlite_master ORDER BY type, name"));
    QStringList objects;
    while (query.next())
        objects << query.value(0).toString() + QLatin1Char(' ') + query.value(1).toString();
    return objects;
}

qint64 TestDBStructure::count(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query = run(db, sql);
    // Gives -1 when the statement fails or has no row, so an error cannot pass for a count of 0.
    return query.next() ? query.value(0).toLongLong() : -1;
}

void TestDBStructure::createsStructureAndSystemData()
{
    QString text;
    QTextStream messages(&text);
    QCOMPARE(DBStructure::CreateStructure(&m_db, true, &messages), 0);
    QCOMPARE(DBStructure::CheckStructure(&m_db, true, &messages), 0);
    // Success must leave the message stream empty.
    QVERIFY2(text.isEmpty(), qPrintable(text));

    for (const QString& table : std::as_const(DBStructure::_tableNamesInCreationOrder))
        QVERIFY2(DBStructure::HasTable(&m_db, table) == 1, qPrintable(table));
    QVERIFY(schema(m_db).contains(QStringLiteral("view CAPSURE_COLLECTION_IDS_BY_PRIORITY")));

    // ORDER is an SQL keyword, so the column name has to be quoted.
    QSqlQuery collection
        = run(m_db, QStringLiteral("SELECT ID, UUID, SYSTEMID, VERSION, NAME, \"ORDER\" FROM COLLECTION"));
    QVERIFY(collection.next());
    QCOMPARE(collection.value(0).toLongLong(), DBStructure::SystemWideCollectionId);
    QCOMPARE(collection.value(1).toString(), DBStructure::SystemWideCollectionUuid.toString());
    QCOMPARE(collection.value(2).toString(), QStringLiteral("VIRTUAL"));
    QCOMPARE(collection.value(3).toInt(), 1);
    QCOMPARE(collection.value(4).toString(), QStringLiteral("SystemWide Collection"));
    QCOMPARE(collection.value(5).toInt(), 0);
    QVERIFY(!collection.next());

    // The names stand in ID order. Both tables are numbered from 1 without gaps: moods 1 to 6,
    // schemes 1 to 8.
    const QList<QPair<QString, QStringList>> namedRows {
        { QStringLiteral("MOOD"), { "fresh", "warm", "calm", "rich", "offwhite", "neutral" } },
        { QStringLiteral("SCHEME"),
            { "harmonic", "contrast", "widecontrast", "dynamic", "dramatic", "neutral", "tonalneutral",
                "complementaryneutral" } },
    };
    for (const auto& [table, expected] : namedRows) {
        QSqlQuery rows
            = run(m_db, QStringLiteral("SELECT ID, COLLECTION_ID, NAME FROM %1 ORDER BY ID").arg(table));
        QStringList names;
        while (rows.next()) {
            // names holds the rows read so far, so at the third row its size is 2 and the ID must
            // be 3.
            QCOMPARE(rows.value(0).toInt(), names.size() + 1);
            QCOMPARE(rows.value(1).toLongLong(), DBStructure::SystemWideCollectionId);
            names << rows.value(2).toString();
        }
        QCOMPARE(names, expected);
    }
}

void TestDBStructure::createdViewListsEnabledCollectionsByPriority()
{
    QCOMPARE(DBStructure::CreateStructure(&m_db, true, nullptr), 0);
    // Collection 1 is enabled with priority 5, and 2 likewise with priority 2 but with its keys in
    // other letter case. Collection 3 has the lowest priority but is disabled, and 4 is enabled
    // without a priority. That leaves (2, 2) before (1, 5).
    run(m_db,
        QStringLiteral("INSERT INTO SETTING (COLLECTION_ID, NAME, VALUE) VALUES "
                       "(1, 'capsure.enabled', '1'), (1, 'capsure.priority', '5'), "
                       "(2, 'CAPSURE.ENABLED', '1'), (2, 'Capsure.Priority', '2'), "
                       "(3, 'capsure.enabled', '0'), (3, 'capsure.priority', '1'), "
                       "(4, 'capsure.enabled', '1')"));
    // There is no ORDER BY here, so the order compared below is the one the view itself yields.
    QSqlQuery view = run(m_db, QStringLiteral("SELECT * FROM CAPSURE_COLLECTION_IDS_BY_PRIORITY"));
    QList<QPair<qint64, int>> rows;
    while (view.next())
        rows.append({ view.value(0).toLongLong(), view.value(1).toInt() });
    const QList<QPair<qint64, int>> expected { { 2, 2 }, { 1, 5 } };
    QCOMPARE(rows, expected);
}

void TestDBStructure::createdConstraints_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("accepted");

    // Each arg() call fills the lowest marker left: first the row index, then red, then L. The
    // other values stay the same, so each refused row differs from the accepted one in the value
    // under test.
    const QString row
        = QStringLiteral("INSERT INTO \"ROW\" (COLLECTION_ID, PAGE_ID, ROW_INDEX, SEGMENT, RED, GREEN, "
                         "BLUE, L, A, B) VALUES (1, 1, %1, 1, %2, 0, 0, %3, 0, 0)");
    // 255 and 100 are the highest values accepted; the next rows go just past them with 256 and
    // 100.5.
    QTest::newRow("chip in range") << row.arg(1).arg(255).arg(100) << true;
    QTest::newRow("chip red 256") << row.arg(1).arg(256).arg(50) << false;
    QTest::newRow("chip L over 100") << row.arg(1).arg(0).arg(100.5) << false;
    QTest::newRow("chip row index 0") << row.arg(0).arg(0).arg(50) << false;
    QTest::newRow("card segment 0")
        << "INSERT INTO PAGE (COLLECTION_ID, PAGE_INDEX, SEGMENT, NAME) VALUES (1, 1, 0, 'x')" << false;
    // Collides with the 'default.key' row that createdConstraints() inserts before it runs the
    // statement.
    QTest::newRow("setting key again in other case")
        << "INSERT INTO SETTING (COLLECTION_ID, NAME, VALUE) VALUES (0, 'DEFAULT.KEY', 'b')" << false;
    // The same key is accepted under another value index, so one setting can hold several values.
    QTest::newRow("setting key with next value index")
        << "INSERT INTO SETTING (COLLECTION_ID, NAME, VALUE, VALUE_INDEX) VALUES (0, 'default.key', 'b', 1)"
        << true;
    // System id and order are new here, which leaves the UUID, equal to the system-wide one but
    // for case, as the reason for refusal.
    QTest::newRow("collection uuid again in other case")
        << "INSERT INTO COLLECTION (UUID, SYSTEMID, NAME, \"ORDER\") "
           "VALUES ('{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}', 'OTHER', 'x', 3)"
        << false;
    // The system-wide collection already has order 0.
    QTest::newRow("collection order taken")
        << "INSERT INTO COLLECTION (UUID, SYSTEMID, NAME, \"ORDER\") VALUES ('{1}', 'OTHER', 'x', 0)"
        << false;
    QTest::newRow("blank chip name") << "INSERT INTO ROW_NAME (ROW_ID, NAME) VALUES (1, '   ')" << false;
    QTest::newRow("texture alpha 0")
        << "INSERT INTO TEXTURE_MAP (TEXTURE_ID, PAGE_ID, ALPHA) VALUES (1, 1, 0)" << false;
}

void TestDBStructure::createdConstraints()
{
    QFETCH(QString, statement);
    QFETCH(bool, accepted);
    QCOMPARE(DBStructure::CreateStructure(&m_db, true, nullptr), 0);
    QSqlQuery query(m_db);
    // The setting rows of the data function need this row to collide with.
    QVERIFY(query.exec(
        QStringLiteral("INSERT INTO SETTING (COLLECTION_ID, NAME, VALUE) VALUES (0, 'default.key', 'a')")));
    // Runs exec() directly rather than run(), since a refusal is an expected result here and needs
    // no warning.
    QCOMPARE(query.exec(statement), accepted);
}

void TestDBStructure::createWithoutSystemData()
{
    QCOMPARE(DBStructure::CreateStructure(&m_db, false, nullptr), 0);
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM COLLECTION")), 0);
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM MOOD")), 0);
    QCOMPARE(DBStructure::CheckStructure(&m_db, false, nullptr), 0);
    // The same file passes without the system data check and gives -9 with it: -9 stands for
    // missing system data, -8 for a missing table.
    QCOMPARE(DBStructure::CheckStructure(&m_db, true, nullptr), -9);
}

void TestDBStructure::createSkipsDatabaseThatHasCollection()
{
    // An existing COLLECTION table, even with a single column, makes CreateStructure() return 0
    // and add nothing. A result of 0 is therefore no proof of a complete structure;
    // CheckStructure() still reports -8.
    run(m_db, QStringLiteral("CREATE TABLE COLLECTION (ID integer)"));
    const QStringList before = schema(m_db);
    QCOMPARE(DBStructure::CreateStructure(&m_db, true, nullptr), 0);
    QCOMPARE(schema(m_db), before);
    QCOMPARE(DBStructure::CheckStructure(&m_db, false, nullptr), -8);
}

void TestDBStructure::checkStructure_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("checkSystemData");
    QTest::addColumn<int>("result");

    QTest::newRow("intact") << QString() << true << 0;
    // The check covers tables and system rows but not the view, so a missing view still gives 0.
    QTest::newRow("view dropped") << "DROP VIEW CAPSURE_COLLECTION_IDS_BY_PRIORITY" << true << 0;
    // This table and the one in the next row are the last and the first in creation order, so both
    // ends of the list are covered.
    QTest::newRow("last table dropped") << "DROP TABLE TEXTURE_MAP" << false << -8;
    QTest::newRow("first table dropped") << "DROP TABLE GLOBALSETTING" << true << -8;
    QTest::newRow("system-wide row removed") << "DELETE FROM COLLECTION" << true << -9;
    QTest::newRow("system-wide row removed, not checked") << "DELETE FROM COLLECTION" << false << 0;
    // The row is still there with its UUID, but the check also requires the system-wide ID.
    QTest::newRow("system-wide row with other id") << "UPDATE COLLECTION SET ID = 5" << true << -9;
    QTest::newRow("system-wide uuid in upper case")
        << "UPDATE COLLECTION SET UUID = '{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}'" << true << 0;
    QTest::newRow("first mood removed") << "DELETE FROM MOOD WHERE ID = 1" << true << -9;
    QTest::newRow("last scheme removed") << "DELETE FROM SCHEME WHERE ID = 8" << true << -9;
    // A mood's name is not compared, so a renamed row still passes while a removed one does not.
    QTest::newRow("mood renamed") << "UPDATE MOOD SET NAME = 'other' WHERE ID = 3" << true << 0;
}

void TestDBStructure::checkStructure()
{
    QFETCH(QString, damage);
    QFETCH(bool, checkSystemData);
    QFETCH(int, result);
    QCOMPARE(DBStructure::CreateStructure(&m_db, true, nullptr), 0);
    if (!damage.isEmpty())
        QVERIFY(QSqlQuery(m_db).exec(damage));
    QString text;
    QTextStream messages(&text);
    QCOMPARE(DBStructure::CheckStructure(&m_db, checkSystemData, &messages), result);
    // Nothing is written even for -8 and -9, so a caller has to go by the result code.
    QVERIFY(text.isEmpty());
}

void TestDBStructure::hasTableMatchesExactTableNames()
{
    run(m_db, QStringLiteral("CREATE TABLE texture (ID integer)"));
    run(m_db, QStringLiteral("CREATE VIEW CAPSURE_COLLECTION_IDS_BY_PRIORITY AS SELECT 1 AS COLLECTION_ID"));
    // HasTable() returns 1 for a table that exists and 2 for one that does not. Letter case
    // counts, although SQLite itself ignores it in table names.
    QCOMPARE(DBStructure::HasTable(&m_db, QStringLiteral("texture")), 1);
    QCOMPARE(DBStructure::HasTable(&m_db, DBStructure::TABLE_TEXTURE), 2);
    // A view of that name exists but does not count as a table.
    QCOMPARE(DBStructure::HasTable(&m_db, DBStructure::VIEW_CAPSURE_COLLECTION_IDS_BY_PRIORITY), 2);
    QCOMPARE(DBStructure::HasTable(&m_db, DBStructure::TABLE_COLLECTION), 2);
    // Pasted into a query as it is, this text would close the quotes and make the condition true
    // for any row; the result 2 shows it is taken as a plain name.
    QCOMPARE(DBStructure::HasTable(&m_db, QStringLiteral("x' OR '1'='1")), 2);
}

void TestDBStructure::databaseNotOpen()
{
    m_db.close();
    QString text;
    QTextStream messages(&text);
    QCOMPARE(DBStructure::HasTable(&m_db, DBStructure::TABLE_COLLECTION), -1);
    QCOMPARE(DBStructure::CheckStructure(&m_db, true, &messages), -1);
    QCOMPARE(DBStructure::CreateStructure(&m_db, true, &messages), -1);
    // One line each from CheckStructure() and CreateStructure(); HasTable() takes no stream.
    QCOMPARE(text, QStringLiteral("Database is not opened.\nDatabase is not opened.\n"));

    QCOMPARE(DBStructure::HasTable(nullptr, DBStructure::TABLE_COLLECTION), -1);
    QCOMPARE(DBStructure::CheckStructure(nullptr, false, nullptr), -1);
    QCOMPARE(DBStructure::CreateStructure(nullptr, false, nullptr), -1);
    QVERIFY(!QFile::exists(m_path) || QFile(m_path).size() == 0);
}

void TestDBStructure::fileThatIsNoDatabase()
{
    m_db.close();
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    // Opening succeeds because SQLite does not read the file's header until the first statement,
    // so the error surfaces in the calls below.
    QVERIFY(m_db.open());

    QCOMPARE(DBStructure::HasTable(&m_db, DBStructure::TABLE_COLLECTION), -7);
    // CheckStructure() gives the same -8 for an unreadable file as for a missing table, while the
    // other two calls pass on the -7 of a failed query.
    QCOMPARE(DBStructure::CheckStructure(&m_db, false, nullptr), -8);
    QCOMPARE(DBStructure::CreateStructure(&m_db, true, nullptr), -7);
    QCOMPARE(QFile(m_path).size(), 4096);
}

void TestDBStructure::failedCreateLeavesDatabaseAndConnectionAsTheyWere()
{
    // With no COLLECTION table the call does not skip the file. It starts creating and fails on
    // reaching TEXTURE, after earlier tables have been made.
    run(m_db, QStringLiteral("CREATE TABLE TEXTURE (ID integer, NAME text)"));
    run(m_db, QStringLiteral("INSERT INTO TEXTURE VALUES (1, 'before')"));
    const QStringList before = schema(m_db);

    QString text;
    QTextStream messages(&text);
    QCOMPARE(DBStructure::CreateStructure(&m_db, true, &messages), -7);
    const QStringList lines = text.split(QLatin1Char('\n'));
    // The failed script and the error line each end in a newline, so the split yields a third,
    // empty part.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), DBStructure::_scrCreateTextures);
    // 1 is SQLite's general error code, followed by its message.
    QVERIFY2(lines.at(1).startsWith(QLatin1String("1 : "))
            && lines.at(1).contains(QLatin1String("already exists")),
        qPrintable(lines.at(1)));
    QVERIFY(lines.at(2).isEmpty());

    // Every table, index, row and view of the call is undone.
    QCOMPARE(schema(m_db), before);

    // The connection is outside any transaction: its next write is committed at once,
    // so a second connection sees it and can write itself.
    QVERIFY(run(m_db, QStringLiteral("INSERT INTO TEXTURE VALUES (2, 'after')")).isActive());
    QSqlDatabase other = open(OtherName, NoWait);
    QCOMPARE(count(other, QStringLiteral("SELECT COUNT(*) FROM TEXTURE")), 2);
    QVERIFY(QSqlQuery(other).exec(QStringLiteral("INSERT INTO TEXTURE VALUES (3, 'other')")));
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM TEXTURE")), 3);
}

void TestDBStructure::failedCreateKeepsCallersTransaction()
{
    run(m_db, QStringLiteral("CREATE TABLE TEXTURE (ID integer)"));
    QVERIFY(m_db.transaction());
    run(m_db, QStringLiteral("INSERT INTO TEXTURE VALUES (1)"));
    QCOMPARE(DBStructure::CreateStructure(&m_db, true, nullptr), -7);
    // The caller's own row survives the failed call, so just the call's work was undone and the
    // transaction is still open.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM TEXTURE")), 1);
    // The rollback takes back the inserted row, but not the table, which was created before the
    // transaction began.
    QVERIFY(m_db.rollback());
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM TEXTURE")), 0);
    QCOMPARE(DBStructure::HasTable(&m_db, DBStructure::TABLE_GLOBALSETTING), 2);
}

void TestDBStructure::failedReleaseUndoesAndEndsTransaction()
{
    // The writer has to be opened again with no busy timeout, or the commit below would wait for
    // the reader before failing.
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(WriterName);
    m_db = open(WriterName, NoWait);
    run(m_db, QStringLiteral("CREATE TABLE MARK (ID integer)"));

    // A reader in the middle of its transaction keeps the writer from committing.
    QSqlDatabase other = open(OtherName, NoWait);
    QVERIFY(other.transaction());
    // More than a check: beginning a transaction takes no lock yet, and this read takes the shared
    // lock that the reader then holds until its commit.
    QCOMPARE(count(other, QStringLiteral("SELECT COUNT(*) FROM MARK")), 0);

    QString text;
    QTextStream messages(&text);
    QCOMPARE(DBStructure::CreateStructure(&m_db, true, &messages), -7);
    // 5 is SQLITE_BUSY.
    QVERIFY2(text.startsWith(QLatin1String("5 : ")), qPrintable(text));
    QVERIFY(other.commit());

    QCOMPARE(schema(m_db), QStringList { QStringLiteral("table MARK") });
    // Succeeds at once and is visible to the other connection, so the failed call left no
    // transaction open on the writer.
    QVERIFY(run(m_db, QStringLiteral("INSERT INTO MARK VALUES (1)")).isActive());
    QCOMPARE(count(other, QStringLiteral("SELECT COUNT(*) FROM MARK")), 1);

    // With the reader gone the same call succeeds.
    QCOMPARE(DBStructure::CreateStructure(&m_db, true, nullptr), 0);
    // Checked through the other connection, which shows that the new structure was committed.
    QCOMPARE(DBStructure::CheckStructure(&other, true, nullptr), 0);
}

void TestDBStructure::prepareRunsOnce()
{
    DBStructure::Prepare();
    // Copies taken before the second call. If Prepare() appended again, the lists would be longer
    // than these and the comparisons would fail.
    const QStringList tables = DBStructure::_tableNamesInCreationOrder;
    const auto tableScripts = DBStructure::_tableCreationScripts;
    const auto systemData = DBStructure::_systemDataScripts;
    const QStringList views = DBStructure::_viewNamesInCreationOrder;
    const auto viewScripts = DBStructure::_viewCreationScripts;

    DBStructure::Prepare();
    QCOMPARE(DBStructure::_tableNamesInCreationOrder, tables);
    QCOMPARE(DBStructure::_tableCreationScripts, tableScripts);
    QCOMPARE(DBStructure::_systemDataScripts, systemData);
    QCOMPARE(DBStructure::_viewNamesInCreationOrder, views);
    QCOMPARE(DBStructure::_viewCreationScripts, viewScripts);

    QCOMPARE(tables.size(), 20);
    QCOMPARE(tables.first(), DBStructure::TABLE_GLOBALSETTING);
    QCOMPARE(tables.last(), DBStructure::TABLE_TEXTURE_MAP);
    // value() returns an empty entry for an unknown key, so this also catches a table listed
    // without a script.
    for (const QString& table : tables)
        QVERIFY2(!tableScripts.value(table).isEmpty(), qPrintable(table));
    QCOMPARE(systemData.value(DBStructure::TABLE_MOOD).size(), 6);
    QCOMPARE(systemData.value(DBStructure::TABLE_SCHEME).size(), 8);
}

// Uses a QCoreApplication, which is enough for SQL and needs no display.
QTEST_GUILESS_MAIN(TestDBStructure)
#include "tst_dbstructure.moc"
