// The registry and the connections are process-wide: CTest runs each test function
// of this file in its own process, and each function installs the folder it needs.

#include "colour/ColorMatchEntry.h"
#include "database/ColorEntry.h"
#include "database/DBManager.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/LookupFolderScope.h"
#include "support/TestCards.h"
#include "support/TestFolder.h"

#include <QColor>
#include <QFile>
#include <QTest>

#include <algorithm>

using namespace Quarel;
using Quarel::Tools::CollectionBuilder;

namespace {

const QUuid Alpha(QStringLiteral("{a1000000-0000-0000-0000-0000000000a1}"));
const QUuid Beta(QStringLiteral("{b2000000-0000-0000-0000-0000000000b2}"));
const QUuid Disabled(QStringLiteral("{c3000000-0000-0000-0000-0000000000c3}"));
const QUuid Unset(QStringLiteral("{d4000000-0000-0000-0000-0000000000d4}"));
const QUuid Bare(QStringLiteral("{e5000000-0000-0000-0000-0000000000e5}"));
// Stored in b.db, apart from the system-wide collection in a.db, so lookups across all collections
// must not reach it although it is enabled.
const QUuid OtherFile(QStringLiteral("{f6000000-0000-0000-0000-0000000000f6}"));
// Its file lacks the COLLECTION_PAGE_MAP table, yet matchEntries() expects success with no
// entries.
const QUuid NoMap(QStringLiteral("{07000000-0000-0000-0000-000000000007}"));
// init() deletes its file once the collection is registered, which gives collectionErrors() a
// collection that cannot be opened.
const QUuid Vanished(QStringLiteral("{08000000-0000-0000-0000-000000000008}"));

// These ids count within a.db only. The collections of the other files all use id 1 as well, so an
// id without its file does not identify a collection.
constexpr qint64 AlphaId = 1;
constexpr qint64 BetaId = 2; // enabled with "2": searched, but not installed
constexpr qint64 DisabledId = 3; // enabled with "0"
constexpr qint64 UnsetId = 4; // no "collection.enabled"
constexpr qint64 BareId = 5; // installed, no cards

// One record serves both as input for the builder and as the expected result, so the two cannot
// drift apart. L, A and B are given on their own and not computed from red, green and blue.
struct ChipSpec
{
    qint64 id;
    int rowIndex;
    const char* code;
    int red, green, blue;
    double L, A, B;
};

// Alpha's card (page index 1): 101 and 102.
const ChipSpec AlphaNear { 101, 1, "A-1", 12, 18, 32, 50.5, 1.25, -2.5 };
// Its colour lies so close to AlphaNear's that a tolerant search can have both in view, and its
// code contains an apostrophe that a query must take as text.
const ChipSpec AlphaQuote { 102, 2, "O'Hara 7", 13, 20, 30, 60.0, 3.0, 4.0 };
// Beta's card (page index 2).
const ChipSpec BetaChip { 201, 1, "AB-12", 200, 100, 50, 40.0, 0.0, 0.0 };
// This chip and UnsetChip sit in the same file as the system-wide collection, so only the enabled
// setting can keep them out of a result.
const ChipSpec DisabledChip { 301, 1, "DX-1", 1, 2, 3, 1.0, 0.0, 0.0 };
const ChipSpec UnsetChip { 401, 1, "NN-1", 4, 5, 6, 2.0, 0.0, 0.0 };
const ChipSpec OtherFileChip { 501, 1, "FF-1", 7, 8, 9, 3.0, 0.0, 0.0 };

void addCardWithChips(CollectionBuilder& builder, qint64 collectionId, qint64 pageId, int pageIndex,
    const QList<ChipSpec>& chips)
{
    // The card is added before its chips, which refer to it by pageId. Builder errors are not
    // checked here; callers check isOk() once after their last addition.
    addCard(builder, collectionId, pageId, pageIndex);
    for (const ChipSpec& spec : chips) {
        CollectionBuilder::Row row;
        row.id = spec.id;
        row.pageId = pageId;
        row.rowIndex = spec.rowIndex;
        row.code = QString::fromUtf8(spec.code);
        row.red = spec.red;
        row.green = spec.green;
        row.blue = spec.blue;
        row.L = spec.L;
        row.A = spec.A;
        row.B = spec.B;
        // The name is derived from the id, and verifyLookup() rebuilds the same text to check it.
        row.names = QStringList { QStringLiteral("name of %1").arg(spec.id) };
        builder.addRow(row);
    }
}

// A chip that no lookup yields.
DB::ColorEntry sentinelChip()
{
    // The fields set here are those verifyEmptied() checks, each with a value it rejects. A lookup
    // that fails without touching its output is therefore noticed.
    DB::ColorEntry chip;
    chip.id = 999;
    chip.collectionId = 99;
    chip.code = QStringLiteral("sentinel");
    chip.red = 9;
    return chip;
}

// A failed lookup must reset the chip, not just return an error. A failing check here leaves only
// this helper, and the calling test goes on.
void verifyEmptied(const DB::ColorEntry& chip)
{
    QCOMPARE(chip.id, -1);
    QCOMPARE(chip.collectionId, -1);
    QVERIFY(chip.code.isEmpty());
    QCOMPARE(chip.red, -1);
}

// `found` is -1 for "no chip".
void verifyLookup(int result, const DB::ColorEntry& chip, qint64 found, qint64 collectionId)
{
    // For an expected miss the collectionId argument is not used, so the data rows pass -1 for it.
    if (found < 0) {
        QCOMPARE(result, DBManager::Failure);
        verifyEmptied(chip);
        return;
    }
    QCOMPARE(result, DBManager::Success);
    QCOMPARE(chip.id, found);
    QCOMPARE(chip.collectionId, collectionId);
    QCOMPARE(chip.name(0), QStringLiteral("name of %1").arg(found));
}

} // namespace

class TestChipLookups : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void allCollectionLookupsLoadTheSystemWideCollection();
    void byCode_data();
    void byCode();
    void byExactColor_data();
    void byExactColor();
    void byColorWithinCollection_data();
    void byColorWithinCollection();
    void byId();
    void byPageAndRowIndex_data();
    void byPageAndRowIndex();
    void collectionErrors_data();
    void collectionErrors();
    void matchEntries();
    void withoutSystemWideCollection();

private:
    // Picks the folder by the name of the running test function; init() installs it.
    const TestFolder& folderOfCurrentTest() const;

    TestFolder m_folder;
    TestFolder m_withoutSystemWide;
    // Declared after both folders, so it is destroyed before them.
    LookupFolderScope m_lookup;
};

void TestChipLookups::initTestCase()
{
    {
        CollectionBuilder builder(m_folder.databasePath(QStringLiteral("a.db")));
        // Only a.db gets the system-wide collection, so the lookups without a collection argument
        // find chips of this file alone.
        builder.addSystemWideCollection();
        builder.addCollection(AlphaId, Alpha, QStringLiteral("Alpha"), 1);
        builder.enableCollection(AlphaId);
        builder.addCollection(BetaId, Beta, QStringLiteral("Beta"), 2);
        // Written through addSetting() with different letter case in the key, so Beta is found
        // only if the key is compared without regard to case. The value 2 makes it searchable
        // without counting as installed.
        builder.addSetting(BetaId, QStringLiteral("COLLECTION.Enabled"), QStringLiteral("2"));
        builder.addCollection(DisabledId, Disabled, QStringLiteral("Disabled"), 3);
        builder.enableCollection(DisabledId, QStringLiteral("0"));
        builder.addCollection(UnsetId, Unset, QStringLiteral("Unset"), 4);
        builder.addCollection(BareId, Bare, QStringLiteral("Bare"), 5);
        builder.enableCollection(BareId);
        addCardWithChips(builder, AlphaId, 10, 1, { AlphaNear, AlphaQuote });
        addCardWithChips(builder, BetaId, 20, 2, { BetaChip });
        addCardWithChips(builder, DisabledId, 30, 1, { DisabledChip });
        addCardWithChips(builder, UnsetId, 40, 1, { UnsetChip });
        // One check after all additions is enough to stop with the builder's error text before a
        // test runs on an incomplete database.
        QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
    }
    {
        CollectionBuilder builder(m_folder.databasePath(QStringLiteral("b.db")));
        builder.addCollection(1, OtherFile, QStringLiteral("OtherFile"), 6);
        builder.enableCollection(1);
        addCardWithChips(builder, 1, 50, 1, { OtherFileChip });
        QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
    }
    {
        CollectionBuilder builder(m_folder.databasePath(QStringLiteral("c.db")));
        builder.addCollection(1, NoMap, QStringLiteral("NoMap"), 7);
        builder.enableCollection(1);
        // Dropped after the collection is added and enabled, so NoMap still registers as installed
        // and only its cards cannot be looked up.
        builder.exec(QStringLiteral("DROP TABLE COLLECTION_PAGE_MAP"));
        QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
    }
    {
        CollectionBuilder builder(m_folder.databasePath(QStringLiteral("d.db")));
        builder.addCollection(1, Vanished, QStringLiteral("Vanished"), 8);
        builder.enableCollection(1);
        QVERIFY(builder.isOk());
    }
    {
        // Repeats Alpha and its card from the first folder without the system-wide collection, so
        // that withoutSystemWideCollection() differs from the other tests in this one respect.
        CollectionBuilder builder(m_withoutSystemWide.databasePath(QStringLiteral("a.db")));
        builder.addCollection(AlphaId, Alpha, QStringLiteral("Alpha"), 1);
        builder.enableCollection(AlphaId);
        addCardWithChips(builder, AlphaId, 10, 1, { AlphaNear, AlphaQuote });
        QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
    }
}

const TestFolder& TestChipLookups::folderOfCurrentTest() const
{
    // The comparison is with the function's name as text, so renaming that test requires changing
    // the string too; otherwise it would silently run on the ordinary folder.
    const bool own = qstrcmp(QTest::currentTestFunction(), "withoutSystemWideCollection") == 0;
    return own ? m_withoutSystemWide : m_folder;
}

void TestChipLookups::init()
{
    const TestFolder& folder = folderOfCurrentTest();
    // init() also runs for every data row, and from the second row on the folder is already
    // installed.
    if (DBManager::s_preferredLookupFolder == folder.root())
        return;
    // Another folder was installed earlier in this process. If all functions run together,
    // withoutSystemWideCollection() ends up here, because the tests before it have installed the
    // other folder.
    if (!DBManager::s_preferredLookupFolder.isEmpty())
        QSKIP("needs a process of its own (run through CTest)");
    m_lookup.set(folder.root());
    // This has to come before the removal below: d.db must still exist when the collections are
    // registered. The second folder has no d.db, and there the removal just returns false.
    QCOMPARE(DBManager::HasInstalledCollections(), DBManager::CollectionsInstalled);
    // Registered, but its file is gone before its first use.
    QFile::remove(folder.databasePath(QStringLiteral("d.db")));
}

void TestChipLookups::allCollectionLookupsLoadTheSystemWideCollection()
{
    // Nothing has opened the system-wide collection's file yet.
    DB::ColorEntry chip = sentinelChip();
    // The chip is passed on by reference, so verifyLookup() sees what the lookup wrote whichever
    // argument is evaluated first. Running in a process of its own is what makes this the first
    // access.
    verifyLookup(
        DBManager::GetColorEntryByColorCode(QStringLiteral("ab-12"), chip), chip, BetaChip.id, BetaId);
}

void TestChipLookups::byCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<qint64>("found");
    QTest::addColumn<qint64>("collectionId");
    QTest::newRow("as stored") << QStringLiteral("AB-12") << BetaChip.id << BetaId;
    QTest::newRow("other case") << QStringLiteral("ab-12") << BetaChip.id << BetaId;
    QTest::newRow("apostrophe") << QStringLiteral("o'hara 7") << AlphaQuote.id << AlphaId;
    // The casts matter: the columns are declared qint64, and Qt Test rejects a row whose value has
    // another type, such as a plain int.
    QTest::newRow("prefix only") << QStringLiteral("AB-1") << qint64(-1) << qint64(-1);
    // The quotes belong to the code being searched for; taken as part of the query they would
    // match every chip instead of none.
    QTest::newRow("injection is a code") << QStringLiteral("x' OR '1'='1") << qint64(-1) << qint64(-1);
    QTest::newRow("empty") << QString() << qint64(-1) << qint64(-1);
    QTest::newRow("enabled with 0") << QStringLiteral("DX-1") << qint64(-1) << qint64(-1);
    QTest::newRow("without the setting") << QStringLiteral("NN-1") << qint64(-1) << qint64(-1);
    QTest::newRow("in another file") << QStringLiteral("FF-1") << qint64(-1) << qint64(-1);
}

void TestChipLookups::byCode()
{
    QFETCH(QString, code);
    QFETCH(qint64, found);
    QFETCH(qint64, collectionId);
    DB::ColorEntry chip = sentinelChip();
    verifyLookup(DBManager::GetColorEntryByColorCode(code, chip), chip, found, collectionId);
}

void TestChipLookups::byExactColor_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<qint64>("found");
    QTest::addColumn<qint64>("collectionId");
    QTest::newRow("equal") << QColor(200, 100, 50) << BetaChip.id << BetaId;
    QTest::newRow("other collection") << QColor(12, 18, 32) << AlphaNear.id << AlphaId;
    // 51 against a stored 50 is already a miss here, whereas the search within one collection
    // accepts a difference of 2 per channel.
    QTest::newRow("one channel off by one") << QColor(200, 100, 51) << qint64(-1) << qint64(-1);
    QTest::newRow("enabled with 0") << QColor(1, 2, 3) << qint64(-1) << qint64(-1);
    QTest::newRow("without the setting") << QColor(4, 5, 6) << qint64(-1) << qint64(-1);
    QTest::newRow("in another file") << QColor(7, 8, 9) << qint64(-1) << qint64(-1);
}

void TestChipLookups::byExactColor()
{
    QFETCH(QColor, color);
    QFETCH(qint64, found);
    QFETCH(qint64, collectionId);
    DB::ColorEntry chip = sentinelChip();
    verifyLookup(DBManager::GetColorEntryByColor(color, chip), chip, found, collectionId);
}

void TestChipLookups::byColorWithinCollection_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<qint64>("found");
    // 12,18,32 and 13,20,30 in Alpha.
    QTest::newRow("each channel 2 off") << QColor(10, 20, 30) << AlphaNear.id;
    // Red decides: 15 is 3 away from AlphaNear's 12 but 2 away from AlphaQuote's 13. In the row
    // above, red 10 is 2 away from 12 and 3 away from 13, so AlphaNear wins although its
    // differences add up to 6 against 3.
    QTest::newRow("other chip in reach") << QColor(15, 20, 30) << AlphaQuote.id;
    // Red 16 is 4 and 3 away from the two chips, so one channel beyond 2 is enough to rule each of
    // them out.
    QTest::newRow("both out of reach") << QColor(16, 20, 30) << qint64(-1);
    // Blue 35 is 3 away from AlphaNear and 5 from AlphaQuote. The next row does the same for
    // green, where 15 is 3 and 5 away.
    QTest::newRow("blue 3 off") << QColor(12, 18, 35) << qint64(-1);
    QTest::newRow("green 3 off") << QColor(12, 15, 32) << qint64(-1);
    QTest::newRow("chip of another collection") << QColor(200, 100, 50) << qint64(-1);
}

void TestChipLookups::byColorWithinCollection()
{
    QFETCH(QColor, color);
    QFETCH(qint64, found);
    DB::ColorEntry chip = sentinelChip();
    // The search covers Alpha alone, so the expected collection is fixed and needs no data column.
    verifyLookup(DBManager::GetColorEntryByColor(Alpha, color, chip), chip, found, AlphaId);
}

void TestChipLookups::byId()
{
    DB::ColorEntry chip = sentinelChip();
    verifyLookup(DBManager::GetColorEntryById(Alpha, AlphaQuote.id, chip), chip, AlphaQuote.id, AlphaId);
    QCOMPARE(chip.code, QStringLiteral("O'Hara 7"));
    QCOMPARE(chip.rowIndex, 2);
    QCOMPARE(chip.L, 60.0);
    // A chip of another collection in the file carries the collection asked.
    verifyLookup(DBManager::GetColorEntryById(Bare, BetaChip.id, chip), chip, BetaChip.id, BareId);
    // The chip still holds BetaChip from the lookup before, so it serves as the sentinel: the miss
    // has to clear it.
    verifyLookup(DBManager::GetColorEntryById(Alpha, 999, chip), chip, -1, -1);
}

void TestChipLookups::byPageAndRowIndex_data()
{
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<int>("rowIndex");
    QTest::addColumn<qint64>("found");
    QTest::newRow("first chip") << 1 << 1 << AlphaNear.id;
    QTest::newRow("second chip") << 1 << 2 << AlphaQuote.id;
    QTest::newRow("no such row") << 1 << 3 << qint64(-1);
    // Card 2 exists in the same file but belongs to Beta, so a page index counts only within the
    // collection asked for.
    QTest::newRow("card of another collection") << 2 << 1 << qint64(-1);
    QTest::newRow("no such card") << 9 << 1 << qint64(-1);
}

void TestChipLookups::byPageAndRowIndex()
{
    QFETCH(int, pageIndex);
    QFETCH(int, rowIndex);
    QFETCH(qint64, found);
    DB::ColorEntry chip = sentinelChip();
    verifyLookup(
        DBManager::GetColorEntryByPageAndRowIndex(Alpha, pageIndex, rowIndex, chip), chip, found, AlphaId);
}

void TestChipLookups::collectionErrors_data()
{
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<int>("expected");
    QTest::newRow("null") << QUuid() << DBManager::NullCollection;
    // Unset has a card and a chip in the file, but without the enabled setting it is not
    // installed.
    QTest::newRow("not installed") << Unset << DBManager::NotInstalled;
    QTest::newRow("file gone") << Vanished << DBManager::CannotOpen;
}

void TestChipLookups::collectionErrors()
{
    QFETCH(QUuid, collection);
    QFETCH(int, expected);
    DB::ColorEntry chip = sentinelChip();
    // Id, card 1 row 1 and colour 4, 5, 6 all describe the chip Unset really holds. An error for
    // Unset therefore comes from the collection's state, not from a chip that cannot be found.
    QCOMPARE(DBManager::GetColorEntryById(collection, UnsetChip.id, chip), expected);
    verifyEmptied(chip);
    // The previous call has emptied the chip, so it is filled again; otherwise the next check
    // would pass even if the lookup wrote nothing.
    chip = sentinelChip();
    QCOMPARE(DBManager::GetColorEntryByPageAndRowIndex(collection, 1, 1, chip), expected);
    verifyEmptied(chip);
    chip = sentinelChip();
    QCOMPARE(DBManager::GetColorEntryByColor(collection, QColor(4, 5, 6), chip), expected);
    verifyEmptied(chip);
    // Starts with three entries, so that clearing on an error is visible.
    QVector<ColorMatchEntry> entries(3);
    QCOMPARE(DBManager::GetAllColorMatchEntryFor(collection, entries), expected);
    QVERIFY(entries.isEmpty());
}

void TestChipLookups::matchEntries()
{
    // The five entries present beforehand must be replaced, not added to: the size checked below
    // is 2.
    QVector<ColorMatchEntry> entries(5);
    QCOMPARE(DBManager::GetAllColorMatchEntryFor(Alpha, entries), DBManager::Success);
    // The entries are sorted by rowId first, so the test does not depend on the order in which the
    // lookup returns them.
    std::sort(entries.begin(), entries.end(),
        [](const ColorMatchEntry& left, const ColorMatchEntry& right) { return left.rowId < right.rowId; });
    // A wrong size ends the test here, before at(0) and at(1) could go out of range.
    QCOMPARE(entries.size(), 2);
    for (const auto& [entry, spec] :
        { qMakePair(entries.at(0), AlphaNear), qMakePair(entries.at(1), AlphaQuote) }) {
        QCOMPARE(entry.rowId, spec.id);
        QCOMPARE(entry.lab.L, spec.L);
        QCOMPARE(entry.lab.a, spec.A);
        QCOMPARE(entry.lab.b, spec.B);
    }
    for (const QUuid& collection : { Bare, NoMap }) {
        // Filled again in each round, because the lookup for the collection before has emptied the
        // vector.
        entries.resize(2);
        QCOMPARE(DBManager::GetAllColorMatchEntryFor(collection, entries), DBManager::Success);
        QVERIFY(entries.isEmpty());
    }
}

void TestChipLookups::withoutSystemWideCollection()
{
    DB::ColorEntry chip = sentinelChip();
    // Alpha is installed and holds this very code, yet a lookup across all collections fails
    // without the system-wide collection.
    QCOMPARE(
        DBManager::GetColorEntryByColorCode(QString::fromUtf8(AlphaNear.code), chip), DBManager::Failure);
    verifyEmptied(chip);
    chip = sentinelChip();
    QCOMPARE(DBManager::GetColorEntryByColor(QColor(12, 18, 32), chip), DBManager::Failure);
    verifyEmptied(chip);
    // The collection itself is still served.
    QCOMPARE(DBManager::GetColorEntryByColor(Alpha, QColor(12, 18, 32), chip), DBManager::Success);
}

// No window is needed: QColor works without a GUI application, so the core application this macro
// creates is enough.
QTEST_GUILESS_MAIN(TestChipLookups)
#include "tst_chiplookups.moc"
