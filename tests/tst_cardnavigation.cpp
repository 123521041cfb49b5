// One installation for every test function: the registry is process-wide.

#include "database/DBManager.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/TestFolder.h"

#include <QFile>
#include <QTest>

using namespace Quarel;
using Quarel::Tools::CollectionBuilder;

namespace {

const QUuid Cards(QStringLiteral("{1a000000-0000-0000-0000-00000000001a}"));
const QUuid Shared(QStringLiteral("{2b000000-0000-0000-0000-00000000002b}"));
const QUuid Empty(QStringLiteral("{3c000000-0000-0000-0000-00000000003c}"));
const QUuid Vanished(QStringLiteral("{4d000000-0000-0000-0000-00000000004d}"));
const QUuid NotInstalled(QStringLiteral("{5e000000-0000-0000-0000-00000000005e}"));

constexpr qint64 CardsId = 1;
constexpr qint64 SharedId = 2;
constexpr qint64 EmptyId = 3;

struct CardSpec
{
    int pageIndex;
    int segment;
    int mood;
    bool exterior;
};

// The cards of `Cards`, page ids 100 + page index:
//   index  1  2  3  4  5  6  7  8  9 10
//   mood   3  1  5  0  2  6  1  1  6  4
//   ext    -  -  x  -  x  -  x  -  x  -
//   seg    4  2  6  8  3  5  7  2  1 10
const QList<CardSpec> CardsOfCollection {
    { 1, 4, Calm, false },
    { 2, 2, Fresh, false },
    { 3, 6, OffWhite, true },
    { 4, 8, NoMood, false },
    { 5, 3, Warm, true },
    { 6, 5, Neutral, false },
    { 7, 7, Fresh, true },
    { 8, 2, Fresh, false },
    { 9, 1, Neutral, true },
    { 10, 10, Rich, false },
};
constexpr qint64 PageIdBase = 100;
// A card of `Shared` only: never found through `Cards`.
constexpr CardSpec ForeignCard { 11, 2, Fresh, false };

} // namespace

class TestCardNavigation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void validSegments();
    void collectionErrorsOfValidSegments_data();
    void collectionErrorsOfValidSegments();
    void moodTests_data();
    void moodTests();

private:
    TestFolder m_folder;
};

void TestCardNavigation::initTestCase()
{
    {
        CollectionBuilder builder(m_folder.databasePath(QStringLiteral("a.db")));
        builder.begin();
        builder.addSystemWideCollection();
        builder.addCollection(CardsId, Cards, QStringLiteral("Cards"), 1);
        builder.enableCollection(CardsId);
        builder.addCollection(SharedId, Shared, QStringLiteral("Shared"), 2);
        builder.enableCollection(SharedId);
        builder.addCollection(EmptyId, Empty, QStringLiteral("Empty"), 3);
        builder.enableCollection(EmptyId);
        for (const CardSpec& spec : CardsOfCollection + QList<CardSpec> { ForeignCard }) {
            CollectionBuilder::Page page;
            page.id = PageIdBase + spec.pageIndex;
            page.pageIndex = spec.pageIndex;
            page.segment = spec.segment;
            page.mood = spec.mood;
            page.exterior = spec.exterior;
            page.names = QStringList { QStringLiteral("Card %1").arg(spec.pageIndex) };
            builder.addPage(page);
            builder.mapPage(spec.pageIndex == ForeignCard.pageIndex ? SharedId : CardsId, page.id);
        }
        // Card 7 belongs to both collections; its chips are stored out of row order.
        builder.mapPage(SharedId, PageIdBase + 7);
        for (const int rowIndex : { 3, 1, 2 }) {
            CollectionBuilder::Row row;
            row.id = 700 + rowIndex;
            row.pageId = PageIdBase + 7;
            row.rowIndex = rowIndex;
            row.code = QStringLiteral("C7-%1").arg(rowIndex);
            builder.addRow(row);
        }
        builder.commit();
        QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
    }
    {
        CollectionBuilder builder(m_folder.databasePath(QStringLiteral("b.db")));
        builder.addCollection(1, Vanished, QStringLiteral("Vanished"), 4);
        builder.enableCollection(1);
        QVERIFY(builder.isOk());
    }
    DBManager::s_preferredLookupFolder = m_folder.root();
    QCOMPARE(DBManager::HasInstalledCollections(), DBManager::CollectionsInstalled);
    // Registered, but its file is gone before its first use.
    QVERIFY(QFile::remove(m_folder.databasePath(QStringLiteral("b.db"))));
}

void TestCardNavigation::validSegments()
{
    QVector<int> segments { 99 };
    QCOMPARE(DBManager::GetValidSegments(Cards, segments), DBManager::Success);
    QCOMPARE(segments, (QVector<int> { 1, 2, 3, 4, 5, 6, 7, 8, 10 }));

    QCOMPARE(DBManager::GetValidSegments(Shared, segments), DBManager::Success);
    QCOMPARE(segments, (QVector<int> { 2, 7 }));

    segments = { 99 };
    QCOMPARE(DBManager::GetValidSegments(Empty, segments), DBManager::Failure);
    QVERIFY(segments.isEmpty());
}

void TestCardNavigation::collectionErrorsOfValidSegments_data()
{
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<int>("expected");
    QTest::newRow("null") << QUuid() << DBManager::NullCollection;
    QTest::newRow("not installed") << NotInstalled << DBManager::NotInstalled;
    QTest::newRow("file gone") << Vanished << DBManager::CannotOpen;
}

void TestCardNavigation::collectionErrorsOfValidSegments()
{
    QFETCH(QUuid, collection);
    QFETCH(int, expected);
    QVector<int> segments { 1, 2 };
    QCOMPARE(DBManager::GetValidSegments(collection, segments), expected);
    QVERIFY(segments.isEmpty());
    QVERIFY(!DBManager::hasPageWithMood(collection, Fresh));
    QVERIFY(!DBManager::hasPageWithNonExteriorMood(collection, Fresh));
    QVERIFY(!DBManager::hasPageWithExteriorMood(collection, Fresh));
}

void TestCardNavigation::moodTests_data()
{
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<int>("mood");
    QTest::addColumn<bool>("any");
    QTest::addColumn<bool>("interior");
    QTest::addColumn<bool>("exterior");
    QTest::newRow("fresh: both kinds") << Cards << int(Fresh) << true << true << true;
    QTest::newRow("off-white: exterior only") << Cards << int(OffWhite) << true << false << true;
    QTest::newRow("warm: exterior only") << Cards << int(Warm) << true << false << true;
    QTest::newRow("rich: interior only") << Cards << int(Rich) << true << true << false;
    QTest::newRow("no mood: interior only") << Cards << int(NoMood) << true << true << false;
    QTest::newRow("all moods: no card carries it") << Cards << int(AllMoods) << false << false << false;
    QTest::newRow("calm in the other collection") << Shared << int(Calm) << false << false << false;
    QTest::newRow("fresh in the other collection") << Shared << int(Fresh) << true << true << true;
    QTest::newRow("collection without cards") << Empty << int(Fresh) << false << false << false;
}

void TestCardNavigation::moodTests()
{
    QFETCH(QUuid, collection);
    QFETCH(int, mood);
    QFETCH(bool, any);
    QFETCH(bool, interior);
    QFETCH(bool, exterior);
    QCOMPARE(DBManager::hasPageWithMood(collection, Mood(mood)), any);
    QCOMPARE(DBManager::hasPageWithNonExteriorMood(collection, Mood(mood)), interior);
    QCOMPARE(DBManager::hasPageWithExteriorMood(collection, Mood(mood)), exterior);
}

QTEST_GUILESS_MAIN(TestCardNavigation)
#include "tst_cardnavigation.moc"
