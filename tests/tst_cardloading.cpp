// One installation for every test function: the registry is process-wide.

#include "database/ColorPage.h"
#include "database/DBManager.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/DebugLog.h"
#include "support/LookupFolderScope.h"
#include "support/TestFolder.h"

#include <QFile>
#include <QTest>

using namespace Quarel;
using Quarel::Tools::CollectionBuilder;

namespace {

// The first two share a.db, the next two have a file each, and the last is never added to any
// file.
const QUuid First(QStringLiteral("{1a000000-0000-0000-0000-00000000001a}"));
const QUuid Second(QStringLiteral("{2b000000-0000-0000-0000-00000000002b}"));
const QUuid NoMap(QStringLiteral("{3c000000-0000-0000-0000-00000000003c}"));
const QUuid Vanished(QStringLiteral("{4d000000-0000-0000-0000-00000000004d}"));
const QUuid NotInstalled(QStringLiteral("{5e000000-0000-0000-0000-00000000005e}"));

constexpr qint64 FirstId = 1;
constexpr qint64 SecondId = 2;

// Mapped to both collections, chips stored out of row order.
constexpr qint64 SharedCard = 100;
constexpr int SharedCardIndex = 3;
// Mapped to `Second` only.
constexpr qint64 SecondOnlyCard = 101;
constexpr int SecondOnlyIndex = 5;
// Mapped to `First`, without chips.
constexpr qint64 BareCard = 102;
constexpr int BareIndex = 6;

// A card whose every field differs from what the fixture holds.
DB::ColorPage sentinelCard()
{
    // Loads start from this card, so a field that the loader fails to write shows up as a
    // leftover. Four chips match no card of the fixture, which have three, one or none.
    DB::ColorPage card;
    card.id = 999;
    card.pageIndex = 99;
    card.segment = 99;
    card.names = QStringList { QStringLiteral("sentinel") };
    card.chips.resize(4);
    return card;
}

void verifySentinel(const DB::ColorPage& card)
{
    // A failing QCOMPARE returns from this helper only. The calling test is marked as failed but
    // goes on to its next call.
    QCOMPARE(card.id, 999);
    QCOMPARE(card.pageIndex, 99);
    QCOMPARE(card.names, QStringList { QStringLiteral("sentinel") });
    QCOMPARE(card.chips.size(), 4);
}

} // namespace

// Loads cards by page index and by page id through one shared installation. The tests only read
// from it, so they do not depend on each other's order, but all of them need initTestCase() to
// have run.
class TestCardLoading : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void byIndexLoadsCardAndChipsInRowOrder_data();
    void byIndexLoadsCardAndChipsInRowOrder();
    void byIdWithAndWithoutChips();
    void cardWithoutChips();
    void missingCardLeavesOutUntouched_data();
    void missingCardLeavesOutUntouched();
    void failedCardStatementIsLoggedByIndexOnly();

private:
    // Declared before m_lookup and so destroyed after it: the folder object still exists while the
    // lookup scope is being torn down.
    TestFolder m_folder;
    LookupFolderScope m_lookup;
};

void TestCardLoading::initTestCase()
{
    {
        // Each builder lives in a block of its own, so it is destroyed before the lookup folder is
        // set and the collections are registered.
        CollectionBuilder builder(m_folder.databasePath(QStringLiteral("a.db")));
        builder.addSystemWideCollection();
        builder.addCollection(FirstId, First, QStringLiteral("First"), 1);
        builder.enableCollection(FirstId);
        builder.addCollection(SecondId, Second, QStringLiteral("Second"), 2);
        builder.enableCollection(SecondId);

        CollectionBuilder::Page shared;
        shared.id = SharedCard;
        shared.pageIndex = SharedCardIndex;
        shared.segment = 4;
        shared.mood = MoodCalm;
        shared.exterior = true;
        shared.names = QStringList { QStringLiteral("Card name") };
        // The first extra is empty and the second is filled, so the test can tell whether extras
        // keep their positions.
        shared.extras = QStringList { QString(), QStringLiteral("Card extra") };
        builder.addPage(shared);
        builder.mapPage(FirstId, SharedCard);
        builder.mapPage(SecondId, SharedCard);
        // Stored as 3, 1, 2, so chips returned in the order of insertion would fail the row order
        // checks.
        for (const int rowIndex : { 3, 1, 2 }) {
            CollectionBuilder::Row row;
            row.id = 1000 + rowIndex;
            row.pageId = SharedCard;
            row.rowIndex = rowIndex;
            row.code = QStringLiteral("S-%1").arg(rowIndex);
            row.segment = 10 + rowIndex; // the chip's own, not the card's
            // Differs from the card's MoodCalm, as the segments 11 to 13 differ from the card's 4.
            // A loader that mixed up card and chip columns would be noticed.
            row.mood = MoodRich;
            row.names = QStringList { QStringLiteral("Chip %1").arg(rowIndex) };
            row.extras = QStringList { QStringLiteral("Extra %1").arg(rowIndex) };
            builder.addRow(row);
        }

        CollectionBuilder::Page secondOnly;
        secondOnly.id = SecondOnlyCard;
        secondOnly.pageIndex = SecondOnlyIndex;
        builder.addPage(secondOnly);
        // The card lies in the same file as `First` but is mapped to `Second` alone, so a lookup
        // through `First` has to respect the map to miss it.
        builder.mapPage(SecondId, SecondOnlyCard);
        CollectionBuilder::Row secondOnlyRow;
        secondOnlyRow.pageId = SecondOnlyCard;
        builder.addRow(secondOnlyRow);

        CollectionBuilder::Page bare;
        bare.id = BareCard;
        bare.pageIndex = BareIndex;
        bare.segment = 2;
        builder.addPage(bare);
        builder.mapPage(FirstId, BareCard);
        QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
    }
    {
        // Its cards cannot be found: no COLLECTION_PAGE_MAP.
        CollectionBuilder builder(m_folder.databasePath(QStringLiteral("b.db")));
        // Id 1 is also used by `First` in a.db and by `Vanished` in c.db. Ids count within one
        // file; across files a collection is known by its uuid.
        builder.addCollection(1, NoMap, QStringLiteral("NoMap"), 3);
        builder.enableCollection(1);
        CollectionBuilder::Page page;
        page.id = 1;
        builder.addPage(page);
        // Dropped only after the page is in. The card query then fails as a statement, instead of
        // running and finding no row.
        builder.exec(QStringLiteral("DROP TABLE COLLECTION_PAGE_MAP"));
        QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
    }
    {
        CollectionBuilder builder(m_folder.databasePath(QStringLiteral("c.db")));
        builder.addCollection(1, Vanished, QStringLiteral("Vanished"), 4);
        builder.enableCollection(1);
        QVERIFY(builder.isOk());
    }
    // The order matters from here on: the folder is set, the collections are registered, and only
    // then is c.db removed. Removed earlier, `Vanished` would never be registered and would give
    // NotInstalled instead of CannotOpen.
    m_lookup.set(m_folder.root());
    QCOMPARE(DBManager::HasInstalledCollections(), DBManager::CollectionsInstalled);
    QVERIFY(QFile::remove(m_folder.databasePath(QStringLiteral("c.db"))));
}

void TestCardLoading::byIndexLoadsCardAndChipsInRowOrder_data()
{
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<qint64>("collectionId");
    // Both rows load the same stored card; only the collection id expected in the chips differs.
    QTest::newRow("first collection") << First << FirstId;
    QTest::newRow("second collection") << Second << SecondId;
}

void TestCardLoading::byIndexLoadsCardAndChipsInRowOrder()
{
    QFETCH(QUuid, collection);
    QFETCH(qint64, collectionId);
    DB::ColorPage card = sentinelCard();
    QCOMPARE(DBManager::GetColorPageByIndex(collection, SharedCardIndex, card), DBManager::Success);
    QCOMPARE(card.id, SharedCard);
    QCOMPARE(card.pageIndex, SharedCardIndex);
    QCOMPARE(card.segment, 4);
    QCOMPARE(card.mood, MoodCalm);
    QVERIFY(card.exterior);
    QCOMPARE(card.name(0), QStringLiteral("Card name"));
    QCOMPARE(card.extra(1), QStringLiteral("Card extra"));
    // One name was stored, yet the loaded list has ten entries, so its size says nothing about how
    // many names a card has.
    QCOMPARE(card.names.size(), 10);
    QCOMPARE(card.chips.size(), 3);
    for (int i = 0; i < card.chips.size(); ++i) {
        const DB::ColorEntry& chip = card.chips.at(i);
        // Row indexes start at 1. The chip at position 0 must be row 1, with id 1001, code S-1 and
        // segment 11.
        const int rowIndex = i + 1;
        QCOMPARE(chip.rowIndex, rowIndex);
        QCOMPARE(chip.id, 1000 + rowIndex);
        // The builder's rows name no collection. The id must be that of the collection the card
        // was asked through, so one stored chip gives 1 or 2.
        QCOMPARE(chip.collectionId, collectionId);
        QCOMPARE(chip.pageId, SharedCard);
        QCOMPARE(chip.code, QStringLiteral("S-%1").arg(rowIndex));
        QCOMPARE(chip.segment, 10 + rowIndex);
        QCOMPARE(chip.mood, MoodRich);
        QCOMPARE(chip.name(0), QStringLiteral("Chip %1").arg(rowIndex));
        QCOMPARE(chip.extra(0), QStringLiteral("Extra %1").arg(rowIndex));
    }
}

void TestCardLoading::byIdWithAndWithoutChips()
{
    const QList<QPair<QUuid, qint64>> throughEither { { First, FirstId }, { Second, SecondId } };
    for (const auto& [collection, collectionId] : throughEither) {
        DB::ColorPage card = sentinelCard();
        // The flag is worded as an omission: false loads the chips, true leaves them out.
        QCOMPARE(DBManager::GetColorPageById(collection, SharedCard, false, card), DBManager::Success);
        QCOMPARE(card.pageIndex, SharedCardIndex);
        QCOMPARE(card.chips.size(), 3);
        for (int i = 0; i < card.chips.size(); ++i) {
            QCOMPARE(card.chips.at(i).rowIndex, i + 1);
            QCOMPARE(card.chips.at(i).collectionId, collectionId);
        }
        // The flag leaves the chips out, also when the card held some before.
        QCOMPARE(DBManager::GetColorPageById(collection, SharedCard, true, card), DBManager::Success);
        QCOMPARE(card.id, SharedCard);
        QCOMPARE(card.segment, 4);
        QVERIFY(card.chips.isEmpty());
    }
}

void TestCardLoading::cardWithoutChips()
{
    DB::ColorPage card = sentinelCard();
    QCOMPARE(DBManager::GetColorPageByIndex(First, BareIndex, card), DBManager::Success);
    QCOMPARE(card.id, BareCard);
    // Success with an empty list: a card without chips is no error, and the sentinel's four chips
    // must be gone.
    QVERIFY(card.chips.isEmpty());
    // Reset, because the first call has already emptied the chips and the second would otherwise
    // have nothing to clear.
    card = sentinelCard();
    QCOMPARE(DBManager::GetColorPageById(First, BareCard, false, card), DBManager::Success);
    QCOMPARE(card.pageIndex, BareIndex);
    QVERIFY(card.chips.isEmpty());
}

void TestCardLoading::missingCardLeavesOutUntouched_data()
{
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<qint64>("pageId");
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<int>("expected");
    // The card's id and index both exist in the file, so Failure can only come from the missing
    // mapping.
    QTest::newRow("card of another collection")
        << First << SecondOnlyCard << SecondOnlyIndex << DBManager::Failure;
    QTest::newRow("no such card") << First << qint64(555) << 55 << DBManager::Failure;
    QTest::newRow("page index 0") << First << qint64(0) << 0 << DBManager::Failure;
    // A query that cannot run gives the same Failure as a card that is not there. Only the log
    // tells them apart, and only for the lookup by index.
    QTest::newRow("no page map") << NoMap << qint64(1) << 1 << DBManager::Failure;
    // This row and the next two ask for a card that does exist in `First`, so the code returned is
    // about the collection and not about the card.
    QTest::newRow("null") << QUuid() << SharedCard << SharedCardIndex << DBManager::NullCollection;
    QTest::newRow("not installed") << NotInstalled << SharedCard << SharedCardIndex
                                   << DBManager::NotInstalled;
    QTest::newRow("file gone") << Vanished << SharedCard << SharedCardIndex << DBManager::CannotOpen;
}

void TestCardLoading::missingCardLeavesOutUntouched()
{
    QFETCH(QUuid, collection);
    QFETCH(qint64, pageId);
    QFETCH(int, pageIndex);
    QFETCH(int, expected);
    // One card goes through all three calls, so each must leave it alone, including the one that
    // skips the chips.
    DB::ColorPage card = sentinelCard();
    QCOMPARE(DBManager::GetColorPageByIndex(collection, pageIndex, card), expected);
    verifySentinel(card);
    QCOMPARE(DBManager::GetColorPageById(collection, pageId, false, card), expected);
    verifySentinel(card);
    QCOMPARE(DBManager::GetColorPageById(collection, pageId, true, card), expected);
    verifySentinel(card);
}

void TestCardLoading::failedCardStatementIsLoggedByIndexOnly()
{
    DB::ColorPage card;
    {
        DebugLog log;
        QCOMPARE(DBManager::GetColorPageByIndex(NoMap, 1, card), DBManager::Failure);
        // The count is exact: one more or one fewer message on this path breaks the test. The
        // second must name the table the query could not find.
        QCOMPARE(log.messages().size(), 2);
        QVERIFY2(log.messages().at(1).contains(QStringLiteral("COLLECTION_PAGE_MAP")),
            qPrintable(log.messages().join(QLatin1Char('|'))));
    }
    {
        // A new log, so that the two messages above are not counted. By id the same broken
        // collection stays silent, and so does an index that merely has no card.
        DebugLog log;
        QCOMPARE(DBManager::GetColorPageById(NoMap, 1, false, card), DBManager::Failure);
        QCOMPARE(DBManager::GetColorPageByIndex(First, 55, card), DBManager::Failure);
        QVERIFY(log.messages().isEmpty());
    }
}

// No widgets are involved, so the tests run on a QCoreApplication without a display.
QTEST_GUILESS_MAIN(TestCardLoading)
#include "tst_cardloading.moc"
