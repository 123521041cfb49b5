/*
 * Checks the database that CollectionBuilder writes by reading it back through a second SQLite
 * connection. The test framework calls init and cleanup around each test function and each data
 * row, so every run starts with a new folder, file and reader. Tests write through m_builder and
 * read through run(), which shows what really reached the file: stored types, letter case, NULLs
 * and the order the priority view gives.
 */
#include "database/DBStructure.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/TestFolder.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using Quarel::Tools::CollectionBuilder;

class TestCollectionBuilder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void systemWideCollectionRow();
    void settingValueHasTextAffinity();
    void blobsStayBlobs();
    void priorityView_data();
    void priorityView();
    void reservedNamesAndNulls();

private:
    QSqlQuery run(const QString& sql);

    TestFolder* m_folder = nullptr;
    CollectionBuilder* m_builder = nullptr;
    // A handle to the named reader connection; cleanup has to let go of it before the connection
    // can be removed.
    QSqlDatabase m_db;
};

void TestCollectionBuilder::init()
{
    m_folder = new TestFolder;
    m_builder = new CollectionBuilder(m_folder->databasePath(QStringLiteral("c.db")));
    QVERIFY2(m_builder->isOk(), qPrintable(m_builder->lastError()));
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
    m_db.setDatabaseName(m_builder->filePath());
    QVERIFY(m_db.open());
}

void TestCollectionBuilder::cleanup()
{
    m_db.close();
    // Qt warns that a connection is still in use if a QSqlDatabase copy of it exists at removal,
    // so the member is reset first.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    // The builder goes before the folder because its database file lies in there.
    delete m_builder;
    delete m_folder;
}

// Returns the query already executed and placed before its first row, so callers call next()
// first. A failed statement only logs a warning here; next() then returns false and the caller's
// check fails.
QSqlQuery TestCollectionBuilder::run(const QString& sql)
{
    QSqlQuery query(m_db);
    if (!query.exec(sql))
        qWarning() << query.lastError().text();
    return query;
}

void TestCollectionBuilder::systemWideCollectionRow()
{
    QCOMPARE(m_builder->addSystemWideCollection(), 0);
    QSqlQuery query
        = run(QStringLiteral("SELECT ID, UUID, SYSTEMID, VERSION, NAME, \"ORDER\" FROM COLLECTION"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toLongLong(), Quarel::DBStructure::SystemWideCollectionId);
    QCOMPARE(QUuid(query.value(1).toString()), Quarel::DBStructure::SystemWideCollectionUuid);
    // Comparing QUuid values ignores letter case, so the stored text is checked as well: upper
    // case, with braces.
    QCOMPARE(query.value(1).toString(), QStringLiteral("{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"));
    QCOMPARE(query.value(2).toString(), QStringLiteral("VIRTUAL"));
    QCOMPARE(query.value(3).toInt(), 1);
    QCOMPARE(query.value(4).toString(), QStringLiteral("SystemWide Collection"));
    QCOMPARE(query.value(5).toInt(), 0);
}

void TestCollectionBuilder::settingValueHasTextAffinity()
{
    // One value goes in as a number and one as text, under names that differ in case. Both must
    // match VALUE = 1, since SQLite applies the column's text affinity to the literal.
    m_builder->addSetting(1, QStringLiteral("Collection.Enabled"), 1);
    m_builder->addSetting(2, QStringLiteral("collection.enabled"), QStringLiteral("1"));
    QSqlQuery query = run(QStringLiteral("SELECT COUNT(*) FROM SETTING WHERE NAME = 'collection.enabled' "
                                         "COLLATE NOCASE AND VALUE = 1"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 2);
    QSqlQuery type = run(QStringLiteral("SELECT DISTINCT typeof(VALUE) FROM SETTING"));
    QVERIFY(type.next());
    QCOMPARE(type.value(0).toString(), QStringLiteral("text"));
    // DISTINCT gives one row per storage type, so a second row would mean that the number had not
    // become text.
    QVERIFY(!type.next());
}

void TestCollectionBuilder::blobsStayBlobs()
{
    m_builder->addTheme(0, QStringLiteral("color.text"), QByteArray("#ff0000"));
    // The length is explicit, and the hex escape ends before P because that is not a hex digit:
    // four bytes in all.
    m_builder->addTexture(0, QStringLiteral("t"), QByteArray("\x89PNG", 4), 1.0);
    // UNION ALL keeps both rows; a plain UNION would merge the two equal type names and the count
    // below would be 1.
    QSqlQuery query = run(QStringLiteral("SELECT typeof(ITEM_DATA) FROM THEME UNION ALL "
                                         "SELECT typeof(IMAGE) FROM TEXTURE"));
    int rows = 0;
    while (query.next()) {
        QCOMPARE(query.value(0).toString(), QStringLiteral("blob"));
        ++rows;
    }
    QCOMPARE(rows, 2);
}

void TestCollectionBuilder::priorityView_data()
{
    QTest::addColumn<QString>("enabled3");
    QTest::addColumn<QVariant>("priority3");
    QTest::addColumn<QString>("expected"); // COLLECTION_ID:PRIORITY in view order
    QTest::newRow("both enabled") << QStringLiteral("1") << QVariant(5) << QStringLiteral("1:2 3:5");
    QTest::newRow("sorted by priority") << QStringLiteral("1") << QVariant(1) << QStringLiteral("3:1 1:2");
    QTest::newRow("null priority is 999") << QStringLiteral("1") << QVariant() << QStringLiteral("1:2 3:999");
    QTest::newRow("not enabled") << QStringLiteral("0") << QVariant(1) << QStringLiteral("1:2");
    // The text none is a marker that is never stored: it makes the test skip the priority setting,
    // and collection 3 then drops out of the view.
    QTest::newRow("enabled without priority row")
        << QStringLiteral("1") << QVariant(QStringLiteral("none")) << QStringLiteral("1:2");
}

// Collection 1 is fixed at priority 2 and collection 2 is enabled without a priority, so it must
// never be listed. Only collection 3 varies: with priority 1 it comes first, giving 3:1 1:2.
void TestCollectionBuilder::priorityView()
{
    QFETCH(QString, enabled3);
    QFETCH(QVariant, priority3);
    QFETCH(QString, expected);
    m_builder->addSetting(1, QStringLiteral("capsure.enabled"), QStringLiteral("1"));
    m_builder->addSetting(1, QStringLiteral("capsure.priority"), QStringLiteral("2"));
    m_builder->addSetting(2, QStringLiteral("capsure.enabled"), QStringLiteral("1")); // never a priority
    // Upper case on purpose: the view has to find setting names whatever their case.
    m_builder->addSetting(3, QStringLiteral("CAPSURE.ENABLED"), enabled3);
    // A null QVariant differs from the marker, so that row does add a priority setting, with a
    // NULL value, and expects 999.
    if (priority3 != QVariant(QStringLiteral("none")))
        m_builder->addSetting(3, QStringLiteral("capsure.priority"), priority3);
    QVERIFY2(m_builder->isOk(), qPrintable(m_builder->lastError()));

    // No ORDER BY here, because the order of the view itself is under test.
    QSqlQuery query = run(QStringLiteral("SELECT * FROM CAPSURE_COLLECTION_IDS_BY_PRIORITY"));
    QStringList rows;
    while (query.next())
        rows << QStringLiteral("%1:%2").arg(query.value(0).toLongLong()).arg(query.value(1).toInt());
    QCOMPARE(rows.join(QLatin1Char(' ')), expected);
}

void TestCollectionBuilder::reservedNamesAndNulls()
{
    // ROW and ORDER are SQL keywords, hence the quotes; the inserts also show that these columns
    // accept NULL.
    QVERIFY(m_builder->exec(
        QStringLiteral("INSERT INTO \"ROW\" (ID, PAGE_ID, CODE) VALUES (?, NULL, NULL)"), { 9 }));
    QVERIFY(m_builder->exec(QStringLiteral("INSERT INTO TRENDORA_GROUP (ID, \"ORDER\") VALUES (1, NULL)")));
    QSqlQuery query = run(QStringLiteral("SELECT ID FROM \"ROW\" WHERE CODE IS NULL"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 9);
    // Comes last because it leaves an error in the builder.
    QVERIFY(!m_builder->exec(QStringLiteral("INSERT INTO NO_SUCH_TABLE VALUES (1)")));
    QVERIFY(!m_builder->lastError().isEmpty());
}

QTEST_GUILESS_MAIN(TestCollectionBuilder)
#include "tst_collectionbuilder.moc"
