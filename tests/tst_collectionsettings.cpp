/*
 * Checks how settings stored in a collection database become typed answers, and how long those
 * answers are cached. Most tests are tables: a row names a collection, a getter, the settings to
 * store and the expected answer, and checkGetter runs it twice, against the database and then
 * against the cache. The remaining tests call the getters directly and change the database between
 * calls. Settings are written through a separate SQL connection that does not touch the cache, so
 * a test can make database and cache disagree on purpose. The cache is static and shared,
 * therefore init empties it before every test and row.
 */
#include "config/CollectionSettings.h"
#include "database/DBManager.h"
#include "database/DBStructure.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/LookupFolderScope.h"
#include "support/TestFolder.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <cmath>
#include <functional>

using Quarel::CollectionSettings;
using Quarel::DBManager;
using Quarel::Tools::CollectionBuilder;

namespace {

// Scratch: its settings are written by each test. Alpha: fixed settings and cards.
const QUuid Scratch(QStringLiteral("{5c000000-0000-0000-0000-00000000005c}"));
const QUuid Alpha(QStringLiteral("{a1000000-0000-0000-0000-0000000000a1}"));
// Not added to the database, so it stands for a collection that is not installed.
const QUuid Missing(QStringLiteral("{e5000000-0000-0000-0000-0000000000e5}"));
// These ids are used both with the builder and in the direct SQL of writeSetting, so they must
// agree with the COLLECTION_ID values in the file. Settings of the system-wide collection are
// stored under 0.
constexpr qint64 SystemWideId = 0;
constexpr qint64 ScratchId = 1;
constexpr qint64 AlphaId = 2;
// A named connection of its own leaves Qt's default connection alone; exec finds it again by this
// name.
const QString WriterConnection = QStringLiteral("tst_collectionsettings_writer");
// Stored settings whose key starts with this prefix go to the system-wide collection.
const QString SystemPrefix = QStringLiteral("system:");
// Differs from every texture size stored in the tests, so getting it back proves that the caller's
// default was used.
const QSize CallerDefault(10, 10);
const double Pi = std::acos(-1.0);

using Getter = std::function<QVariant(const QUuid&)>;

// Wraps plain numbers as a list of int variants, the same form that enumsToList gives the actual
// answers.
QVariantList ints(const QList<int>& values)
{
    QVariantList list;
    for (int value : values)
        list << value;
    return list;
}

// Keeps the element type, so a vector of double becomes a list of double variants.
template <typename Vector> QVariantList toList(const Vector& values)
{
    QVariantList list;
    for (const auto& value : values)
        list << QVariant::fromValue(value);
    return list;
}

// Casts each enum value to int, so that rows can state expected orders as plain numbers.
template <typename Enum> QVariantList enumsToList(const QVector<Enum>& values)
{
    QVariantList list;
    for (Enum value : values)
        list << int(value);
    return list;
}

// Every getter by name, answering a plain QVariant (int for enums, lists of int or double).
const QHash<QString, Getter>& getters()
{
    using CS = CollectionSettings;
    // Built at the first call and then shared by all rows. A getter that takes a default has that
    // argument fixed here: savePaletteTextFormatAvailable therefore appears once for false and
    // once for true, and textureSize is always given CallerDefault. A new getter needs an entry
    // here before a row can name it.
    static const QHash<QString, Getter> table {
        { "headerLink", [](const QUuid& c) { return QVariant(CS::headerLink(c)); } },
        { "helpLink", [](const QUuid& c) { return QVariant(CS::helpLink(c)); } },
        { "capsureWatchFileName", [](const QUuid& c) { return QVariant(CS::capsureWatchFileName(c)); } },
        { "capsureWatchFolder", [](const QUuid& c) { return QVariant(CS::capsureWatchFolder(c)); } },
        { "collectionName", [](const QUuid& c) { return QVariant(CS::collectionName(c)); } },
        { "capsureAvailable", [](const QUuid& c) { return QVariant(CS::capsureAvailable(c)); } },
        { "tooltipShowsRowIndex", [](const QUuid& c) { return QVariant(CS::tooltipShowsRowIndex(c)); } },
        { "tooltipShowsRowSegment", [](const QUuid& c) { return QVariant(CS::tooltipShowsRowSegment(c)); } },
        { "tooltipShowsRowAdditionalNames",
            [](const QUuid& c) { return QVariant(CS::tooltipShowsRowAdditionalNames(c)); } },
        { "tooltipShowsPageSegment",
            [](const QUuid& c) { return QVariant(CS::tooltipShowsPageSegment(c)); } },
        { "tooltipShowsPageIndex", [](const QUuid& c) { return QVariant(CS::tooltipShowsPageIndex(c)); } },
        { "tooltipShowsCollectionName",
            [](const QUuid& c) { return QVariant(CS::tooltipShowsCollectionName(c)); } },
        { "tooltipShowsRowAuxiliaryInfo",
            [](const QUuid& c) { return QVariant(CS::tooltipShowsRowAuxiliaryInfo(c)); } },
        { "tooltipShowsRowCode", [](const QUuid& c) { return QVariant(CS::tooltipShowsRowCode(c)); } },
        { "tooltipShowsRowName", [](const QUuid& c) { return QVariant(CS::tooltipShowsRowName(c)); } },
        { "tooltipShowsPageName", [](const QUuid& c) { return QVariant(CS::tooltipShowsPageName(c)); } },
        { "savePaletteTextFormatAvailable(false)",
            [](const QUuid& c) { return QVariant(CS::savePaletteTextFormatAvailable(c, false)); } },
        { "savePaletteTextFormatAvailable(true)",
            [](const QUuid& c) { return QVariant(CS::savePaletteTextFormatAvailable(c, true)); } },
        { "mustFill", [](const QUuid& c) { return QVariant(CS::mustFill(c)); } },
        { "hasTextures", [](const QUuid& c) { return QVariant(CS::hasTextures(c)); } },
        { "hasProductGroups", [](const QUuid& c) { return QVariant(CS::hasProductGroups(c)); } },
        { "hasColorSchemer", [](const QUuid& c) { return QVariant(CS::hasColorSchemer(c)); } },
        { "moodVisible", [](const QUuid& c) { return QVariant(CS::moodVisible(c)); } },
        { "hasExteriorFilter", [](const QUuid& c) { return QVariant(CS::hasExteriorFilter(c)); } },
        { "numOfSegments", [](const QUuid& c) { return QVariant(CS::numOfSegments(c)); } },
        { "maxChipsOnAPage", [](const QUuid& c) { return QVariant(CS::maxChipsOnAPage(c)); } },
        { "firstSegmentAngle", [](const QUuid& c) { return QVariant(CS::firstSegmentAngle(c)); } },
        { "segmentAngleInRadians", [](const QUuid& c) { return QVariant(CS::segmentAngleInRadians(c)); } },
        { "segmentAngleInDegrees", [](const QUuid& c) { return QVariant(CS::segmentAngleInDegrees(c)); } },
        { "colorTrendoraChipSize", [](const QUuid& c) { return QVariant(CS::colorTrendoraChipSize(c)); } },
        { "textureSize", [](const QUuid& c) { return QVariant(CS::textureSize(c, CallerDefault)); } },
        { "productGroupMode", [](const QUuid& c) { return QVariant(int(CS::productGroupMode(c))); } },
        { "moodMode", [](const QUuid& c) { return QVariant(int(CS::moodMode(c))); } },
        { "mode", [](const QUuid& c) { return QVariant(int(CS::mode(c))); } },
        { "segmentIncrementOrientation",
            [](const QUuid& c) { return QVariant(int(CS::segmentIncrementOrientation(c))); } },
        { "cardType", [](const QUuid& c) { return QVariant(int(CS::cardType(c))); } },
        { "availableTabBarPages",
            [](const QUuid& c) { return QVariant(CS::availableTabBarPages(c).toInt()); } },
        { "schemesOrder", [](const QUuid& c) { return QVariant(enumsToList(CS::schemesOrder(c))); } },
        { "tabBarPagesOrder", [](const QUuid& c) { return QVariant(enumsToList(CS::tabBarPagesOrder(c))); } },
        { "cie200DeltaIntervals",
            [](const QUuid& c) { return QVariant(toList(CS::cie200DeltaIntervals(c))); } },
    };
    return table;
}

// Doubles get a tolerance of 1e-12, because an angle such as 2 * Pi / 12 need not equal Pi / 6 to
// the last bit. The type is checked as well, since QVariant compares numbers of different types by
// value and an int 30 would otherwise pass for 30.0. Other values, including lists of doubles, are
// compared by QVariant itself without this tolerance.
bool sameAnswer(const QVariant& actual, const QVariant& expected)
{
    if (expected.typeId() == QMetaType::Double)
        return actual.typeId() == QMetaType::Double && std::isfinite(actual.toDouble())
            && std::abs(actual.toDouble() - expected.toDouble()) < 1e-12;
    return actual == expected;
}

// Used for failure messages. Lists and sizes are formatted by hand because QVariant::toString
// gives an empty text for them; a size of 80 by 60 reads "80x60".
QString describe(const QVariant& value)
{
    if (value.typeId() == QMetaType::QVariantList)
        return QStringLiteral("[") + value.toStringList().join(QLatin1Char(',')) + QStringLiteral("]");
    if (value.typeId() == QMetaType::QSize)
        return QStringLiteral("%1x%2").arg(value.toSize().width()).arg(value.toSize().height());
    return value.toString();
}

} // namespace

class TestCollectionSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void flags_data();
    // Qt Test pairs a test with its table by name, so every table needs a slot of its own even
    // though the bodies are the same. It calls the _data function once and then runs the slot for
    // each row, with init before each run.
    void flags() { checkGetter(); }
    void texts_data();
    void texts() { checkGetter(); }
    void numbers_data();
    void numbers() { checkGetter(); }
    void sizes_data();
    void sizes() { checkGetter(); }
    void words_data();
    void words() { checkGetter(); }
    void orders_data();
    void orders() { checkGetter(); }
    void availableTabBarPages_data();
    void availableTabBarPages() { checkGetter(); }
    void collectionThatCannotBeUsed_data();
    void collectionThatCannotBeUsed() { checkGetter(); }

    void cacheFollowsCollectionSwitch_data();
    void cacheFollowsCollectionSwitch();
    void missingValueIsNotCached();
    void linksAreReadAtEveryCall();
    void moodTestsAreCachedPerTestAndMood();

private:
    static void addColumns();
    void checkGetter();
    void writeSetting(qint64 collectionId, const QString& key, const QVariant& valueOrValues);
    void store(const QVariantMap& settings);
    void exec(const QString& sql, const QVariantList& bindings = {});

    // Declared before m_lookup so that it is destroyed after it: the folder still exists while the
    // lookup object is being destroyed.
    TestFolder m_folder;
    LookupFolderScope m_lookup;
};

void TestCollectionSettings::initTestCase()
{
    const QString path = m_folder.databasePath(QStringLiteral("settings.db"));
    {
        // The builder lives in a block of its own, so it is gone before the lookup is set and the
        // writer connection opens the same file.
        CollectionBuilder builder(path);
        builder.addSystemWideCollection();
        builder.addCollection(ScratchId, Scratch, QStringLiteral("Scratch"), 1);
        builder.addCollection(AlphaId, Alpha, QStringLiteral("Alpha"), 2);
        // VALUE without a declared type keeps integers, reals and blobs as they are written.
        builder.exec(QStringLiteral("DROP TABLE SETTING"));
        // A column without a declared type has no conversion rule in SQLite, so 1, 1.0, "1" and a
        // blob stay distinguishable, which the type rows in flags_data depend on. Replacing the
        // table discards the rows it held, so this has to come before the addSetting calls.
        builder.exec(QStringLiteral(
            "CREATE TABLE SETTING (COLLECTION_ID INTEGER, NAME TEXT, VALUE, VALUE_INDEX INTEGER)"));
        // The registry compares the flag with a number; without text affinity it must be one.
        builder.addSetting(ScratchId, QStringLiteral("collection.enabled"), 1);
        builder.addSetting(AlphaId, QStringLiteral("collection.enabled"), 1);
        // Alpha's values are chosen to differ from those that cacheFollowsCollectionSwitch stores
        // in Scratch, so an answer taken from the wrong collection shows. init leaves them alone,
        // because it deletes only rows of ids 0 and 1.
        builder.addSetting(AlphaId, QStringLiteral("card.type"), QStringLiteral("pellund"));
        builder.addSetting(AlphaId, QStringLiteral("num.of.segments"), QStringLiteral("6"));
        builder.addSettingValues(AlphaId, QStringLiteral("schemes"), { QStringLiteral("dynamic") });
        builder.addSetting(AlphaId, QStringLiteral("has.color.trendora.page"), QStringLiteral("1"));
        builder.addSetting(AlphaId, QStringLiteral("color.tooltip.show.row.name"), QStringLiteral("0"));
        // Alpha's cards: a calm interior card and a warm exterior card.
        CollectionBuilder::Page calm;
        // Left as an interior card: exterior is not set here, and moodTestsAreCachedPerTestAndMood
        // expects calm to be found among the non-exterior cards only.
        calm.pageIndex = 1;
        calm.mood = Quarel::MoodCalm;
        builder.mapPage(AlphaId, builder.addPage(calm));
        CollectionBuilder::Page warm;
        warm.pageIndex = 2;
        warm.mood = Quarel::MoodWarm;
        warm.exterior = true;
        builder.mapPage(AlphaId, builder.addPage(warm));
        QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
    }
    m_lookup.set(m_folder.root());
    // Guards the whole suite. If a collection were not recognised as installed, its getters would
    // answer defaults, and the rows that expect a default would pass without testing anything.
    QCOMPARE(DBManager::GetInstalledCollectionUuidsInOrder(), (QList<QUuid> { Scratch, Alpha }));

    // Stays open for the whole run; exec fetches it by name for every statement.
    QSqlDatabase writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), WriterConnection);
    writer.setDatabaseName(path);
    QVERIFY2(writer.open(), qPrintable(writer.lastError().text()));
}

// Every test starts with no settings in Scratch or the system-wide collection and an empty cache.
void TestCollectionSettings::init()
{
    // The enabled flag is spared because Scratch would otherwise no longer count as installed. The
    // rows go before the cache is emptied, so nothing can be cached again from the old settings.
    exec(QStringLiteral("DELETE FROM SETTING WHERE COLLECTION_ID IN (?, ?) AND NAME <> 'collection.enabled'"),
        { SystemWideId, ScratchId });
    // A null UUID keys the cache to no collection. Without this, two tests in a row that use
    // Scratch would share cached answers, since announcing or asking for the same collection keeps
    // the cache.
    CollectionSettings::selectedCollectionChanged(QUuid());
}

// Runs one statement on the writer connection, binding the values to the question marks in order.
// A failed QVERIFY2 marks the test as failed but returns only from this helper, so the calling
// function carries on.
void TestCollectionSettings::exec(const QString& sql, const QVariantList& bindings)
{
    QSqlQuery query(QSqlDatabase::database(WriterConnection));
    QVERIFY2(query.prepare(sql), qPrintable(query.lastError().text()));
    for (const QVariant& binding : bindings)
        query.addBindValue(binding);
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
}

// Replaces every row of the key: one row for a single value (a null value is a
// NULL VALUE), one row per element, from VALUE_INDEX 0, for a list.
void TestCollectionSettings::writeSetting(
    qint64 collectionId, const QString& key, const QVariant& valueOrValues)
{
    // Deleting first lets a test store the same key twice and leave one set of rows behind, which
    // the cache tests do. The name is matched exactly, including case.
    exec(QStringLiteral("DELETE FROM SETTING WHERE COLLECTION_ID = ? AND NAME = ?"), { collectionId, key });
    // Only a QVariantList is spread over several rows. Other types, a QStringList included, are
    // bound as one single value.
    const QVariantList values = valueOrValues.typeId() == QMetaType::QVariantList
        ? valueOrValues.toList()
        : QVariantList { valueOrValues };
    for (int i = 0; i < values.size(); ++i) {
        exec(QStringLiteral(
                 "INSERT INTO SETTING (COLLECTION_ID, NAME, VALUE, VALUE_INDEX) VALUES (?, ?, ?, ?)"),
            { collectionId, key, values.at(i), i });
    }
}

// Sends each entry to its collection: "system:texture.size" is written as "texture.size" under id
// 0, while "texture.size" goes to Scratch. Keys that are not mentioned keep their rows, and the
// cache is not told of the change.
void TestCollectionSettings::store(const QVariantMap& settings)
{
    for (auto it = settings.constBegin(); it != settings.constEnd(); ++it) {
        if (it.key().startsWith(SystemPrefix))
            writeSetting(SystemWideId, it.key().mid(SystemPrefix.size()), it.value());
        else
            writeSetting(ScratchId, it.key(), it.value());
    }
}

// The four columns fix the order in which each row streams its values. The expected value is a
// QVariant so that one table layout serves flags, texts, numbers, sizes and lists; rows must
// therefore wrap it in QVariant explicitly, because Qt Test checks the streamed type against the
// column.
void TestCollectionSettings::addColumns()
{
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<QString>("getter");
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<QVariant>("expected");
}

// Stores the row's settings, asks the getter twice (database, then cache) and
// compares both answers.
void TestCollectionSettings::checkGetter()
{
    QFETCH(QUuid, collection);
    QFETCH(QString, getter);
    QFETCH(QVariantMap, stored);
    QFETCH(QVariant, expected);

    // Must come before the lookups below: for an unknown name the table would return an empty
    // function, and calling that throws.
    QVERIFY2(getters().contains(getter), qPrintable(getter));
    store(stored);
    // init has just emptied the cache, so this first call has to read the settings stored above.
    const QVariant first = getters().value(getter)(collection);
    QVERIFY2(sameAnswer(first, expected),
        qPrintable(
            QStringLiteral("%1 gave %2, expected %3").arg(getter, describe(first), describe(expected))));
    // Catches an answer that changes on its way into or out of the cache. Getters that do not
    // cache pass as well, since only the answer is compared.
    const QVariant second = getters().value(getter)(collection);
    QVERIFY2(sameAnswer(second, expected),
        qPrintable(QStringLiteral("%1 gave %2 the second time").arg(getter, describe(second))));
}

void TestCollectionSettings::flags_data()
{
    addColumns();
    // Describes one flag: its getter, the key it reads, an optional second key that is asked when
    // the first is missing, and the answer when nothing is stored.
    struct Flag
    {
        const char* getter;
        const char* key;
        const char* fallbackKey;
        bool missing;
    };
    const Flag flags[] = {
        { "capsureAvailable", "capsure.enabled", nullptr, false },
        { "tooltipShowsRowIndex", "color.tooltip.show.row.row.index", nullptr, false },
        { "tooltipShowsRowSegment", "color.tooltip.show.row.segment", nullptr, false },
        { "tooltipShowsRowAdditionalNames", "color.tooltip.show.row.additional.names", nullptr, false },
        { "tooltipShowsPageSegment", "color.tooltip.show.page.segment", nullptr, false },
        { "tooltipShowsPageIndex", "color.tooltip.show.page.index", nullptr, false },
        { "tooltipShowsCollectionName", "color.tooltip.show.collection.name", nullptr, false },
        { "tooltipShowsRowAuxiliaryInfo", "color.tooltip.show.row.auxiliary.info",
            "color.tooltip.show.auxiliary", false },
        { "tooltipShowsRowCode", "color.tooltip.show.row.code", "color.tooltip.show.color.code", false },
        { "tooltipShowsRowName", "color.tooltip.show.row.name", "color.tooltip.show.color.name", false },
        { "tooltipShowsPageName", "color.tooltip.show.page.name", "color.tooltip.show.card.name", false },
        { "savePaletteTextFormatAvailable(false)", "save.palette.text.format", nullptr, false },
        { "savePaletteTextFormatAvailable(true)", "save.palette.text.format", nullptr, true },
        { "mustFill", "must.fill", nullptr, true },
        { "hasTextures", "has.textures.page", nullptr, false },
        { "hasProductGroups", "has.product.groups.page", nullptr, false },
        { "hasColorSchemer", "has.color.schemes.page", nullptr, false },
        { "moodVisible", "mood.visible", nullptr, true },
        { "hasExteriorFilter", "has.exterior.filter", nullptr, true },
    };
    // Gives three rows per flag and two more where a fallback key exists: 19 flags with 4
    // fallbacks make 19 x 3 + 4 x 2 = 65 rows.
    for (const Flag& flag : flags) {
        const QByteArray name(flag.getter);
        QTest::newRow(name + " missing")
            << Scratch << flag.getter << QVariantMap {} << QVariant(flag.missing);
        QTest::newRow(name + " 1") << Scratch << flag.getter << QVariantMap { { flag.key, "1" } }
                                   << QVariant(true);
        QTest::newRow(name + " 0") << Scratch << flag.getter << QVariantMap { { flag.key, "0" } }
                                   << QVariant(false);
        if (flag.fallbackKey) {
            QTest::newRow(name + " from fallback")
                << Scratch << flag.getter << QVariantMap { { flag.fallbackKey, "1" } } << QVariant(true);
            // The fallback counts only when the own key is absent. A stored "0" is an answer in
            // itself, so combining both keys with a logical or would wrongly give true here.
            QTest::newRow(name + " own key before fallback")
                << Scratch << flag.getter << QVariantMap { { flag.key, "0" }, { flag.fallbackKey, "1" } }
                << QVariant(false);
        }
    }

    // Only the integer 1 counts, whatever type the value is stored in.
    const struct
    {
        const char* name;
        QVariant value;
        bool expected;
    } values[] = {
        { "integer 1", 1, true },
        { "real 1.0", 1.0, true },
        { "text 1 with blanks", " 1 ", true },
        { "integer 2", 2, false },
        { "integer -1", -1, false },
        { "text true", "true", false },
        { "empty text", "", false },
        { "blob", QByteArray("\x01", 1), false },
        { "NULL value counts as missing", QVariant(), true },
    };
    // mustFill suits these rows because its default is true: a false answer proves that the value
    // was found and rejected, not overlooked. The NULL row is the reverse case, where true is the
    // default coming back.
    for (const auto& value : values) {
        QTest::newRow(QByteArray("mustFill ") + value.name)
            << Scratch << "mustFill" << QVariantMap { { "must.fill", value.value } }
            << QVariant(value.expected);
    }
    QTest::newRow("row index read under row.row.index only")
        << Scratch << "tooltipShowsRowIndex" << QVariantMap { { "color.tooltip.show.row.index", "1" } }
        << QVariant(false);
    // Keys are found regardless of case. The default of this flag is false, so true can only come
    // from the stored row.
    QTest::newRow("key in other case")
        << Scratch << "capsureAvailable" << QVariantMap { { "Capsure.Enabled", "1" } } << QVariant(true);
}

void TestCollectionSettings::texts_data()
{
    addColumns();
    // The %APP% part is expected back unchanged; the getter does not replace it.
    const QString defaultHelp = QStringLiteral("file:///%APP%/Contents/Resources/help/main.html");
    QTest::newRow("collectionName missing") << Scratch << "collectionName" << QVariantMap {} << QVariant("");
    QTest::newRow("collectionName") << Scratch << "collectionName"
                                    << QVariantMap { { "collection.name", "Grün" } } << QVariant("Grün");
    // The number stays an integer in the untyped column, so this row covers the conversion to text
    // on reading.
    QTest::newRow("collectionName from a number")
        << Scratch << "collectionName" << QVariantMap { { "collection.name", 42 } } << QVariant("42");
    QTest::newRow("capsureWatchFolder")
        << Scratch << "capsureWatchFolder"
        << QVariantMap { { "capsure.folder.to.watch.macos", "/tmp/device" } } << QVariant("/tmp/device");
    // Only the key ending in macos is read, so a folder stored for the other platform gives an
    // empty text and not a wrong path.
    QTest::newRow("capsureWatchFolder ignores the other platform's key")
        << Scratch << "capsureWatchFolder"
        << QVariantMap { { "capsure.folder.to.watch.windows", "C:\\device" } } << QVariant("");
    QTest::newRow("capsureWatchFileName")
        << Scratch << "capsureWatchFileName" << QVariantMap { { "capsure.filename.to.watch", "scan.cxf" } }
        << QVariant("scan.cxf");
    QTest::newRow("headerLink missing") << Scratch << "headerLink" << QVariantMap {} << QVariant("");
    QTest::newRow("headerLink") << Scratch << "headerLink"
                                << QVariantMap { { "header.link", "https://example.org" } }
                                << QVariant("https://example.org");
    QTest::newRow("helpLink missing") << Scratch << "helpLink" << QVariantMap {} << QVariant(defaultHelp);
    // For this link an empty text and a NULL count as missing, so the caller gets the default page
    // in all three cases.
    QTest::newRow("helpLink empty") << Scratch << "helpLink" << QVariantMap { { "help.link", "" } }
                                    << QVariant(defaultHelp);
    QTest::newRow("helpLink NULL") << Scratch << "helpLink" << QVariantMap { { "help.link", QVariant() } }
                                   << QVariant(defaultHelp);
    QTest::newRow("helpLink") << Scratch << "helpLink" << QVariantMap { { "help.link", "file:///help.html" } }
                              << QVariant("file:///help.html");
}

void TestCollectionSettings::numbers_data()
{
    addColumns();
    const QString segments = QStringLiteral("num.of.segments");
    // 12 is the answer for a missing value only. A stored word gives 0 further down, so callers
    // cannot rely on a usable count whenever something is stored.
    QTest::newRow("numOfSegments missing") << Scratch << "numOfSegments" << QVariantMap {} << QVariant(12);
    QTest::newRow("numOfSegments text")
        << Scratch << "numOfSegments" << QVariantMap { { segments, "8" } } << QVariant(8);
    QTest::newRow("numOfSegments integer")
        << Scratch << "numOfSegments" << QVariantMap { { segments, 24 } } << QVariant(24);
    QTest::newRow("numOfSegments word")
        << Scratch << "numOfSegments" << QVariantMap { { segments, "twelve" } } << QVariant(0);
    // The count itself is passed on without a range check; the angle getters have to deal with
    // zero and negative counts themselves.
    QTest::newRow("numOfSegments negative kept")
        << Scratch << "numOfSegments" << QVariantMap { { segments, "-3" } } << QVariant(-3);

    // The angle is a full turn divided by the count: 2 * Pi / 12 = Pi / 6 for the default, and 2 *
    // Pi / 8 = Pi / 4 for 8.
    QTest::newRow("radians missing") << Scratch << "segmentAngleInRadians" << QVariantMap {}
                                     << QVariant(Pi / 6.0);
    QTest::newRow("radians of 8") << Scratch << "segmentAngleInRadians" << QVariantMap { { segments, "8" } }
                                  << QVariant(Pi / 4.0);
    // Zero, an unreadable word (read as 0) and a negative count all give the angle 0.0, so no
    // infinite or negative angle reaches the caller.
    QTest::newRow("radians of 0") << Scratch << "segmentAngleInRadians" << QVariantMap { { segments, "0" } }
                                  << QVariant(0.0);
    QTest::newRow("radians of a word")
        << Scratch << "segmentAngleInRadians" << QVariantMap { { segments, "twelve" } } << QVariant(0.0);
    QTest::newRow("radians of -3") << Scratch << "segmentAngleInRadians" << QVariantMap { { segments, "-3" } }
                                   << QVariant(0.0);
    // The same rule in degrees: 360 / 12 = 30 by default and 360 / 8 = 45 for 8 segments.
    QTest::newRow("degrees missing") << Scratch << "segmentAngleInDegrees" << QVariantMap {}
                                     << QVariant(30.0);
    QTest::newRow("degrees of 8") << Scratch << "segmentAngleInDegrees" << QVariantMap { { segments, "8" } }
                                  << QVariant(45.0);
    QTest::newRow("degrees of 0") << Scratch << "segmentAngleInDegrees" << QVariantMap { { segments, "0" } }
                                  << QVariant(0.0);

    const QString chips = QStringLiteral("max.chips.on.a.page");
    QTest::newRow("maxChipsOnAPage missing") << Scratch << "maxChipsOnAPage" << QVariantMap {} << QVariant(0);
    QTest::newRow("maxChipsOnAPage") << Scratch << "maxChipsOnAPage" << QVariantMap { { chips, "7" } }
                                     << QVariant(7);
    // The whole text has to be a number; leading digits are not picked out, so "7 chips" gives 0
    // and not 7.
    QTest::newRow("maxChipsOnAPage with a unit")
        << Scratch << "maxChipsOnAPage" << QVariantMap { { chips, "7 chips" } } << QVariant(0);
    // 99999999999 is larger than the greatest 32-bit int, 2147483647. The expected 0 rules out
    // both a wrapped value and a clamped one.
    QTest::newRow("maxChipsOnAPage beyond int does not wrap")
        << Scratch << "maxChipsOnAPage" << QVariantMap { { chips, "99999999999" } } << QVariant(0);

    const QString angle = QStringLiteral("first.segment.angle");
    QTest::newRow("firstSegmentAngle missing")
        << Scratch << "firstSegmentAngle" << QVariantMap {} << QVariant(0.0);
    QTest::newRow("firstSegmentAngle text")
        << Scratch << "firstSegmentAngle" << QVariantMap { { angle, "15.5" } } << QVariant(15.5);
    QTest::newRow("firstSegmentAngle real")
        << Scratch << "firstSegmentAngle" << QVariantMap { { angle, -30.25 } } << QVariant(-30.25);
    QTest::newRow("firstSegmentAngle word")
        << Scratch << "firstSegmentAngle" << QVariantMap { { angle, "east" } } << QVariant(0.0);
    // Qt's text conversion accepts "nan" as a number, so the getter has to turn it into 0.0
    // itself. A NaN would spread through every calculation that uses the angle.
    QTest::newRow("firstSegmentAngle nan")
        << Scratch << "firstSegmentAngle" << QVariantMap { { angle, "nan" } } << QVariant(0.0);
}

void TestCollectionSettings::sizes_data()
{
    addColumns();
    const QString width = QStringLiteral("widget.color.trendora.chip.width");
    const QString height = QStringLiteral("widget.color.trendora.chip.height");
    // Used when either side is missing. The two sides are not mixed: width 80 without a height
    // gives 64 x 48, not 80 x 48.
    const QVariant trendDefault(QSize(64, 48));
    QTest::newRow("trend chip missing")
        << Scratch << "colorTrendoraChipSize" << QVariantMap {} << trendDefault;
    QTest::newRow("trend chip") << Scratch << "colorTrendoraChipSize"
                                << QVariantMap { { width, "80" }, { height, 60 } } << QVariant(QSize(80, 60));
    QTest::newRow("trend chip height missing")
        << Scratch << "colorTrendoraChipSize" << QVariantMap { { width, "80" } } << trendDefault;
    QTest::newRow("trend chip width missing")
        << Scratch << "colorTrendoraChipSize" << QVariantMap { { height, "60" } } << trendDefault;
    // A word counts as present and reads as 0, so the result is 0 x 60 and not the default. Only
    // absence triggers the default size.
    QTest::newRow("trend chip width a word")
        << Scratch << "colorTrendoraChipSize" << QVariantMap { { width, "wide" }, { height, "60" } }
        << QVariant(QSize(0, 60));

    const QString texture = QStringLiteral("texture.size");
    const QString systemTexture = SystemPrefix + texture;
    const QVariant callerDefault(CallerDefault);
    // Both collections hold a size here, and the collection's own one wins.
    QTest::newRow("texture size") << Scratch << "textureSize"
                                  << QVariantMap { { texture, "256,128" }, { systemTexture, "300,200" } }
                                  << QVariant(QSize(256, 128));
    // Splitting gives "256", "128" and two empty parts; dropping the empty ones leaves exactly two
    // numbers, which is what a size needs.
    QTest::newRow("texture size, empty parts dropped")
        << Scratch << "textureSize" << QVariantMap { { texture, "256,128,," } } << QVariant(QSize(256, 128));
    QTest::newRow("texture size from the system-wide collection")
        << Scratch << "textureSize" << QVariantMap { { systemTexture, "300,200" } }
        << QVariant(QSize(300, 200));
    QTest::newRow("texture size nowhere") << Scratch << "textureSize" << QVariantMap {} << callerDefault;
    // The system-wide size is asked only when the collection has none. A value that is present but
    // malformed ends the search, so the answer is CallerDefault, 10 x 10, although 300 x 200 is
    // available.
    QTest::newRow("texture size single number, no fallback")
        << Scratch << "textureSize" << QVariantMap { { texture, "256" }, { systemTexture, "300,200" } }
        << callerDefault;
    QTest::newRow("texture size three numbers, no fallback")
        << Scratch << "textureSize" << QVariantMap { { texture, "1,2,3" }, { systemTexture, "300,200" } }
        << callerDefault;
    QTest::newRow("texture size words")
        << Scratch << "textureSize" << QVariantMap { { texture, "a,b" } } << callerDefault;
    // The same rule at the second stage: a lone "300" in the system-wide collection is no size, so
    // the caller's default comes back.
    QTest::newRow("texture size of the system-wide collection unparsable")
        << Scratch << "textureSize" << QVariantMap { { systemTexture, "300" } } << callerDefault;
}

void TestCollectionSettings::words_data()
{
    addColumns();
    const struct
    {
        const char* getter;
        const char* key;
        const char* value; // nullptr: missing
        // The enum value as an int. 0 is the answer for a missing value and for a text that is not
        // recognised. Case is ignored, but blanks are not trimmed: "PELLUND" gives 2 while "
        // normal" gives 0. A numeral such as "1" is not accepted for cardType either.
        int expected;
    } rows[] = {
        { "cardType", "card.type", "normal", 1 },
        { "cardType", "card.type", "Normal", 1 },
        { "cardType", "card.type", "PELLUND", 2 },
        { "cardType", "card.type", " normal", 0 },
        { "cardType", "card.type", "1", 0 },
        { "cardType", "card.type", nullptr, 0 },
        { "mode", "mode.card", "ModeColorToColor", 1 },
        { "mode", "mode.card", "modecardtocard", 2 },
        { "mode", "mode.card", "ModeCardToCard ", 0 },
        { "mode", "mode.card", nullptr, 0 },
        { "moodMode", "mode.mood", "MoodModeNormal", 1 },
        { "moodMode", "mode.mood", "MOODMODEWARMFRESHEQUALS", 2 },
        { "moodMode", "mode.mood", "warm", 0 },
        { "moodMode", "mode.mood", nullptr, 0 },
        { "productGroupMode", "product.groups.mode", "Products", 1 },
        { "productGroupMode", "product.groups.mode", "products", 1 },
        { "productGroupMode", "product.groups.mode", "GroupsWithProductTooltip", 0 },
        { "productGroupMode", "product.groups.mode", "Product", 0 },
        { "productGroupMode", "product.groups.mode", nullptr, 0 },
        { "segmentIncrementOrientation", "segment.increment.orientation", "CW", 1 },
        { "segmentIncrementOrientation", "segment.increment.orientation", "ccw", 2 },
        { "segmentIncrementOrientation", "segment.increment.orientation", "CW ", 0 },
        { "segmentIncrementOrientation", "segment.increment.orientation", nullptr, 0 },
    };
    for (const auto& row : rows) {
        // nullptr becomes an empty map, so no row is written at all; this differs from storing a
        // NULL value.
        const QVariantMap stored = row.value ? QVariantMap { { row.key, row.value } } : QVariantMap {};
        // The getter and its word form the row name, so a failure shows the text that was misread.
        QTest::addRow("%s '%s'", row.getter, row.value ? row.value : "(missing)")
            << Scratch << row.getter << stored << QVariant(row.expected);
    }
}

void TestCollectionSettings::orders_data()
{
    addColumns();
    // Here blanks around a word are trimmed and a numeral is taken as the value itself: "Harmonic"
    // is 1, "  tonal neutral " is 7 and "3" is 3. The unknown "purple" stays in the list as 0, so
    // callers have to expect 0 among the entries.
    QTest::newRow("schemes words, numeral and unknown word")
        << Scratch << "schemesOrder"
        << QVariantMap { { "schemes", QVariantList { "Harmonic", "  tonal neutral ", "3", "purple" } } }
        << QVariant(ints({ 1, 7, 3, 0 }));
    // Together with the row above this covers the values 1 to 8, each reached by a word. The
    // expected numbers follow the stored order and not their size.
    QTest::newRow("schemes every word") << Scratch << "schemesOrder"
                                        << QVariantMap { { "schemes",
                                               QVariantList { "complementary neutral", "DRAMATIC",
                                                   "wide contrast", "contrast", "dynamic", "neutral" } } }
                                        << QVariant(ints({ 8, 5, 3, 2, 4, 6 }));
    // One value stored as a number spoils the whole list, and "harmonic" is lost too. The text "3"
    // above is accepted, so the stored type decides, not the look of the value.
    QTest::newRow("schemes with a value stored as a number")
        << Scratch << "schemesOrder" << QVariantMap { { "schemes", QVariantList { "harmonic", 2 } } }
        << QVariant(QVariantList {});
    QTest::newRow("schemes missing") << Scratch << "schemesOrder" << QVariantMap {}
                                     << QVariant(QVariantList {});

    // Page 1 comes first whatever was stored. Textures (8) and products (2) follow in stored
    // order, and PageOfColorSchemes, stored between them, adds no further entry at its own place.
    QTest::newRow("tab pages") << Scratch << "tabBarPagesOrder"
                               << QVariantMap { { "tab.bar.page",
                                      QVariantList {
                                          "PageOfTextures", "PageOfColorSchemes", "PageOfProducts" } } }
                               << QVariant(ints({ 1, 8, 2 }));
    // Trimming and ignoring case turn " pageofcolortrendora " into 4. The unknown word stays as 0
    // and the repeated page stays twice, so a caller must handle both.
    QTest::newRow("tab pages trimmed, unknown word and duplicates")
        << Scratch << "tabBarPagesOrder"
        << QVariantMap { { "tab.bar.page",
               QVariantList {
                   " pageofcolortrendora ", "PageOfNothing", "PageOfProducts", "PageOfProducts" } } }
        << QVariant(ints({ 1, 4, 0, 2, 2 }));
    // Nothing stored leaves the first page alone, unlike the unusable values below, which give all
    // four pages.
    QTest::newRow("tab pages missing")
        << Scratch << "tabBarPagesOrder" << QVariantMap {} << QVariant(ints({ 1 }));
    // A value stored as a number discards the stored order, and the fixed order 1, 2, 4, 8 takes
    // its place. A blank value has the same effect in the next row.
    QTest::newRow("tab pages with a value stored as a number")
        << Scratch << "tabBarPagesOrder"
        << QVariantMap { { "tab.bar.page", QVariantList { "PageOfTextures", 4 } } }
        << QVariant(ints({ 1, 2, 4, 8 }));
    QTest::newRow("tab pages with an empty value")
        << Scratch << "tabBarPagesOrder"
        << QVariantMap { { "tab.bar.page", QVariantList { "PageOfTextures", " " } } }
        << QVariant(ints({ 1, 2, 4, 8 }));
    QTest::newRow("tab pages singular key only")
        << Scratch << "tabBarPagesOrder"
        << QVariantMap { { "tab.bar.pages", QVariantList { "PageOfTextures" } } } << QVariant(ints({ 1 }));

    const QString intervals = QStringLiteral("cie2000.delta.intervals");
    // The text is split at commas and only positive numbers are kept: -1, the word and the empty
    // part drop out, leaving 0.5 and 2.
    QTest::newRow("delta intervals") << Scratch << "cie200DeltaIntervals"
                                     << QVariantMap { { intervals, "0.5,-1,word,,2" } }
                                     << QVariant(QVariantList { 0.5, 2.0 });
    // When no positive number remains, the answer is the single default 0.05, the same as for a
    // missing value, so the list is not empty.
    QTest::newRow("delta intervals none positive")
        << Scratch << "cie200DeltaIntervals" << QVariantMap { { intervals, "0,-2" } }
        << QVariant(QVariantList { 0.05 });
    QTest::newRow("delta intervals missing")
        << Scratch << "cie200DeltaIntervals" << QVariantMap {} << QVariant(QVariantList { 0.05 });
    QTest::newRow("delta intervals stored as a real")
        << Scratch << "cie200DeltaIntervals" << QVariantMap { { intervals, 1.5 } }
        << QVariant(QVariantList { 1.5 });
    // Qt's text conversion also reads "inf" as a number, and it is positive, so being positive is
    // not enough: an interval must be finite as well.
    QTest::newRow("delta intervals without infinity")
        << Scratch << "cie200DeltaIntervals" << QVariantMap { { intervals, "inf,0.7" } }
        << QVariant(QVariantList { 0.7 });
}

void TestCollectionSettings::availableTabBarPages_data()
{
    addColumns();
    const QString products = QStringLiteral("has.product.groups.page");
    const QString textures = QStringLiteral("has.textures.page");
    const QString systemTextures = SystemPrefix + textures;
    const QString trends = QStringLiteral("has.color.trendora.page");
    // Expected values are sums of page bits: 1 is present in every row, products add 2, trends 4
    // and textures 8. All of them give 15.
    const auto row = [](const char* name, const QVariantMap& stored, int expected) {
        QTest::newRow(name) << Scratch << "availableTabBarPages" << stored << QVariant(expected);
    };
    row("nothing set", {}, 1);
    row("products", { { products, "1" } }, 3);
    // Looser than the flags above: here any non-zero integer switches the page on, while
    // hasProductGroups, which reads the same key, accepts only 1.
    row("products by any non-zero integer", { { products, "2" } }, 3);
    row("products 0", { { products, "0" } }, 1);
    row("products a word", { { products, "yes" } }, 1);
    row("trends", { { trends, 1 } }, 5);
    // Textures need the flag in both the collection and the system-wide collection: 1 + 8 = 9.
    // With either one alone the answer stays at 1, as the next two rows show.
    row("textures in both", { { textures, "1" }, { systemTextures, "1" } }, 9);
    row("textures in the collection only", { { textures, "1" } }, 1);
    row("textures in the system-wide collection only", { { systemTextures, "1" } }, 1);
    row("every page", { { products, "1" }, { textures, "1" }, { systemTextures, "1" }, { trends, "1" } }, 15);
}

// A collection that is not installed answers every default; the texture size
// still falls back to the system-wide collection.
void TestCollectionSettings::collectionThatCannotBeUsed_data()
{
    addColumns();
    const QVariantMap systemTexture { { SystemPrefix + QStringLiteral("texture.size"), "300,200" } };
    // This default is true, so the row tells a default from a mere false or zero answer for an
    // unknown collection.
    QTest::newRow("moodVisible") << Missing << "moodVisible" << QVariantMap {} << QVariant(true);
    QTest::newRow("numOfSegments") << Missing << "numOfSegments" << QVariantMap {} << QVariant(12);
    QTest::newRow("cardType") << Missing << "cardType" << QVariantMap {} << QVariant(0);
    // A null UUID is treated like a collection that is not installed.
    QTest::newRow("helpLink") << QUuid() << "helpLink" << QVariantMap {}
                              << QVariant("file:///%APP%/Contents/Resources/help/main.html");
    QTest::newRow("tabBarPagesOrder")
        << Missing << "tabBarPagesOrder" << QVariantMap {} << QVariant(ints({ 1 }));
    QTest::newRow("textureSize") << Missing << "textureSize" << systemTexture << QVariant(QSize(300, 200));
}

void TestCollectionSettings::cacheFollowsCollectionSwitch_data()
{
    // The cache can move to another collection in two ways, by an announcement or simply by asking
    // about that collection. Both must drop the old answers.
    QTest::addColumn<bool>("switchByAnnouncement");
    QTest::newRow("switch by asking for another collection") << false;
    QTest::newRow("switch by announcement") << true;
}

// Cached answers outlive changes of the database until the cache is keyed to
// another collection; coming back reads the database again.
void TestCollectionSettings::cacheFollowsCollectionSwitch()
{
    QFETCH(bool, switchByAnnouncement);
    using CS = CollectionSettings;

    // The row name flag is stored under its fallback key, so the test also covers caching of an
    // answer found through the second key.
    store({ { "card.type", "normal" }, { "num.of.segments", "12" },
        { "schemes", QVariantList { "harmonic" } }, { "has.product.groups.page", "1" },
        { "color.tooltip.show.color.name", "1" }, { "texture.size", "20,30" } });
    // Runs three times: after the first store, after the database has changed, and after the same
    // collection is announced again. The expected values follow from the settings above: 360 / 12
    // = 30 degrees, and pages 1 + 2 = 3.
    const auto checkFirstValues = [] {
        QCOMPARE(CS::cardType(Scratch), Quarel::CardTypeNormal);
        QCOMPARE(CS::segmentAngleInDegrees(Scratch), 30.0);
        QCOMPARE(CS::schemesOrder(Scratch), QVector<Quarel::SchemeKind> { Quarel::SchemeHarmonic });
        QCOMPARE(CS::availableTabBarPages(Scratch).toInt(), 3);
        QCOMPARE(CS::tooltipShowsRowName(Scratch), true);
        QCOMPARE(CS::textureSize(Scratch, CallerDefault), QSize(20, 30));
    };
    checkFirstValues();

    // Changes every setting behind the cache's back. The same first values are expected right
    // after this, because the cache is still keyed to Scratch.
    store({ { "card.type", "pellund" }, { "num.of.segments", "4" },
        { "schemes", QVariantList { "contrast" } }, { "has.product.groups.page", "0" },
        { "color.tooltip.show.color.name", "0" }, { "texture.size", "40,50" } });
    checkFirstValues();
    // Announcing the collection the cache already belongs to must not empty it, so the old values
    // are still expected afterwards.
    CS::selectedCollectionChanged(Scratch);
    checkFirstValues();

    if (switchByAnnouncement) {
        CS::selectedCollectionChanged(Alpha);
    } else {
        // No announcement here: the first question about Alpha alone moves the cache. Alpha's
        // answers come from initTestCase, with pages 1 + 4 = 5 from its trend flag.
        QCOMPARE(CS::cardType(Alpha), Quarel::CardTypePellund);
        QCOMPARE(CS::numOfSegments(Alpha), 6);
        QCOMPARE(CS::schemesOrder(Alpha), QVector<Quarel::SchemeKind> { Quarel::SchemeDynamic });
        QCOMPARE(CS::availableTabBarPages(Alpha).toInt(), 5);
        QCOMPARE(CS::tooltipShowsRowName(Alpha), false);
    }

    // Asking about Scratch again moves the cache back and reads the second set of settings: 360 /
    // 4 = 90 degrees, and only page 1 because products are now "0".
    QCOMPARE(CS::cardType(Scratch), Quarel::CardTypePellund);
    QCOMPARE(CS::segmentAngleInDegrees(Scratch), 90.0);
    QCOMPARE(CS::schemesOrder(Scratch), QVector<Quarel::SchemeKind> { Quarel::SchemeContrast });
    QCOMPARE(CS::availableTabBarPages(Scratch).toInt(), 1);
    QCOMPARE(CS::tooltipShowsRowName(Scratch), false);
    QCOMPARE(CS::textureSize(Scratch, CallerDefault), QSize(40, 50));
}

// A missing value gives the default and is asked for again at the next call.
void TestCollectionSettings::missingValueIsNotCached()
{
    using CS = CollectionSettings;
    // Keys the cache to Scratch beforehand and does not switch again. The new answers in the
    // second half therefore cannot come from an emptied cache, only from defaults that were not
    // kept.
    CS::selectedCollectionChanged(Scratch);
    QCOMPARE(CS::numOfSegments(Scratch), 12);
    QCOMPARE(CS::mustFill(Scratch), true);
    QCOMPARE(CS::tooltipShowsPageName(Scratch), false);
    QCOMPARE(CS::collectionName(Scratch), QString());
    QCOMPARE(CS::cardType(Scratch), Quarel::CardTypeUnknown);
    QCOMPARE(CS::colorTrendoraChipSize(Scratch), QSize(64, 48));
    QCOMPARE(CS::textureSize(Scratch, CallerDefault), CallerDefault);
    QCOMPARE(CS::cie200DeltaIntervals(Scratch), QVector<double> { 0.05 });

    // Stores values for all the getters asked above. The page name comes from its fallback key and
    // the texture size from the system-wide collection, so a miss must not be remembered at either
    // stage of the search.
    store({ { "num.of.segments", "8" }, { "must.fill", "0" }, { "color.tooltip.show.card.name", "1" },
        { "collection.name", "Scratch" }, { "card.type", "normal" },
        { "widget.color.trendora.chip.width", "10" }, { "widget.color.trendora.chip.height", "20" },
        { SystemPrefix + "texture.size", "7,9" }, { "cie2000.delta.intervals", "0.3" } });
    QCOMPARE(CS::numOfSegments(Scratch), 8);
    QCOMPARE(CS::mustFill(Scratch), false);
    QCOMPARE(CS::tooltipShowsPageName(Scratch), true);
    QCOMPARE(CS::collectionName(Scratch), QStringLiteral("Scratch"));
    QCOMPARE(CS::cardType(Scratch), Quarel::CardTypeNormal);
    QCOMPARE(CS::colorTrendoraChipSize(Scratch), QSize(10, 20));
    QCOMPARE(CS::textureSize(Scratch, CallerDefault), QSize(7, 9));
    QCOMPARE(CS::cie200DeltaIntervals(Scratch), QVector<double> { 0.3 });
}

void TestCollectionSettings::linksAreReadAtEveryCall()
{
    using CS = CollectionSettings;
    // No switch or announcement follows the second store, yet the new links are expected at once.
    // Other settings would still give their cached values at this point.
    store({ { "header.link", "https://one.example" }, { "help.link", "file:///one.html" } });
    QCOMPARE(CS::headerLink(Scratch), QStringLiteral("https://one.example"));
    QCOMPARE(CS::helpLink(Scratch), QStringLiteral("file:///one.html"));
    store({ { "header.link", "https://two.example" }, { "help.link", "file:///two.html" } });
    QCOMPARE(CS::headerLink(Scratch), QStringLiteral("https://two.example"));
    QCOMPARE(CS::helpLink(Scratch), QStringLiteral("file:///two.html"));
}

// Each test and mood has its own cache entry; a card added later is seen only
// by tests not yet asked, until the cache is keyed to another collection.
void TestCollectionSettings::moodTestsAreCachedPerTestAndMood()
{
    using CS = CollectionSettings;
    // Scratch has no cards. Its false answer for calm must not be carried over to Alpha, which has
    // a calm card.
    QCOMPARE(CS::hasPageWithMood(Scratch, Quarel::MoodCalm), false);
    CS::selectedCollectionChanged(Alpha);
    // Calm exists only as an interior card and warm only as an exterior one, so the three tests
    // give different answers for the same mood and a shared cache entry would show up.
    QCOMPARE(CS::hasPageWithNonExteriorMood(Alpha, Quarel::MoodCalm), true);
    QCOMPARE(CS::hasPageWithExteriorMood(Alpha, Quarel::MoodCalm), false);
    QCOMPARE(CS::hasPageWithMood(Alpha, Quarel::MoodCalm), true);
    QCOMPARE(CS::hasPageWithExteriorMood(Alpha, Quarel::MoodWarm), true);
    QCOMPARE(CS::hasPageWithNonExteriorMood(Alpha, Quarel::MoodWarm), false);
    // This false answer is cached on purpose. The exterior test is not asked about fresh here, so
    // that it can still read the database later.
    QCOMPARE(CS::hasPageWithMood(Alpha, Quarel::MoodFresh), false);

    // An id chosen by the test, so the same card can be mapped and later deleted by it.
    constexpr qint64 freshPageId = 100;
    // Inserts an exterior card with the mood fresh. It belongs to Alpha only through the map row
    // written next.
    exec(QStringLiteral("INSERT INTO PAGE (ID, PAGE_INDEX, SEGMENT, EXTERIOR, MOOD) VALUES (?, 3, 1, 1, ?)"),
        { freshPageId, int(Quarel::MoodFresh) });
    exec(QStringLiteral("INSERT INTO COLLECTION_PAGE_MAP (COLLECTION_ID, PAGE_ID) VALUES (?, ?)"),
        { AlphaId, freshPageId });
    CS::selectedCollectionChanged(Alpha);
    // The announcement of Alpha changed nothing, so the old false is still given, while the
    // exterior test, asked for the first time, already finds the new card.
    QCOMPARE(CS::hasPageWithMood(Alpha, Quarel::MoodFresh), false);
    QCOMPARE(CS::hasPageWithExteriorMood(Alpha, Quarel::MoodFresh), true);
    CS::selectedCollectionChanged(Scratch);
    // The cache was keyed to Scratch just before, so this question reads Alpha's cards afresh.
    QCOMPARE(CS::hasPageWithMood(Alpha, Quarel::MoodFresh), true);

    // Removes the card again, map row first, because init restores settings but not pages.
    exec(QStringLiteral("DELETE FROM COLLECTION_PAGE_MAP WHERE PAGE_ID = ?"), { freshPageId });
    exec(QStringLiteral("DELETE FROM PAGE WHERE ID = ?"), { freshPageId });
}

// No widgets are involved, but a core application object has to exist for Qt to load its SQLite
// driver plugin.
QTEST_GUILESS_MAIN(TestCollectionSettings)
#include "tst_collectionsettings.moc"
