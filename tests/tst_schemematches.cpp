/*
 * Writes two collection databases into a temporary folder, points the collection lookup at it and
 * checks what DBManager answers about colour schemes. The first database holds the collections
 * Alpha and Beta with hand-placed scheme rows; the second holds Broken, whose scheme tables are
 * dropped. initTestCase builds both before the other tests run, and those only query them.
 * Expected partners are traced back to the addRowScheme and addPageScheme calls in
 * buildCollections, so a change there changes the expected values too.
 */
#include "config/CollectionSettings.h"
#include "database/ColorPage.h"
#include "database/DBManager.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/DebugLog.h"
#include "support/LookupFolderScope.h"
#include "support/TestFolder.h"

#include <QTest>

#include <algorithm>

using Quarel::DBManager;
using Quarel::SchemeKind;
using Quarel::Tools::CollectionBuilder;

namespace {

const QUuid Alpha(QStringLiteral("{a1000000-0000-0000-0000-0000000000a1}"));
const QUuid Beta(QStringLiteral("{b2000000-0000-0000-0000-0000000000b2}"));
const QUuid Broken(QStringLiteral("{c3000000-0000-0000-0000-0000000000c3}"));
// Never put into a database, so lookups with it must answer -4, or false from the yes-or-no query.
const QUuid Missing(QStringLiteral("{f6000000-0000-0000-0000-0000000000f6}"));

constexpr qint64 AlphaId = 7;
constexpr qint64 BetaId = 8;

// Source chips on card 1, by row number; partner chips on card 2.
enum ChipId : qint64 {
    CalmChip = 11,
    RichChip = 12,
    WhiteChip = 13,
    LastChip = 14,
    T1 = 21,
    T2 = 22,
    T3 = 23,
    T4 = 24,
    T5 = 25,
};

using Partners = QList<QPair<qint64, int>>; // partner chip id, row index

// Reduces each entry to id and row index, keeping the order, so one comparison checks which
// partners came, their sequence and their place in the scheme.
Partners partnersOf(const std::vector<Quarel::DB::ColorEntry>& entries)
{
    Partners partners;
    for (const Quarel::DB::ColorEntry& entry : entries)
        partners.append({ entry.id, entry.rowIndex });
    return partners;
}

} // namespace

class TestSchemeMatches : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void colorToColor_data();
    void colorToColor();
    void partnerRecord();
    void pellundOrder();
    void cardToCard_data();
    void cardToCard();
    void complementaryNeutralCards_data();
    void complementaryNeutralCards();
    void failedStatements();

private:
    void buildCollections(const QString& path);

    // Declared before the lookup scope: members are destroyed in reverse, so the scope ends while
    // the folder still exists.
    TestFolder m_folder;
    LookupFolderScope m_lookup;
};

// Fills one database with Alpha and Beta. The builder is local, so it is gone before the lookup
// folder is set.
void TestSchemeMatches::buildCollections(const QString& path)
{
    CollectionBuilder builder(path);
    builder.addSystemWideCollection();
    builder.addCollection(AlphaId, Alpha, QStringLiteral("Alpha"), 1);
    builder.enableCollection(AlphaId);
    builder.addCollection(BetaId, Beta, QStringLiteral("Beta"), 2);
    builder.enableCollection(BetaId);

    CollectionBuilder::Page page;
    const qint64 sourceCard = builder.addPage(page);
    page.pageIndex = 2;
    const qint64 partnerCard = builder.addPage(page);
    page.pageIndex = 3;
    const qint64 thirdCard = builder.addPage(page);
    page.pageIndex = 9;
    const qint64 betaCard = builder.addPage(page);
    for (const qint64 card : { sourceCard, partnerCard, thirdCard })
        builder.mapPage(AlphaId, card);
    builder.mapPage(BetaId, betaCard);

    // Inserted out of row order: row numbers follow ROW_INDEX, not insertion.
    const QList<std::tuple<qint64, int, int, bool, bool>> sources { { LastChip, 4, 0, false, false },
        { RichChip, 2, 4, false, false }, { CalmChip, 1, 3, false, false },
        { WhiteChip, 3, 0, false, true } };
    for (const auto& [id, rowIndex, mood, neutral, white] : sources) {
        CollectionBuilder::Row row;
        row.id = id;
        row.pageId = sourceCard;
        row.rowIndex = rowIndex;
        row.mood = mood;
        row.neutral = neutral;
        row.white = white;
        builder.addRow(row);
    }
    for (const qint64 id : { T1, T2, T3, T4, T5 }) {
        CollectionBuilder::Row row;
        row.id = id;
        row.pageId = partnerCard;
        row.rowIndex = int(id - T1 + 1);
        row.code = QStringLiteral("P-%1").arg(id);
        row.segment = 6;
        row.red = 10;
        row.green = 20;
        row.blue = 30;
        // Both differ from the defaults false and -1, so partnerRecord can tell that the query
        // leaves these columns out.
        row.isMto = true;
        row.schemePos = 4;
        row.mood = 2;
        row.names = QStringList { QStringLiteral("Partner %1").arg(id) };
        row.extras = QStringList { QString(), QStringLiteral("Extra %1").arg(id) };
        builder.addRow(row);
    }

    // The last two numbers are the group order and the row order. For kind 1, T2 with 0 and 5
    // comes before T1 with 1 and 0, although its row order is larger; the row order is then
    // returned as the row index.
    builder.addRowScheme(AlphaId, CalmChip, 1, T1, 1, 0);
    builder.addRowScheme(AlphaId, CalmChip, 1, T2, 0, 5);
    builder.addRowScheme(AlphaId, CalmChip, 2, T3, 0, 0);
    builder.addRowScheme(AlphaId, CalmChip, 8, T4, 0, 0);
    builder.addRowScheme(AlphaId, CalmChip, 5, T5, 0, 0);
    // Same chip and kind but Beta's key: T5 must stay out of Alpha's kind 1 partners.
    builder.addRowScheme(BetaId, CalmChip, 1, T5, 0, 0);
    builder.addRowScheme(AlphaId, RichChip, 8, T4, 0, 1);
    builder.addRowScheme(AlphaId, WhiteChip, 5, T5, 0, 2);
    builder.addRowScheme(AlphaId, LastChip, 1, T1, 0, 3);
    // Three-column partners of the rich chip, stored out of rank.
    builder.addRowScheme(AlphaId, RichChip, 2, T1, 0, 7);
    // Group 0 holds T3 of kind 3 and T1 of kind 2, group 1 holds T2 of kind 3 and T4 of kind 2.
    // The kind 8 row of this chip must not count in pellundOrder.
    builder.addRowScheme(AlphaId, RichChip, 3, T2, 1, 0);
    builder.addRowScheme(AlphaId, RichChip, 3, T3, 0, 9);
    builder.addRowScheme(AlphaId, RichChip, 2, T4, 1, 0);

    builder.addPageScheme(sourceCard, 1, partnerCard);
    builder.addPageScheme(sourceCard, 1, betaCard); // not a card of Alpha
    builder.addPageScheme(sourceCard, 1, thirdCard);
    // Kind 7 from card 1 and kind 8 from card 2: only the second makes the complementary neutral
    // query true.
    builder.addPageScheme(sourceCard, 7, partnerCard);
    builder.addPageScheme(partnerCard, 8, sourceCard);
    QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
}

void TestSchemeMatches::initTestCase()
{
    buildCollections(m_folder.databasePath(QStringLiteral("a-schemes.db")));
    {
        CollectionBuilder builder(m_folder.databasePath(QStringLiteral("b-broken.db")));
        builder.addCollection(3, Broken, QStringLiteral("Broken"), 3);
        builder.enableCollection(3);
        const qint64 card = builder.addPage({});
        builder.mapPage(3, card);
        CollectionBuilder::Row row;
        row.pageId = card;
        builder.addRow(row);
        // Dropped after the card and its chip are stored, so the lookups before the scheme query
        // can succeed and the failure comes from the missing table itself.
        builder.exec(QStringLiteral("DROP TABLE ROW_SCHEME_MAP"));
        builder.exec(QStringLiteral("DROP TABLE PAGE_SCHEME"));
        QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
    }
    m_lookup.set(m_folder.root());
    QCOMPARE(DBManager::HasInstalledCollections(), 1);
}

void TestSchemeMatches::colorToColor_data()
{
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<int>("rowNumber");
    // Codes in this table: 0 for success, with or without partners, -10 for a row number outside
    // the card's chips, -1 for no such card, -4 for an unknown collection, -2 for a null uuid.
    QTest::addColumn<int>("result");
    QTest::addColumn<Partners>("expected");

    QTest::newRow("group order first, row order as row index, only this collection")
        << Alpha << 1 << 1 << 1 << 0 << Partners { { T2, 5 }, { T1, 0 } };
    QTest::newRow("only rows of the kind") << Alpha << 2 << 1 << 1 << 0 << Partners { { T3, 0 } };
    // Card 9 exists but has no chips, so even row number 1 is out of range.
    QTest::newRow("card without chips") << Beta << 1 << 9 << 1 << -10 << Partners {};
    QTest::newRow("last row number") << Alpha << 1 << 1 << 4 << 0 << Partners { { T1, 3 } };
    // CalmChip does have a kind 8 row to T4; its mood 3 makes the answer empty, while RichChip
    // with mood 4 gets the partner. Both return 0.
    QTest::newRow("complementary neutral, calm source") << Alpha << 8 << 1 << 1 << 0 << Partners {};
    QTest::newRow("complementary neutral, rich source")
        << Alpha << 8 << 1 << 2 << 0 << Partners { { T4, 1 } };
    // CalmChip also has a kind 5 row, to T5. The answer stays empty because the chip is neither
    // white nor neutral, while the white chip in row 3 gets its partner.
    QTest::newRow("dramatic, plain source") << Alpha << 5 << 1 << 1 << 0 << Partners {};
    QTest::newRow("dramatic, white source") << Alpha << 5 << 1 << 3 << 0 << Partners { { T5, 2 } };
    QTest::newRow("kind without rows") << Alpha << 4 << 1 << 1 << 0 << Partners {};
    QTest::newRow("row number 0") << Alpha << 1 << 1 << 0 << -10 << Partners {};
    QTest::newRow("negative row number") << Alpha << 1 << 1 << -1 << -10 << Partners {};
    QTest::newRow("row number past the card") << Alpha << 1 << 1 << 5 << -10 << Partners {};
    // Row number 0 alone would give -10; -1 here shows that the missing card is reported first.
    QTest::newRow("no such card") << Alpha << 1 << 42 << 0 << -1 << Partners {};
    QTest::newRow("not installed") << Missing << 1 << 1 << 1 << -4 << Partners {};
    QTest::newRow("null uuid") << QUuid() << 1 << 1 << 1 << -2 << Partners {};
}

void TestSchemeMatches::colorToColor()
{
    QFETCH(QUuid, collection);
    QFETCH(int, kind);
    QFETCH(int, pageIndex);
    QFETCH(int, rowNumber);
    QFETCH(int, result);
    QFETCH(Partners, expected);

    // Starts with one dummy entry, so an empty expected list also proves that the call clears the
    // output, on failures as well.
    std::vector<Quarel::DB::ColorEntry> entries(1);
    QCOMPARE(DBManager::FindSchemeMatchesForColorToColor(collection, Quarel::MoodModeWarmFreshEquals,
                 SchemeKind(kind), pageIndex, rowNumber, entries),
        result);
    QCOMPARE(partnersOf(entries), expected);
}

// The partner's own row, its place in the scheme as row index, the collection's id.
void TestSchemeMatches::partnerRecord()
{
    std::vector<Quarel::DB::ColorEntry> entries;
    QCOMPARE(DBManager::FindSchemeMatchesForColorToColor(
                 Alpha, Quarel::MoodModeNormal, Quarel::SchemeContrast, 1, 1, entries),
        0);
    QCOMPARE(entries.size(), size_t(1));
    const Quarel::DB::ColorEntry& partner = entries.front();
    QCOMPARE(partner.id, qint64(T3));
    QCOMPARE(partner.collectionId, AlphaId);
    // Taken from the scheme row, which has 0; T3's own row on its card is 23 - 21 + 1 = 3.
    QCOMPARE(partner.rowIndex, 0);
    QCOMPARE(partner.code, QStringLiteral("P-23"));
    QCOMPARE(partner.segment, 6);
    QCOMPARE(QColor(partner.red, partner.green, partner.blue), QColor(10, 20, 30));
    QCOMPARE(partner.mood, Quarel::MoodWarm);
    QCOMPARE(partner.name(0), QStringLiteral("Partner 23"));
    QCOMPARE(partner.extra(1), QStringLiteral("Extra 23"));
    // Not selected: the defaults of a record built without those columns.
    QCOMPARE(partner.isMto, false);
    QCOMPARE(partner.schemePos, -1);
}

// Row 2 is RichChip. The result goes by group first, and within a group the kind 3 partner stands
// before the kind 2 one: T3 and T1 from group 0, then T2 and T4 from group 1. Row orders 9 and 7
// show that the row order does not sort ascending here.
void TestSchemeMatches::pellundOrder()
{
    std::vector<Quarel::DB::ColorEntry> entries(1);
    QCOMPARE(DBManager::FindPellundSchemeMatchesForColor(Alpha, 1, 2, entries), 0);
    QCOMPARE(partnersOf(entries), (Partners { { T3, 9 }, { T1, 7 }, { T2, 0 }, { T4, 0 } }));
    QCOMPARE(DBManager::FindPellundSchemeMatchesForColor(Alpha, 1, 0, entries), -10);
    QVERIFY(entries.empty());
    QCOMPARE(DBManager::FindPellundSchemeMatchesForColor(Alpha, 42, 1, entries), -1);
    QCOMPARE(DBManager::FindPellundSchemeMatchesForColor(Missing, 1, 1, entries), -4);
}

void TestSchemeMatches::cardToCard_data()
{
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("result");
    QTest::addColumn<QList<int>>("partnerIndexes");

    QTest::newRow("partner of another collection left out") << Alpha << 1 << 1 << 0 << QList<int> { 2, 3 };
    QTest::newRow("kind without rows") << Alpha << 1 << 4 << 0 << QList<int> {};
    // Unlike the chip queries, an unknown card is a success with no partners.
    QTest::newRow("no such card") << Alpha << 42 << 1 << 0 << QList<int> {};
    QTest::newRow("not installed") << Missing << 1 << 1 << -4 << QList<int> {};
    QTest::newRow("null uuid") << QUuid() << 1 << 1 << -2 << QList<int> {};
}

void TestSchemeMatches::cardToCard()
{
    QFETCH(QUuid, collection);
    QFETCH(int, pageIndex);
    QFETCH(int, kind);
    QFETCH(int, result);
    QFETCH(QList<int>, partnerIndexes);

    QList<Quarel::DB::ColorPage> cards { Quarel::DB::ColorPage() };
    QCOMPARE(
        DBManager::FindSchemeMatchesForCardToCard(collection, pageIndex, SchemeKind(kind), cards), result);
    QList<int> actual;
    for (const Quarel::DB::ColorPage& card : cards) {
        actual.append(card.pageIndex);
        // Card 2 carries T1 to T5; card 3 was given no chips, so the count is checked for card 2
        // alone.
        if (card.pageIndex == 2)
            QCOMPARE(card.chips.size(), 5); // loaded with its chips
    }
    std::sort(actual.begin(), actual.end());
    QCOMPARE(actual, partnerIndexes);
}

void TestSchemeMatches::complementaryNeutralCards_data()
{
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<bool>("expected");

    QTest::newRow("kind 7 and 1 only") << Alpha << 1 << false;
    QTest::newRow("one row of kind 8") << Alpha << 2 << true;
    // Card 2 is mapped to Alpha alone, so its kind 8 row must not count for Beta.
    QTest::newRow("card of another collection") << Beta << 2 << false;
    QTest::newRow("no such card") << Alpha << 42 << false;
    QTest::newRow("not installed") << Missing << 2 << false;
}

void TestSchemeMatches::complementaryNeutralCards()
{
    QFETCH(QUuid, collection);
    QFETCH(int, pageIndex);
    QFETCH(bool, expected);

    DebugLog log;
    QCOMPARE(DBManager::HasComplementaryNeutralCardToCard(collection, pageIndex), expected);
    QVERIFY(log.messages().isEmpty());
}

void TestSchemeMatches::failedStatements()
{
    // Captures the messages of the four calls below; the comparison at the end is exact, so their
    // number and order count.
    DebugLog log;
    std::vector<Quarel::DB::ColorEntry> entries(1);
    QCOMPARE(DBManager::FindSchemeMatchesForColorToColor(
                 Broken, Quarel::MoodModeNormal, Quarel::SchemeHarmonic, 1, 1, entries),
        -1);
    QVERIFY(entries.empty());
    // Refilled, since the call before emptied it and the next check would otherwise prove nothing.
    entries.resize(1);
    QCOMPARE(DBManager::FindPellundSchemeMatchesForColor(Broken, 1, 1, entries), -1);
    QVERIFY(entries.empty());
    QList<Quarel::DB::ColorPage> cards { Quarel::DB::ColorPage() };
    QCOMPARE(DBManager::FindSchemeMatchesForCardToCard(Broken, 1, Quarel::SchemeHarmonic, cards), -1);
    QVERIFY(cards.isEmpty());
    QVERIFY(!DBManager::HasComplementaryNeutralCardToCard(Broken, 1));

    const QString noMap = QStringLiteral("1 : no such table: ROW_SCHEME_MAP Unable to execute statement");
    // The partner-card query fails silently.
    QCOMPARE(log.messages(),
        (QStringList {
            noMap, noMap, QStringLiteral("1 : no such table: PAGE_SCHEME Unable to execute statement") }));
}

QTEST_GUILESS_MAIN(TestSchemeMatches)
#include "tst_schemematches.moc"
