/*
 * Checks what DBManager reads back from collection databases: texture maps, textures, trend groups
 * and product names. initTestCase writes three files with CollectionBuilder, one complete and two
 * with tables dropped, and then points the lookup at their folder. The ids returned while building
 * are kept in members, which the data functions and tests use later, so nothing works before that
 * step. The tests only read, and they expect 0 on success and a negative code with emptied output
 * on failure.
 */
#include "database/DBManager.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/LookupFolderScope.h"
#include "support/TestFolder.h"
#include "support/TestImages.h"

#include <QImage>
#include <QTest>

#include <algorithm>

using Quarel::DBManager;
using Quarel::Tools::CollectionBuilder;

namespace {

const QUuid Alpha(QStringLiteral("{a1000000-0000-0000-0000-0000000000a1}"));
const QUuid Beta(QStringLiteral("{b2000000-0000-0000-0000-0000000000b2}"));
const QUuid NoEntries(QStringLiteral("{c3000000-0000-0000-0000-0000000000c3}"));
const QUuid NoTables(QStringLiteral("{d4000000-0000-0000-0000-0000000000d4}"));
// Not written to any of the databases, so it stands for a collection that is not installed.
const QUuid Missing(QStringLiteral("{e5000000-0000-0000-0000-0000000000e5}"));

// QHash has no defined iteration order, so the keys are sorted before they are compared with a
// list.
template <typename Key, typename Value> QList<Key> sortedKeys(const QHash<Key, Value>& hash)
{
    QList<Key> keys = hash.keys();
    std::sort(keys.begin(), keys.end());
    return keys;
}

} // namespace

class TestTexturesTrends : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textureMaps_data();
    void textureMaps();
    void texturesOfCollection_data();
    void texturesOfCollection();
    void trendGroups();
    void trendGroupWithoutReadableEntries();
    void productNames_data();
    void productNames();
    void failuresEmptyTheOutput_data();
    void failuresEmptyTheOutput();

private:
    void buildCollections(const QString& path);

    TestFolder m_folder;
    // Declared after m_folder and therefore destroyed before it, so the scope ends while the
    // folder object still exists.
    LookupFolderScope m_lookup;
    // These ids stay -1 until buildCollections fills them. Qt Test calls the data functions after
    // initTestCase, so the rows there pick up the real values.
    qint64 m_cardWithMaps = -1;
    qint64 m_cardWithoutMaps = -1;
    qint64 m_sharedTexture = -1;
    qint64 m_alphaTexture = -1;
    qint64 m_sharedGroup = -1;
    qint64 m_alphaGroup = -1;
    qint64 m_chipWithGroups = -1;
    qint64 m_chipWithoutMaps = -1;
    qint64 m_betaChip = -1;
};

void TestTexturesTrends::buildCollections(const QString& path)
{
    CollectionBuilder builder(path);
    builder.addSystemWideCollection();
    builder.addCollection(1, Alpha, QStringLiteral("Alpha"), 1);
    builder.enableCollection(1);
    builder.addCollection(2, Beta, QStringLiteral("Beta"), 2);
    builder.enableCollection(2);

    m_cardWithMaps = builder.addPage({});
    m_cardWithoutMaps = builder.addPage({});
    builder.mapPage(1, m_cardWithMaps);
    builder.mapPage(1, m_cardWithoutMaps);

    // Collection id 0 marks the shared texture, which is expected for Alpha and Beta alike. The
    // three images differ in size, so a size check also tells which texture was read.
    m_sharedTexture = builder.addTexture(0, QStringLiteral("Linen"), encodedPng(QSize(4, 3)), 0.5);
    m_alphaTexture = builder.addTexture(1, QStringLiteral("Stucco"), encodedPng(QSize(2, 2)), 1.0);
    const qint64 betaTexture = builder.addTexture(2, QStringLiteral("Brick"), encodedPng(QSize(1, 1)), 1.0);
    builder.addTextureMap(m_sharedTexture, m_cardWithMaps, 0.25, QStringLiteral("Linen light"));
    builder.addTextureMap(betaTexture, m_cardWithMaps, 0.75, QStringLiteral("Brick on this card"));
    // No texture has the id 9999. The card thus has three stored maps, of which two are expected
    // back.
    builder.addTextureMap(9999, m_cardWithMaps, 0.5, QStringLiteral("Texture gone"));

    m_sharedGroup = builder.addTrendGroup(0, QStringLiteral("Shared trends"), true, 2);
    // Entries are added with the orders 3, 1, 2, so a reader that returns them in insertion order
    // fails trendGroups.
    builder.addTrendEntry(m_sharedGroup, 11, QStringLiteral("Third"), QString(), 3, 3, 3, 3);
    // This entry has a null row id and must still be returned with the others.
    builder.addTrendEntry(
        m_sharedGroup, QVariant(), QStringLiteral("First"), QStringLiteral("One"), 1, 1, 1, 1);
    builder.addTrendEntry(m_sharedGroup, 12, QStringLiteral("Second"), QString(), 2, 2, 2, 2);
    // Gets no entries, to show that an empty group is still returned.
    m_alphaGroup = builder.addTrendGroup(1, QStringLiteral("Alpha trends"), false, 1);
    // Must stay out of Alpha's result, where exactly the shared group and Alpha's own are
    // expected.
    const qint64 betaGroup = builder.addTrendGroup(2, QStringLiteral("Beta trends"), false, 1);
    builder.addTrendEntry(betaGroup, 13, QStringLiteral("Beta colour"), QString(), 9, 9, 9, 1);

    CollectionBuilder::Row chip;
    chip.pageId = m_cardWithMaps;
    m_chipWithGroups = builder.addRow(chip);
    chip.rowIndex = 2;
    // Second chip on the same card. It gets no product or group mappings, so its name lists must
    // come back empty.
    m_chipWithoutMaps = builder.addRow(chip);
    const qint64 betaCard = builder.addPage({});
    builder.mapPage(2, betaCard);
    chip.pageId = betaCard;
    m_betaChip = builder.addRow(chip);

    const qint64 interior = builder.addProductGroup(QStringLiteral("Interior"));
    const qint64 facade = builder.addProductGroup(QStringLiteral("Facade"));
    builder.mapRowProductGroup(m_chipWithGroups, interior);
    builder.mapRowProductGroup(m_chipWithGroups, facade);
    builder.mapRowProductGroup(m_chipWithGroups, 777); // no such group
    builder.mapRowProduct(m_chipWithGroups, builder.addProduct(QStringLiteral("Matt emulsion")));
    builder.mapRowProduct(m_betaChip, builder.addProduct(QStringLiteral("Masonry paint")));
    // QVERIFY2 returns from this helper only; initTestCase carries on after a failure here,
    // although the failure is recorded.
    QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
}

void TestTexturesTrends::initTestCase()
{
    buildCollections(m_folder.databasePath(QStringLiteral("a-collections.db")));
    {
        // The block destroys the builder before the next file is started and before the lookup
        // folder is set.
        CollectionBuilder builder(m_folder.databasePath(QStringLiteral("b-noentries.db")));
        builder.addCollection(3, NoEntries, QStringLiteral("No entries"), 3);
        builder.enableCollection(3);
        builder.addTrendGroup(3, QStringLiteral("Orphan"), false, 1);
        // The group is written before the entry table is dropped, so its row remains while its
        // entries cannot be read.
        builder.exec(QStringLiteral("DROP TABLE TRENDORA_ENTRY"));
        QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
    }
    {
        CollectionBuilder builder(m_folder.databasePath(QStringLiteral("c-notables.db")));
        builder.addCollection(4, NoTables, QStringLiteral("No tables"), 4);
        builder.enableCollection(4);
        // The collection itself stays registered and enabled, so it can be found and the failure
        // comes from the queries. The texture map query is also expected to fail, although the
        // only texture table dropped is TEXTURE.
        for (const char* table : { "TEXTURE", "TRENDORA_GROUP", "PRODUCT_GROUP", "PRODUCT" })
            builder.exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)));
        QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
    }
    m_lookup.set(m_folder.root());
    // Four collections are enabled across the files, yet 1 is expected: the result is a yes, not a
    // count.
    QCOMPARE(DBManager::HasInstalledCollections(), 1);
}

void TestTexturesTrends::textureMaps_data()
{
    QTest::addColumn<qint64>("pageId");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<double>>("alphas");

    // Maps belong to the card, whichever collection their texture has; a missing texture drops the map.
    QTest::newRow("card with maps") << m_cardWithMaps << QStringList { "Linen light", "Brick on this card" }
                                    << QList<double> { 0.25, 0.75 };
    QTest::newRow("card without maps") << m_cardWithoutMaps << QStringList {} << QList<double> {};
    // An unknown card is not an error: like a card without maps, it gives 0 and an empty list.
    QTest::newRow("no such card") << qint64(424242) << QStringList {} << QList<double> {};
}

void TestTexturesTrends::textureMaps()
{
    QFETCH(qint64, pageId);
    QFETCH(QStringList, names);
    QFETCH(QList<double>, alphas);

    // Starts with one default element, so a call that appends or leaves the vector untouched fails
    // the comparison.
    QVector<Quarel::DB::TextureMap> maps(1);
    QCOMPARE(DBManager::GetTextureMapForPageById(Alpha, pageId, maps), 0);
    QStringList actualNames;
    QList<double> actualAlphas;
    for (const Quarel::DB::TextureMap& map : maps) {
        QCOMPARE(map.pageId, pageId);
        actualNames << map.name;
        actualAlphas << map.alpha;
    }
    // The lists are compared in sequence, so the maps must also arrive in the expected order, 0.25
    // before 0.75.
    QCOMPARE(actualNames, names);
    QCOMPARE(actualAlphas, alphas);
}

void TestTexturesTrends::texturesOfCollection_data()
{
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("shared and own") << Alpha << QStringList { "Linen", "Stucco" };
    QTest::newRow("other collection") << Beta << QStringList { "Brick", "Linen" };
}

void TestTexturesTrends::texturesOfCollection()
{
    QFETCH(QUuid, collection);
    QFETCH(QStringList, names);

    QHash<qint64, Quarel::DB::Texture> textures;
    QCOMPARE(DBManager::GetTexturesForCollection(collection, textures), 0);
    QStringList actual;
    for (auto it = textures.cbegin(); it != textures.cend(); ++it) {
        QCOMPARE(it.key(), it->id);
        actual << it->name;
    }
    // The hash yields names in no fixed order; sorting makes them comparable, so the expected
    // names in the data rows must be alphabetical.
    actual.sort();
    QCOMPARE(actual, names);
    // Beta's result does not hold the Stucco texture, and value() would return a default Texture
    // for it.
    if (collection == Alpha) {
        QCOMPARE(textures.value(m_sharedTexture).image.size(), QSize(4, 3));
        QCOMPARE(textures.value(m_sharedTexture).baseAlpha, 0.5);
        // The shared texture keeps collection id 0 even when it is read through Alpha.
        QCOMPARE(textures.value(m_sharedTexture).collectionId, qint64(0));
        QCOMPARE(textures.value(m_alphaTexture).image.size(), QSize(2, 2));
    }
}

void TestTexturesTrends::trendGroups()
{
    QHash<qint64, Quarel::DB::ColorTrendoraGroup> groups;
    QCOMPARE(DBManager::GetColorTrendoraFor(Alpha, groups), 0);
    // The expected list must be ascending too, which relies on the shared group, added first,
    // having the lower id.
    QCOMPARE(sortedKeys(groups), (QList<qint64> { m_sharedGroup, m_alphaGroup }));

    const Quarel::DB::ColorTrendoraGroup shared = groups.value(m_sharedGroup);
    QCOMPARE(shared.name, QStringLiteral("Shared trends"));
    QVERIFY(shared.defaultOpen);
    QCOMPARE(shared.order, 2);
    QStringList names;
    QList<int> orders;
    for (const Quarel::DB::ColorTrendoraEntry& entry : shared.entries) {
        names << entry.firstName;
        orders << entry.order;
    }
    QCOMPARE(names, (QStringList { "First", "Second", "Third" }));
    QCOMPARE(orders, (QList<int> { 1, 2, 3 }));
    QCOMPARE(shared.entries.first().secondName, QStringLiteral("One"));
    QCOMPARE(shared.entries.last().rowId, qint64(11));
    QCOMPARE(shared.entries.last().color, QColor(3, 3, 3));

    QVERIFY(groups.value(m_alphaGroup).entries.isEmpty());
    QVERIFY(!groups.value(m_alphaGroup).defaultOpen);
}

void TestTexturesTrends::trendGroupWithoutReadableEntries()
{
    QHash<qint64, Quarel::DB::ColorTrendoraGroup> groups;
    // A missing entry table still gives 0 and keeps the group, whereas a missing group table gives
    // -1 in failuresEmptyTheOutput.
    QCOMPARE(DBManager::GetColorTrendoraFor(NoEntries, groups), 0);
    // Checked before begin() is dereferenced, as QCOMPARE leaves the test on a mismatch. The
    // shared group lies in another file and is not expected here.
    QCOMPARE(groups.size(), 1);
    QCOMPARE(groups.begin()->name, QStringLiteral("Orphan"));
    QVERIFY(groups.begin()->entries.isEmpty());
}

void TestTexturesTrends::productNames_data()
{
    // Chooses the call under test: true reads product groups, false reads products.
    QTest::addColumn<bool>("groups");
    QTest::addColumn<qint64>("rowId");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("two groups, a dangling map row left out")
        << true << m_chipWithGroups << QStringList { "Interior", "Facade" };
    QTest::newRow("chip without groups") << true << m_chipWithoutMaps << QStringList {};
    QTest::newRow("products") << false << m_chipWithGroups << QStringList { "Matt emulsion" };
    QTest::newRow("chip without products") << false << m_chipWithoutMaps << QStringList {};
    // The product queries filter by row id only.
    QTest::newRow("chip of another collection") << false << m_betaChip << QStringList { "Masonry paint" };
}

void TestTexturesTrends::productNames()
{
    QFETCH(bool, groups);
    QFETCH(qint64, rowId);
    QFETCH(QStringList, names);

    // The old element must be gone afterwards, even for a chip with no names at all.
    QVector<QString> actual { QStringLiteral("left over") };
    const int result = groups ? DBManager::GetProductGroupsFor(Alpha, rowId, actual)
                              : DBManager::GetProductsFor(Alpha, rowId, actual);
    QCOMPARE(result, 0);
    QCOMPARE(QStringList(actual.cbegin(), actual.cend()), names);
}

void TestTexturesTrends::failuresEmptyTheOutput_data()
{
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<int>("result");

    // The three codes separate the stages: -2 for a null id, -4 for a collection that is not
    // found, -1 for one that is found but whose statements fail.
    QTest::newRow("null uuid") << QUuid() << -2;
    QTest::newRow("not installed") << Missing << -4;
    QTest::newRow("failing statements") << NoTables << -1;
}

void TestTexturesTrends::failuresEmptyTheOutput()
{
    QFETCH(QUuid, collection);
    QFETCH(int, result);

    QVector<Quarel::DB::TextureMap> maps(1);
    QCOMPARE(DBManager::GetTextureMapForPageById(collection, m_cardWithMaps, maps), result);
    QVERIFY(maps.isEmpty());
    // Each output is seeded with one element, so an early return that skips the clearing is
    // noticed.
    QHash<qint64, Quarel::DB::Texture> textures { { 1, {} } };
    QCOMPARE(DBManager::GetTexturesForCollection(collection, textures), result);
    QVERIFY(textures.isEmpty());
    QHash<qint64, Quarel::DB::ColorTrendoraGroup> groups { { 1, {} } };
    QCOMPARE(DBManager::GetColorTrendoraFor(collection, groups), result);
    QVERIFY(groups.isEmpty());
    QVector<QString> names { QStringLiteral("left over") };
    QCOMPARE(DBManager::GetProductGroupsFor(collection, m_chipWithGroups, names), result);
    QVERIFY(names.isEmpty());
    // Filled again because the call before has just emptied it; otherwise the last check would
    // prove nothing.
    names = { QStringLiteral("left over") };
    QCOMPARE(DBManager::GetProductsFor(collection, m_chipWithGroups, names), result);
    QVERIFY(names.isEmpty());
}

// No GUI application is needed, since QImage and QColor work without one.
QTEST_GUILESS_MAIN(TestTexturesTrends)
#include "tst_texturestrends.moc"
