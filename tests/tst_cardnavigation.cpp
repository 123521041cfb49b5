// One installation for every test function: the registry is process-wide.

#include "database/ColorPage.h"
#include "database/DBManager.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/LookupFolderScope.h"
#include "support/TestFolder.h"

#include <QFile>
#include <QTest>

using namespace Quarel;
using Quarel::Tools::CollectionBuilder;

namespace {

// The first three share a.db, `Vanished` has a file of its own, and `NotInstalled` is never added
// to any.
const QUuid Cards(QStringLiteral("{1a000000-0000-0000-0000-00000000001a}"));
const QUuid Shared(QStringLiteral("{2b000000-0000-0000-0000-00000000002b}"));
const QUuid Empty(QStringLiteral("{3c000000-0000-0000-0000-00000000003c}"));
const QUuid Vanished(QStringLiteral("{4d000000-0000-0000-0000-00000000004d}"));
const QUuid NotInstalled(QStringLiteral("{5e000000-0000-0000-0000-00000000005e}"));

constexpr qint64 CardsId = 1;
constexpr qint64 SharedId = 2;
constexpr qint64 EmptyId = 3;

// One line of the table below. Kept apart from the builder's page type so that the fixture and the
// expected results can be read side by side.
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
    { 1, 4, MoodCalm, false },
    { 2, 2, MoodFresh, false },
    { 3, 6, MoodOffWhite, true },
    { 4, 8, MoodNone, false },
    { 5, 3, MoodWarm, true },
    { 6, 5, MoodNeutral, false },
    { 7, 7, MoodFresh, true },
    { 8, 2, MoodFresh, false },
    { 9, 1, MoodNeutral, true },
    { 10, 10, MoodRich, false },
};
// Page ids run from 101 to 111 and page indexes from 1 to 11, so code that confuses the two cannot
// pass.
constexpr qint64 PageIdBase = 100;
// A card of `Shared` only: never found through `Cards`.
constexpr CardSpec ForeignCard { 11, 2, MoodFresh, false };

} // namespace

// Covers the queries that move between cards: which segments are in use, which moods occur, the
// next card in a direction and the first card of a segment. Each search exists in a form that
// returns a page index and one that loads the card, and both must agree. All expected values come
// from the table above.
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
    void roll_data();
    void roll();
    void rollLoadsTheCardWithItsChips();
    void firstCardInSegment_data();
    void firstCardInSegment();
    void segmentSearchLoadsTheCardWithItsChips();
    void collectionErrorsOfSearches_data();
    void collectionErrorsOfSearches();

private:
    // Declared before m_lookup and so destroyed after it: the folder object still exists while the
    // lookup scope is being torn down.
    TestFolder m_folder;
    LookupFolderScope m_lookup;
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
            // Card 11 goes to `Shared` alone and the other ten to `Cards`. `Empty` gets no mapping
            // at all.
            builder.mapPage(spec.pageIndex == ForeignCard.pageIndex ? SharedId : CardsId, page.id);
        }
        // Card 7 belongs to both collections; its chips are stored out of row order.
        builder.mapPage(SharedId, PageIdBase + 7);
        // Ids 701 to 703, inserted as 3, 1, 2, so the order of insertion cannot pass for row
        // order. No other card has chips.
        for (const int rowIndex : { 3, 1, 2 }) {
            CollectionBuilder::Row row;
            row.id = 700 + rowIndex;
            row.pageId = PageIdBase + 7;
            row.rowIndex = rowIndex;
            row.code = QStringLiteral("C7-%1").arg(rowIndex);
            builder.addRow(row);
        }
        builder.commit();
        // Asked only after the commit, so an error raised by the commit counts too.
        QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
    }
    {
        CollectionBuilder builder(m_folder.databasePath(QStringLiteral("b.db")));
        builder.addCollection(1, Vanished, QStringLiteral("Vanished"), 4);
        builder.enableCollection(1);
        QVERIFY(builder.isOk());
    }
    m_lookup.set(m_folder.root());
    // Registers what lies in the folder, so it must follow set() and come before b.db is removed.
    // Otherwise `Vanished` would be unknown and give NotInstalled, not CannotOpen.
    QCOMPARE(DBManager::HasInstalledCollections(), DBManager::CollectionsInstalled);
    // Registered, but its file is gone before its first use.
    QVERIFY(QFile::remove(m_folder.databasePath(QStringLiteral("b.db"))));
}

void TestCardNavigation::validSegments()
{
    // A stale value that no card has: the call must replace the list and not append to it.
    QVector<int> segments { 99 };
    QCOMPARE(DBManager::GetValidSegments(Cards, segments), DBManager::Success);
    // Ascending and without repeats: segment 2 holds cards 2 and 8 but is listed once, and 9 is
    // missing because no card lies there.
    QCOMPARE(segments, (QVector<int> { 1, 2, 3, 4, 5, 6, 7, 8, 10 }));

    QCOMPARE(DBManager::GetValidSegments(Shared, segments), DBManager::Success);
    // The vector still held the nine segments of `Cards`. Only 2 from card 11 and 7 from card 7
    // may remain.
    QCOMPARE(segments, (QVector<int> { 2, 7 }));

    segments = { 99 };
    // An installed collection without cards counts as a failure, not as success with an empty
    // list.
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
    // The list is emptied on errors too, so a caller cannot go on with the segments of an earlier
    // collection.
    QVERIFY(segments.isEmpty());
    // The mood tests return a plain bool, so a collection that cannot be read looks the same as
    // one without such a card.
    QVERIFY(!DBManager::hasPageWithMood(collection, MoodFresh));
    QVERIFY(!DBManager::hasPageWithNonExteriorMood(collection, MoodFresh));
    QVERIFY(!DBManager::hasPageWithExteriorMood(collection, MoodFresh));
}

void TestCardNavigation::moodTests_data()
{
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<int>("mood");
    QTest::addColumn<bool>("any");
    QTest::addColumn<bool>("interior");
    QTest::addColumn<bool>("exterior");
    // Cards 2 and 8 are interior and card 7 is exterior, so all three questions are answered with
    // yes.
    QTest::newRow("fresh: both kinds") << Cards << int(MoodFresh) << true << true << true;
    QTest::newRow("off-white: exterior only") << Cards << int(MoodOffWhite) << true << false << true;
    QTest::newRow("warm: exterior only") << Cards << int(MoodWarm) << true << false << true;
    QTest::newRow("rich: interior only") << Cards << int(MoodRich) << true << true << false;
    // MoodNone is compared like any other mood: card 4 carries it and is interior.
    QTest::newRow("no mood: interior only") << Cards << int(MoodNone) << true << true << false;
    // MoodAll is no wildcard here, unlike in the searches below. It is compared as a value, and no
    // card holds it.
    QTest::newRow("all moods: no card carries it") << Cards << int(MoodAll) << false << false << false;
    // Card 1 is calm and lies in the same file, but it is mapped to `Cards` only.
    QTest::newRow("calm in the other collection") << Shared << int(MoodCalm) << false << false << false;
    // The interior answer comes from card 11 and the exterior one from card 7, which both
    // collections share.
    QTest::newRow("fresh in the other collection") << Shared << int(MoodFresh) << true << true << true;
    QTest::newRow("collection without cards") << Empty << int(MoodFresh) << false << false << false;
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

void TestCardNavigation::roll_data()
{
    QTest::addColumn<int>("mood");
    QTest::addColumn<bool>("exterior");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("direction");
    // Each row starts at page index `from`, which is never itself the answer. The search goes on
    // to the nearest qualifying index and wraps around at the end.
    QTest::addColumn<int>("expected"); // page index; -1: nothing qualifies

    // Fresh cards: 2, 7 (exterior), 8.
    QTest::newRow("fresh forward") << int(MoodFresh) << false << 5 << int(DirectionForward) << 7;
    QTest::newRow("fresh backward") << int(MoodFresh) << false << 5 << int(DirectionBackward) << 2;
    // No fresh card lies above 8, so the search starts over at the lowest one, 2.
    QTest::newRow("fresh forward wraps") << int(MoodFresh) << false << 8 << int(DirectionForward) << 2;
    QTest::newRow("fresh backward wraps") << int(MoodFresh) << false << 2 << int(DirectionBackward) << 8;
    QTest::newRow("forward from 0") << int(MoodFresh) << false << 0 << int(DirectionForward) << 2;
    // No index lies below 0, so going backward wraps at once to the highest fresh card. Forward
    // from 0 simply means the first one.
    QTest::newRow("backward from 0 wraps") << int(MoodFresh) << false << 0 << int(DirectionBackward) << 8;
    // Only the value of DirectionForward goes forward; 7 gives the same card as DirectionBackward
    // from 5.
    QTest::newRow("any non-zero direction is backward") << int(MoodFresh) << false << 5 << 7 << 2;
    // Card 3 is off-white. The start is only a position to count from and need not match the
    // filter.
    QTest::newRow("from a card that does not qualify")
        << int(MoodFresh) << false << 3 << int(DirectionForward) << 7;
    // The flag restricts the search to exterior cards. Without it both kinds are found, as in the
    // first row, where the answer 7 is an exterior card.
    QTest::newRow("fresh exterior") << int(MoodFresh) << true << 1 << int(DirectionForward) << 7;
    // Card 7 is the only fresh exterior card. Wrapping must not lead back to the start, so nothing
    // qualifies.
    QTest::newRow("only qualifying card forward")
        << int(MoodFresh) << true << 7 << int(DirectionForward) << -1;
    QTest::newRow("only qualifying card backward")
        << int(MoodFresh) << true << 7 << int(DirectionBackward) << -1;
    // Mood 0 is a filter of its own and does not mean any mood. From 9 the search wraps to card 4,
    // the only one without a mood.
    QTest::newRow("mood 0 selects cards without mood")
        << int(MoodNone) << false << 9 << int(DirectionForward) << 4;
    QTest::newRow("off-white alone") << int(MoodOffWhite) << false << 1 << int(DirectionForward) << 3;
    QTest::newRow("neutral") << int(MoodNeutral) << false << 6 << int(DirectionForward) << 9;
    // Of the neutral cards 6 and 9 only 9 is exterior, and it is the start, so nothing is left.
    QTest::newRow("neutral exterior") << int(MoodNeutral) << true << 9 << int(DirectionBackward) << -1;
    QTest::newRow("warm") << int(MoodWarm) << false << 9 << int(DirectionForward) << 5;
    QTest::newRow("calm") << int(MoodCalm) << false << 10 << int(DirectionForward) << 1;
    QTest::newRow("rich") << int(MoodRich) << false << 1 << int(DirectionBackward) << 10;
    QTest::newRow("rich exterior: none") << int(MoodRich) << true << 1 << int(DirectionForward) << -1;
    // All moods: 5 and 6 left out, mood 0 admitted.
    QTest::newRow("all moods skips off-white") << int(MoodAll) << false << 2 << int(DirectionForward) << 4;
    // Card 6 is next below 7 but neutral, so the answer is 5.
    QTest::newRow("all moods skips neutral") << int(MoodAll) << false << 7 << int(DirectionBackward) << 5;
    QTest::newRow("all moods wraps past neutral")
        << int(MoodAll) << false << 10 << int(DirectionForward) << 1;
    QTest::newRow("all moods backward wraps") << int(MoodAll) << false << 1 << int(DirectionBackward) << 10;
    // All moods with the exterior flag: every exterior card, off-white and neutral ones too.
    QTest::newRow("exterior admits off-white") << int(MoodAll) << true << 2 << int(DirectionForward) << 3;
    // Card 8 is passed over because it is interior, and card 9 is taken although it is neutral.
    QTest::newRow("exterior admits neutral") << int(MoodAll) << true << 7 << int(DirectionForward) << 9;
    // The exterior cards are 3, 5, 7 and 9, so after 9 comes 3 again.
    QTest::newRow("exterior wraps") << int(MoodAll) << true << 9 << int(DirectionForward) << 3;
    QTest::newRow("exterior backward") << int(MoodAll) << true << 5 << int(DirectionBackward) << 3;
}

void TestCardNavigation::roll()
{
    QFETCH(int, mood);
    QFETCH(bool, exterior);
    QFETCH(int, from);
    QFETCH(int, direction);
    QFETCH(int, expected);
    const int expectedResult = expected < 0 ? DBManager::NothingQualifies : DBManager::Success;

    // 42 is no page index of the fixture. It must still be there when nothing qualifies, because
    // this search writes its result only on success.
    int pageIndex = 42;
    QCOMPARE(
        DBManager::FindNextCardByIndex(Cards, from, Direction(direction), Mood(mood), exterior, pageIndex),
        expectedResult);
    QCOMPARE(pageIndex, expected < 0 ? 42 : expected);

    DB::ColorPage card;
    card.pageIndex = 42;
    // The same search through the overload that loads the card. Result code and untouched output
    // must match those of the index form.
    QCOMPARE(DBManager::FindNextCardByIndex(Cards, from, Direction(direction), Mood(mood), exterior, card),
        expectedResult);
    QCOMPARE(card.pageIndex, expected < 0 ? 42 : expected);
    // Only when a card was found: the id, 100 plus the index, shows that the card itself was
    // loaded and not just its index filled in.
    if (expected > 0)
        QCOMPARE(card.id, PageIdBase + expected);
}

void TestCardNavigation::rollLoadsTheCardWithItsChips()
{
    // Card 7 is reached through both collections. In `Shared` the start index 6 belongs to no
    // card, which must make no difference.
    const QList<QPair<QUuid, qint64>> throughEither { { Cards, CardsId }, { Shared, SharedId } };
    for (const auto& [collection, collectionId] : throughEither) {
        DB::ColorPage card;
        QCOMPARE(DBManager::FindNextCardByIndex(collection, 6, DirectionForward, MoodFresh, true, card),
            DBManager::Success);
        QCOMPARE(card.pageIndex, 7);
        QCOMPARE(card.segment, 7);
        QVERIFY(card.exterior);
        QCOMPARE(card.mood, MoodFresh);
        QCOMPARE(card.name(0), QStringLiteral("Card 7"));
        QCOMPARE(card.chips.size(), 3);
        for (int i = 0; i < card.chips.size(); ++i) {
            QCOMPARE(card.chips.at(i).rowIndex, i + 1);
            // Ids follow row order: 701, 702, 703.
            QCOMPARE(card.chips.at(i).id, 701 + i);
            // The chips are stored once, but must carry the id of the collection that was
            // searched.
            QCOMPARE(card.chips.at(i).collectionId, collectionId);
        }
    }
    // Rolling off a card with chips onto one without replaces them.
    DB::ColorPage card;
    QCOMPARE(DBManager::FindNextCardByIndex(Cards, 6, DirectionForward, MoodFresh, true, card),
        DBManager::Success);
    // The same card object is used again. Card 8 has no chips, so the three of card 7 must not
    // remain.
    QCOMPARE(DBManager::FindNextCardByIndex(Cards, 7, DirectionForward, MoodFresh, false, card),
        DBManager::Success);
    QCOMPARE(card.pageIndex, 8);
    QVERIFY(card.chips.isEmpty());
}

void TestCardNavigation::firstCardInSegment_data()
{
    QTest::addColumn<int>("mood");
    QTest::addColumn<bool>("exterior");
    QTest::addColumn<int>("segment");
    QTest::addColumn<int>("pageIndex"); // -1: nothing qualifies
    // The segment the card was really found in, or the requested one when nothing qualifies.
    QTest::addColumn<int>("corrected");

    // Fresh: page 2 and 8 in segment 2, page 7 in segment 7.
    QTest::newRow("lowest page index of the segment") << int(MoodFresh) << false << 2 << 2 << 2;
    // Segment 1 holds only the neutral card 9, so the search moves up to segment 2 and takes card
    // 2.
    QTest::newRow("next segment up") << int(MoodFresh) << false << 1 << 2 << 2;
    // Segments 3 to 6 do hold cards, but none that is fresh. For this search a segment is empty
    // when no card in it qualifies.
    QTest::newRow("skips empty segments") << int(MoodFresh) << false << 3 << 7 << 7;
    // Segment 8 holds card 4 and segment 10 holds card 10, neither of them fresh. The search
    // starts over from the lowest segment and ends at 2.
    QTest::newRow("wraps to the lowest segment") << int(MoodFresh) << false << 8 << 2 << 2;
    QTest::newRow("fresh exterior") << int(MoodFresh) << true << 1 << 7 << 7;
    // All moods: neutral page 6 (segment 5) and page 9 (segment 1) are left out.
    QTest::newRow("all moods skips neutral") << int(MoodAll) << false << 5 << 7 << 7;
    QTest::newRow("all moods skips neutral at 1") << int(MoodAll) << false << 1 << 2 << 2;
    // Card 4 in segment 8 has no mood and is still accepted: MoodAll leaves out off-white and
    // neutral cards only.
    QTest::newRow("all moods admits mood 0") << int(MoodAll) << false << 8 << 4 << 8;
    // A segment above the highest one in use is allowed as a start. After the wrap segment 1 is
    // passed over, since its card 9 is neutral, and card 2 in segment 2 is found.
    QTest::newRow("all moods wraps") << int(MoodAll) << false << 11 << 2 << 2;
    // All moods with the exterior flag: off-white page 3 and neutral page 9 stay out here.
    QTest::newRow("exterior skips neutral") << int(MoodAll) << true << 1 << 5 << 3;
    // Segments 4 and 5 hold interior cards and segment 6 the off-white card 3, so card 7 is the
    // first match. A roll with the same mood and flag would accept card 3.
    QTest::newRow("exterior skips off-white") << int(MoodAll) << true << 4 << 7 << 7;
    // Neither 8 nor 10 has an exterior card. After the wrap, 1 is neutral and 2 holds interior
    // cards, which leaves card 5 in segment 3.
    QTest::newRow("exterior wraps") << int(MoodAll) << true << 8 << 5 << 3;
    // Off-white is left out only under MoodAll. Asked for by name, card 3 in segment 6 is found.
    QTest::newRow("off-white by its own mood") << int(MoodOffWhite) << true << 1 << 3 << 6;
    // The only rich card, 10, is interior. The index becomes -1, while the segment stays at the
    // requested 4.
    QTest::newRow("nothing qualifies") << int(MoodRich) << true << 4 << -1 << 4;
}

void TestCardNavigation::firstCardInSegment()
{
    QFETCH(int, mood);
    QFETCH(bool, exterior);
    QFETCH(int, segment);
    QFETCH(int, pageIndex);
    QFETCH(int, corrected);
    const int expectedResult = pageIndex < 0 ? DBManager::NothingQualifies : DBManager::Success;

    int foundIndex = 42;
    QCOMPARE(
        DBManager::FindFirstCardInSegment(Cards, segment, Mood(mood), exterior, foundIndex), expectedResult);
    // Unlike the roll, this search writes its output on failure too: 42 becomes -1.
    QCOMPARE(foundIndex, pageIndex);

    int correctedSegment = 42;
    QCOMPARE(DBManager::FindFirstCardInSegmentAndCorrectSegmentIfNecessary(
                 Cards, segment, Mood(mood), exterior, correctedSegment),
        expectedResult);
    // The output must be set in both cases: to the segment of the card found, such as 7 for a
    // request of 3, or back to the request.
    QCOMPARE(correctedSegment, corrected);

    DB::ColorPage card;
    card.pageIndex = 42;
    QCOMPARE(DBManager::FindFirstCardInSegment(Cards, segment, Mood(mood), exterior, card), expectedResult);
    // The loading form does leave its output alone when nothing qualifies, although the index form
    // above writes -1.
    QCOMPARE(card.pageIndex, pageIndex < 0 ? 42 : pageIndex);
    if (pageIndex > 0)
        QCOMPARE(card.segment, corrected);
}

void TestCardNavigation::segmentSearchLoadsTheCardWithItsChips()
{
    DB::ColorPage card;
    // In `Shared` the fresh cards are 11 in segment 2 and 7 in segment 7, so a search from segment
    // 3 upward finds card 7.
    QCOMPARE(DBManager::FindFirstCardInSegment(Shared, 3, MoodFresh, false, card), DBManager::Success);
    QCOMPARE(card.pageIndex, 7);
    QCOMPARE(card.chips.size(), 3);
    for (int i = 0; i < card.chips.size(); ++i) {
        QCOMPARE(card.chips.at(i).rowIndex, i + 1);
        QCOMPARE(card.chips.at(i).code, QStringLiteral("C7-%1").arg(i + 1));
        QCOMPARE(card.chips.at(i).collectionId, SharedId);
    }
}

void TestCardNavigation::collectionErrorsOfSearches_data()
{
    // Uses the same rows, as the searches must report a null, unknown or unreadable collection
    // with the same codes as GetValidSegments().
    collectionErrorsOfValidSegments_data();
}

void TestCardNavigation::collectionErrorsOfSearches()
{
    QFETCH(QUuid, collection);
    QFETCH(int, expected);

    int pageIndex = 42;
    QCOMPARE(
        DBManager::FindNextCardByIndex(collection, 1, DirectionForward, MoodAll, false, pageIndex), expected);
    // Checked before the next call, which uses the same variable and does overwrite it.
    QCOMPARE(pageIndex, 42);
    QCOMPARE(DBManager::FindFirstCardInSegment(collection, 3, MoodAll, false, pageIndex), expected);
    // An unusable collection gives -1, just like a search without a match, so the caller must look
    // at the result code to tell them apart.
    QCOMPARE(pageIndex, -1);
    int segment = 42;
    QCOMPARE(
        DBManager::FindFirstCardInSegmentAndCorrectSegmentIfNecessary(collection, 3, MoodAll, false, segment),
        expected);
    // The requested segment is handed back, so the output is a usable segment number even after an
    // error.
    QCOMPARE(segment, 3);

    DB::ColorPage card;
    card.pageIndex = 42;
    // Two chips stand for a card that was loaded earlier. After both failed searches the caller
    // must still hold it unchanged.
    card.chips.resize(2);
    QCOMPARE(DBManager::FindNextCardByIndex(collection, 1, DirectionForward, MoodAll, false, card), expected);
    QCOMPARE(DBManager::FindFirstCardInSegment(collection, 3, MoodAll, false, card), expected);
    QCOMPARE(card.pageIndex, 42);
    QCOMPARE(card.chips.size(), 2);
}

// Only the database is used, so a QCoreApplication without a display is enough.
QTEST_GUILESS_MAIN(TestCardNavigation)
#include "tst_cardnavigation.moc"
