/*
 * Runs DBManager's reads of settings, locale texts and theme images against small SQLite files and
 * pins down values, fallbacks, return codes and log output. The set-up writes the files into one
 * test folder, points the lookup at it and starts the first discovery, so the test functions share
 * a registry that is already filled. The table-driven tests take collection, key and expectation
 * from their data functions and also require that nothing was logged. Failing statements have a
 * test that compares the log text, and the last test inspects the shared SQLite connection itself
 * to count the statements prepared on it.
 */
#include "database/DBManager.h"
#include "database/DBStructure.h"
#include "database/PreparedStatement.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/DebugLog.h"
#include "support/LookupFolderScope.h"
#include "support/TestFolder.h"

#include <QMap>
#include <QSqlDriver>
#include <QTest>

#include <sqlite3.h>

using Quarel::DBManager;
using Quarel::Tools::CollectionBuilder;

namespace {

const QUuid Alpha(QStringLiteral("{a1000000-0000-0000-0000-0000000000a1}"));
const QUuid Beta(QStringLiteral("{b2000000-0000-0000-0000-0000000000b2}"));
const QUuid Broken(QStringLiteral("{c3000000-0000-0000-0000-0000000000c3}"));
const QUuid Typeless(QStringLiteral("{d4000000-0000-0000-0000-0000000000d4}"));
// In none of the files, so reads for it show the "not installed" results.
const QUuid Missing(QStringLiteral("{e5000000-0000-0000-0000-0000000000e5}"));
// The length is given because the data holds a zero byte at index 8; built from the bare pointer,
// the array would end there with 8 bytes instead of 11.
const QByteArray Logo("\x89PNG\r\n\x1a\n\0\x01\x02", 11);

// Compares null state and text, not the variant types. The null flag has to be checked separately,
// since a null variant and an empty string both give "" as text. An untyped QVariant() in an
// expectation therefore matches a null that carries a string type.
bool sameValues(const QVariantList& actual, const QVariantList& expected)
{
    if (actual.size() != expected.size())
        return false;
    for (int i = 0; i < actual.size(); ++i) {
        if (actual.at(i).isNull() != expected.at(i).isNull()
            || actual.at(i).toString() != expected.at(i).toString())
            return false;
    }
    return true;
}

} // namespace

class TestCollectionEntries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void settingsEntries_data();
    void settingsEntries();
    void settingsEntry_data();
    void settingsEntry();
    void nullSettingValueIsNoDefault();
    void localeEntry_data();
    void localeEntry();
    void themeEntry_data();
    void themeEntry();
    void failedStatementsAreReported();
    void statementsArePreparedOncePerConnection();

private:
    void buildEntries(const QString& path);
    void buildBroken(const QString& path);
    void buildTypeless(const QString& path);

    TestFolder m_folder;
    LookupFolderScope m_lookup;
};

// Alpha and Beta share this file, so a read that forgets the collection id returns values of the
// wrong collection. Keys are stored in mixed case here and read in other spellings later.
void TestCollectionEntries::buildEntries(const QString& path)
{
    CollectionBuilder builder(path);
    builder.addSystemWideCollection();
    builder.addCollection(1, Alpha, QStringLiteral("Alpha"), 1);
    builder.enableCollection(1);
    builder.addCollection(2, Beta, QStringLiteral("Beta"), 2);
    builder.enableCollection(2);

    // Inserted as index 5, 0, 2 so that neither insertion order nor a gapless index can produce
    // the expected "zero", "two", "five".
    builder.addSetting(1, QStringLiteral("gaps"), QStringLiteral("five"), 5);
    builder.addSetting(1, QStringLiteral("gaps"), QStringLiteral("zero"), 0);
    builder.addSetting(1, QStringLiteral("gaps"), QStringLiteral("two"), 2);
    builder.addSetting(1, QStringLiteral("later.only"), QStringLiteral("one"), 1);
    builder.addSetting(1, QStringLiteral("with.null"), QStringLiteral("x"), 0);
    builder.addSetting(1, QStringLiteral("with.null"), QVariant(), 1);
    builder.addSetting(1, QStringLiteral("with.null"), QStringLiteral("x"), 2);
    builder.addSetting(1, QStringLiteral("null.value"), QVariant(), 0);
    builder.addSetting(1, QStringLiteral("Single.Key"), QStringLiteral("v"), 0);
    builder.addSetting(2, QStringLiteral("gaps"), QStringLiteral("beta"), 0);
    // Same key as Alpha's "Single.Key" apart from case, under the system-wide id 0: Alpha must
    // still read "v" and the system-wide collection "system".
    builder.addSetting(0, QStringLiteral("single.key"), QStringLiteral("system"), 0);

    builder.addText(1, QStringLiteral("Aboutbox.Caption"), QStringLiteral("Über"));
    builder.addText(1, QStringLiteral("null.text"), QString());
    // Written as plain SQL with a bound byte array, so that STRING holds a blob instead of text;
    // the locale read then answers with the key.
    builder.exec(QStringLiteral("INSERT INTO LOCALE VALUES (1, 'blob.text', ?)"), { QByteArray("bytes") });
    builder.addText(2, QStringLiteral("aboutbox.caption"), QStringLiteral("Beta caption"));

    builder.addTheme(1, QStringLiteral("Image.About.Logo"), Logo);
    builder.exec(QStringLiteral("INSERT INTO THEME VALUES (1, 'as.text', 'abc')"));
    builder.exec(QStringLiteral("INSERT INTO THEME VALUES (1, 'as.number', 42)"));
    builder.exec(QStringLiteral("INSERT INTO THEME VALUES (1, 'as.null', NULL)"));
    // On failure this leaves only the helper, and initTestCase goes on with the next file. The
    // failure is still recorded against initTestCase, and QTest then skips the test functions.
    QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
}

// Installed, but its statements fail: no LOCALE, no THEME, SETTING without VALUE_INDEX.
void TestCollectionEntries::buildBroken(const QString& path)
{
    CollectionBuilder builder(path);
    builder.addCollection(1, Broken, QStringLiteral("Broken"), 3);
    builder.exec(QStringLiteral("DROP VIEW CAPSURE_COLLECTION_IDS_BY_PRIORITY"));
    builder.exec(QStringLiteral("DROP TABLE SETTING"));
    builder.exec(QStringLiteral("CREATE TABLE SETTING (COLLECTION_ID INTEGER, NAME TEXT, VALUE TEXT)"));
    // Written by hand because the replaced table has no index column. This row is what gets the
    // collection registered; without it the reads would end at "not installed" and never reach the
    // failing statements.
    builder.exec(QStringLiteral("INSERT INTO SETTING VALUES (1, 'collection.enabled', '1')"));
    builder.exec(QStringLiteral("DROP TABLE LOCALE"));
    builder.exec(QStringLiteral("DROP TABLE THEME"));
    QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
}

// LOCALE.STRING without a declared type keeps a number a number.
void TestCollectionEntries::buildTypeless(const QString& path)
{
    CollectionBuilder builder(path);
    builder.addCollection(1, Typeless, QStringLiteral("Typeless"), 4);
    builder.enableCollection(1);
    builder.exec(QStringLiteral("DROP TABLE LOCALE"));
    // In a column declared as TEXT, SQLite would turn the 42 below into the string "42", and the
    // read would return it as an ordinary text.
    builder.exec(QStringLiteral("CREATE TABLE LOCALE (COLLECTION_ID INTEGER, KEY TEXT, STRING)"));
    builder.exec(QStringLiteral("INSERT INTO LOCALE VALUES (1, 'number.text', 42)"));
    QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
}

void TestCollectionEntries::initTestCase()
{
    buildEntries(m_folder.databasePath(QStringLiteral("entries.db")));
    buildBroken(m_folder.databasePath(QStringLiteral("broken.db")));
    buildTypeless(m_folder.databasePath(QStringLiteral("typeless.db")));
    m_lookup.set(m_folder.root());
    // The files must be complete and the lookup set before this call, because it runs the
    // discovery that registers the collections for the test functions.
    QCOMPARE(DBManager::HasInstalledCollections(), 1);
}

void TestCollectionEntries::settingsEntries_data()
{
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariantList>("expected");

    QTest::newRow("value order, gaps skipped") << Alpha << "gaps" << QVariantList { "zero", "two", "five" };
    QTest::newRow("key in other case") << Alpha << "GAPS" << QVariantList { "zero", "two", "five" };
    QTest::newRow("only index 1") << Alpha << "later.only" << QVariantList { "one" };
    // A stored NULL keeps its place in the list and equal values are not merged: indexes 0, 1, 2
    // give "x", null, "x".
    QTest::newRow("null and duplicates kept")
        << Alpha << "with.null" << QVariantList { "x", QVariant(), "x" };
    QTest::newRow("other collection of the file") << Beta << "gaps" << QVariantList { "beta" };
    QTest::newRow("no such key") << Alpha << "no.such.key" << QVariantList {};
    QTest::newRow("not installed") << Missing << "gaps" << QVariantList {};
    QTest::newRow("null uuid") << QUuid() << "gaps" << QVariantList {};
    // SETTING in this file lacks VALUE_INDEX, so the statement fails. The list read answers with
    // an empty list and, as the test function checks, logs nothing.
    QTest::newRow("failing statement") << Broken << "collection.enabled" << QVariantList {};
}

void TestCollectionEntries::settingsEntries()
{
    QFETCH(QUuid, collection);
    QFETCH(QString, key);
    QFETCH(QVariantList, expected);

    DebugLog log;
    const QVariantList values = DBManager::GetSettingsEntries(collection, key);
    // On a mismatch the message shows the values read, joined by commas; a null appears there as
    // an empty item.
    QVERIFY2(sameValues(values, expected), qPrintable(QVariant(values).toStringList().join(',')));
    QVERIFY(log.messages().isEmpty());
}

void TestCollectionEntries::settingsEntry_data()
{
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("expected");

    const QVariant fallback(QStringLiteral("default"));
    QTest::newRow("single value") << Alpha << "single.key" << QVariant("v");
    QTest::newRow("key in other case") << Alpha << "SINGLE.KEY" << QVariant("v");
    QTest::newRow("system-wide collection")
        << Quarel::DBStructure::SystemWideCollectionUuid << "Single.Key" << QVariant("system");
    QTest::newRow("index 0 of several") << Alpha << "gaps" << QVariant("zero");
    // The single read looks at index 0 only. "later.only" has just an index 1, so the default
    // comes back here, while the list read returns "one" for the same key.
    QTest::newRow("only index 1") << Alpha << "later.only" << fallback;
    QTest::newRow("no such key") << Alpha << "no.such.key" << fallback;
    QTest::newRow("not installed") << Missing << "single.key" << fallback;
    QTest::newRow("null uuid") << QUuid() << "single.key" << fallback;
}

void TestCollectionEntries::settingsEntry()
{
    QFETCH(QUuid, collection);
    QFETCH(QString, key);
    QFETCH(QVariant, expected);

    DebugLog log;
    QCOMPARE(DBManager::GetSettingsEntry(collection, key, QVariant(QStringLiteral("default"))), expected);
    QVERIFY(log.messages().isEmpty());
}

// The default stands for a missing row, not for a row whose VALUE is NULL. If the default 5 were
// returned, the variant would be a non-null int and both checks would fail.
void TestCollectionEntries::nullSettingValueIsNoDefault()
{
    const QVariant value = DBManager::GetSettingsEntry(Alpha, QStringLiteral("null.value"), 5);
    QVERIFY(value.isNull());
    QCOMPARE(value.typeId(), QMetaType::QString);
}

void TestCollectionEntries::localeEntry_data()
{
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("text") << Alpha << "aboutbox.caption" << QStringLiteral("Über");
    QTest::newRow("key in other case") << Alpha << "ABOUTBOX.caption" << QStringLiteral("Über");
    QTest::newRow("other collection of the file") << Beta << "aboutbox.caption"
                                                  << "Beta caption";
    // A NULL text becomes an empty string, unlike a missing key, a blob or a number, for which the
    // key itself is returned.
    QTest::newRow("null text") << Alpha << "null.text"
                               << "";
    QTest::newRow("blob") << Alpha << "blob.text"
                          << "blob.text";
    QTest::newRow("number") << Typeless << "number.text"
                            << "number.text";
    QTest::newRow("no such key") << Alpha << "no.such.key"
                                 << "no.such.key";
    QTest::newRow("not installed") << Missing << "aboutbox.caption"
                                   << "aboutbox.caption";
}

void TestCollectionEntries::localeEntry()
{
    QFETCH(QUuid, collection);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    DebugLog log;
    const QString text = DBManager::GetLocaleEntry(collection, key);
    QCOMPARE(text, expected);
    // Needs its own check, because QCOMPARE treats a null QString and an empty one as equal.
    QCOMPARE(text.isNull(), false);
    QVERIFY(log.messages().isEmpty());
}

void TestCollectionEntries::themeEntry_data()
{
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("blob") << Alpha << "image.about.logo" << 0 << Logo;
    QTest::newRow("key in other case") << Alpha << "IMAGE.ABOUT.LOGO" << 0 << Logo;
    // Only a blob counts as theme data. Text, number and NULL give -1 just like a missing key,
    // while -4 means the collection is not installed and -2 that the uuid is null.
    QTest::newRow("text") << Alpha << "as.text" << -1 << QByteArray();
    QTest::newRow("number") << Alpha << "as.number" << -1 << QByteArray();
    QTest::newRow("null") << Alpha << "as.null" << -1 << QByteArray();
    QTest::newRow("no such key") << Alpha << "no.such.key" << -1 << QByteArray();
    QTest::newRow("not installed") << Missing << "image.about.logo" << -4 << QByteArray();
    QTest::newRow("null uuid") << QUuid() << "image.about.logo" << -2 << QByteArray();
}

void TestCollectionEntries::themeEntry()
{
    QFETCH(QUuid, collection);
    QFETCH(QString, key);
    QFETCH(int, result);
    QFETCH(QByteArray, expected);

    DebugLog log;
    // Filled beforehand so that the comparison shows a failed read emptying the array instead of
    // leaving the old bytes in it.
    QByteArray data("left over");
    QCOMPARE(DBManager::GetThemeEntry(collection, key, data), result);
    QCOMPARE(data, expected);
    QVERIFY(log.messages().isEmpty());
}

// Makes four failing reads but expects three messages, in call order: the list read at the end
// fails silently. Each read still gives its fallback: the key, -1 with empty data, the default 7,
// an empty list.
void TestCollectionEntries::failedStatementsAreReported()
{
    DebugLog log;
    QCOMPARE(DBManager::GetLocaleEntry(Broken, QStringLiteral("aboutbox.caption")), "aboutbox.caption");
    QByteArray data("left over");
    QCOMPARE(DBManager::GetThemeEntry(Broken, QStringLiteral("image.about.logo"), data), -1);
    QVERIFY(data.isEmpty());
    QCOMPARE(DBManager::GetSettingsEntry(Broken, QStringLiteral("collection.enabled"), 7), QVariant(7));
    QVERIFY(DBManager::GetSettingsEntries(Broken, QStringLiteral("collection.enabled")).isEmpty());

    QCOMPARE(log.messages(),
        (QStringList { QStringLiteral("1 : no such table: LOCALE Unable to execute statement"),
            QStringLiteral("1 : no such table: THEME Unable to execute statement"),
            QStringLiteral("1 : no such column: VALUE_INDEX Unable to execute statement") }));
}

// Each of the four reads prepares its statement once on a connection and keeps it there:
// other keys, other collections of the same file and repeated calls reuse it.
void TestCollectionEntries::statementsArePreparedOncePerConnection()
{
    // Each read runs 3 × 2 × 4 = 24 times. Most keys have no row in the table being read, so runs
    // that find nothing are covered as well.
    for (int round = 0; round < 3; ++round) {
        for (const QUuid& collection : { Alpha, Beta }) {
            for (const QString& key : { QStringLiteral("gaps"), QStringLiteral("aboutbox.caption"),
                     QStringLiteral("image.about.logo"), QStringLiteral("no.such.key") }) {
                QByteArray data;
                DBManager::GetSettingsEntries(collection, key);
                DBManager::GetSettingsEntry(collection, key, QVariant());
                DBManager::GetLocaleEntry(collection, key);
                DBManager::GetThemeEntry(collection, key, data);
            }
        }
    }
    QSqlDatabase database;
    // Alpha and Beta lie in the same file, so this one connection carries the statements of both.
    // It also keeps those of earlier test functions, which the counts below include.
    QCOMPARE(DBManager::GetCollectionDatabase(Alpha, database), 0);
    const QVariant handle = database.driver()->handle();
    // The variant holds the raw pointer as an opaque type; the name is checked before the cast
    // below relies on it.
    QCOMPARE(handle.typeName(), "sqlite3*");
    QMap<QString, int> preparedPerTable;
    // Passing nullptr yields the connection's first statement, and passing a statement yields the
    // one after it. The handle comes from Qt's driver, so these calls must reach the same SQLite
    // library that the driver uses.
    for (sqlite3_stmt* statement
         = sqlite3_next_stmt(*static_cast<sqlite3* const*>(handle.constData()), nullptr);
         statement != nullptr; statement = sqlite3_next_stmt(sqlite3_db_handle(statement), statement)) {
        const QString sql = QString::fromUtf8(sqlite3_sql(statement));
        for (const QString& table :
            { QStringLiteral("SETTING"), QStringLiteral("LOCALE"), QStringLiteral("THEME") }) {
            // The trailing space keeps longer table names from matching. It also ties the count to
            // the SQL text: a table name followed by a line break or the end of the statement
            // would not be counted.
            if (sql.contains(QStringLiteral("FROM ") + table + QLatin1Char(' ')))
                ++preparedPerTable[table];
        }
    }
    // Two statements read SETTING: the first value and every value of a key.
    QCOMPARE(preparedPerTable.value(QStringLiteral("SETTING")), 2);
    QCOMPARE(preparedPerTable.value(QStringLiteral("LOCALE")), 1);
    QCOMPARE(preparedPerTable.value(QStringLiteral("THEME")), 1);
}

QTEST_GUILESS_MAIN(TestCollectionEntries)
#include "tst_collectionentries.moc"
