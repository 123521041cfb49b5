/*
 * Checks how DBManager searches colour collections for a phrase, lists search suggestions and
 * answers device lookups by colour name. It builds small databases with CollectionBuilder, points
 * the lookup folder at them once per process, and makes a collection current before each search,
 * because the name slots searched follow the current collection. The data tables share one set of
 * cards and chips, so a change to that set can shift expected values in several of them. One case
 * needs an installation of its own and is skipped when the lookup folder is already set.
 */
#include "database/DBManager.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/LookupFolderScope.h"
#include "support/TestFolder.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QTest>
#include <QThread>

#include <memory>

#include <algorithm>

using Quarel::DBManager;
using Quarel::Mood;
using Quarel::Tools::CollectionBuilder;

namespace {

const QUuid Alpha(QStringLiteral("{a1000000-0000-0000-0000-0000000000a1}"));
const QUuid Beta(QStringLiteral("{b2000000-0000-0000-0000-0000000000b2}"));
const QUuid Gamma(QStringLiteral("{c3000000-0000-0000-0000-0000000000c3}"));
const QUuid Delta(QStringLiteral("{d4000000-0000-0000-0000-0000000000d4}"));
const QUuid Broken(QStringLiteral("{e5000000-0000-0000-0000-0000000000e5}"));
// Put in no database, so asking for it gives the answer for a collection that is not installed.
const QUuid Missing(QStringLiteral("{f6000000-0000-0000-0000-0000000000f6}"));

constexpr qint64 AlphaId = 1;
constexpr qint64 BetaId = 2;
constexpr qint64 GammaId = 3;
constexpr qint64 DeltaId = 4;
// Fixed chip ids, so that the device search table can name the chips it expects. Chips that no
// test identifies by id leave the default of -1.
constexpr qint64 GrunChip = 101;
constexpr qint64 ObrienChip = 102;
constexpr qint64 UpperGrunChip = 301;
constexpr qint64 StrasseChip = 302;
constexpr qint64 BetaChip = 201;

using Found = QList<QPair<qint64, qint64>>; // chip id, collection id

// Leaves the page id unset; callers take the id that addPage returns and use it to map the card
// and to attach its chips.
CollectionBuilder::Page card(int pageIndex, int segment, int mood, bool exterior, const QStringList& names)
{
    CollectionBuilder::Page page;
    page.pageIndex = pageIndex;
    page.segment = segment;
    page.mood = mood;
    page.exterior = exterior;
    page.names = names;
    return page;
}

CollectionBuilder::Row chip(
    qint64 pageId, int rowIndex, const QString& code, const QStringList& names, qint64 id = -1)
{
    CollectionBuilder::Row row;
    row.id = id;
    row.pageId = pageId;
    row.rowIndex = rowIndex;
    row.code = code;
    row.names = names;
    return row;
}

// What SearchForPhrase returns plus its five outputs. The defaults after the result are the values
// expected when nothing is found, so Hit { -4 } also demands that the outputs are reset.
struct Hit
{
    int result = 0;
    int pageIndex = -1;
    int rowIndex = -1;
    int segment = -1;
    int mood = 0;
    bool exterior = false;
};

const Hit NoHit { -6 };

// Comparing one string for the whole hit makes a failed QCOMPARE show all six values, not just the
// first that differs.
QString describe(const Hit& hit)
{
    return QStringLiteral("result %1 page %2 row %3 segment %4 mood %5 exterior %6")
        .arg(hit.result)
        .arg(hit.pageIndex)
        .arg(hit.rowIndex)
        .arg(hit.segment)
        .arg(hit.mood)
        .arg(hit.exterior);
}

} // namespace

// Lets Hit be used as a test data column; it has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Hit)

// Scenarios run in their own processes: the installations differ.
class TestPhraseSearch : public QObject
{
    Q_OBJECT

private slots:
    void searchForPhrase_data();
    void searchForPhrase();
    void searchUsesTheCurrentCollectionsOrders();
    void unicodeFoldingOnEveryConnection();
    void suggestions_data();
    void suggestions();
    void capsureEntries_data();
    void capsureEntries();
    void capsurableCollectionsInOrder();
    void capsureSearchWithoutDeviceView();

private:
    // These are not slots, so Qt Test does not run them as tests of their own.
    void install();
    void buildCollections(const QString& path);
    void buildBroken(const QString& path);

    TestFolder m_folder;
    // Declared after m_folder and therefore destroyed before it.
    LookupFolderScope m_lookup;
};

// Builds the shared set: one card in both Alpha and Gamma, one in both Alpha and Delta, and one in
// Beta alone. The overlaps let a single chip be reached through collections with different orders
// and priorities.
void TestPhraseSearch::buildCollections(const QString& path)
{
    CollectionBuilder builder(path);
    builder.addSystemWideCollection();
    const QList<QPair<qint64, QUuid>> collections { { AlphaId, Alpha }, { BetaId, Beta }, { GammaId, Gamma },
        { DeltaId, Delta } };
    for (const auto& collection : collections) {
        builder.addCollection(collection.first, collection.second, QStringLiteral("Collection"), 1);
        builder.enableCollection(collection.first);
    }
    // Slots 10 and -1 name no column.
    builder.addSettingValues(AlphaId, QStringLiteral("page.name.search.order"), { "2", "0" });
    // Slot 1 is the only usable chip slot here, which is why the chips below carry their
    // searchable name second. "Hidden" in slot 0 must never be found.
    builder.addSettingValues(AlphaId, QStringLiteral("row.name.search.order"), { "1", "10", "-1" });
    // Beta gets a chip order but no card order; Gamma and Delta get neither, which leaves only
    // codes to search.
    builder.addSettingValues(BetaId, QStringLiteral("row.name.search.order"), { "1" });
    // Device collections by priority: Beta 1, Alpha 2, Gamma none (999); Delta has no priority.
    for (const qint64 id : { AlphaId, BetaId, GammaId, DeltaId })
        builder.addSetting(id, QStringLiteral("capsure.enabled"), QStringLiteral("1"));
    builder.addSetting(BetaId, QStringLiteral("capsure.priority"), QStringLiteral("1"));
    builder.addSetting(AlphaId, QStringLiteral("capsure.priority"), QStringLiteral("2"));
    // A priority that is present but null still lists Gamma, in last place. Delta has no such
    // setting at all and is not listed.
    builder.addSetting(GammaId, QStringLiteral("capsure.priority"), QVariant());

    // Card slots 2 and 0 are in Alpha's order, so "Coral" and "Ash" can be found and the name in
    // slot 1 cannot.
    const qint64 ashCard = builder.addPage(card(3, 4, 2, true, { "Ash", "Not searched", "Coral" }));
    builder.mapPage(AlphaId, ashCard);
    builder.mapPage(GammaId, ashCard);
    builder.addRow(chip(ashCard, 1, "AB-01", { "Hidden", "Grün" }, GrunChip));
    builder.addRow(chip(ashCard, 2, "x-02", { QString(), "O'Brien Red" }, ObrienChip));
    // Shares its name with slot 2 of its own card, so the row index tells whether a search for it
    // hit the card (-1) or the chip (3).
    builder.addRow(chip(ashCard, 3, "x-03", { QString(), "Coral" }));

    // Mood 7 is stored on purpose: searches that hit this card or its chips must report mood 0.
    const qint64 duneCard = builder.addPage(card(5, 6, 7, false, { "Dune" }));
    builder.mapPage(AlphaId, duneCard);
    builder.mapPage(DeltaId, duneCard);
    builder.addRow(chip(duneCard, 1, "d-01", { QString(), "Straße" }, StrasseChip));
    // Differs from the chip on the ash card only in case. Suggestions must keep both spellings,
    // and a device search for either must return both chips.
    builder.addRow(chip(duneCard, 2, "d-02", { QString(), "GRÜN" }, UpperGrunChip));
    // A blank name must not turn up among the suggestions, while the code of the same chip must.
    builder.addRow(chip(duneCard, 3, "d-03", { QString(), "   " }));
    builder.addRow(chip(duneCard, 4, QString(), { QString(), QString() }));

    // Has the same name as a card of Alpha, but no search finds it by that name while Beta,
    // without a card order, is current.
    const qint64 betaCard = builder.addPage(card(1, 2, 1, false, { "Ash" }));
    builder.mapPage(BetaId, betaCard);
    builder.addRow(chip(betaCard, 7, "b-07", { QString(), "Beta only" }, BetaChip));
    QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
}

// Orders that name a slot its ROW table lacks: every search statement fails.
void TestPhraseSearch::buildBroken(const QString& path)
{
    CollectionBuilder builder(path);
    builder.addCollection(5, Broken, QStringLiteral("Broken"), 5);
    builder.enableCollection(5);
    builder.addSettingValues(5, QStringLiteral("row.name.search.order"), { "1" });
    // The new table keeps CODE but has no name columns, so the order for slot 1 set above refers
    // to a column that does not exist.
    builder.exec(QStringLiteral("DROP TABLE \"ROW\""));
    builder.exec(QStringLiteral("CREATE TABLE \"ROW\" (ID INTEGER PRIMARY KEY, PAGE_ID INTEGER, "
                                "ROW_INDEX INTEGER, CODE TEXT)"));
    QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
}

void TestPhraseSearch::install()
{
    // The lookup folder doubles as the mark that this process is set up. Each test calls install
    // itself, so a test can also run alone, and the later calls return here.
    if (!DBManager::s_preferredLookupFolder.isEmpty())
        return;
    buildCollections(m_folder.databasePath(QStringLiteral("a-search.db")));
    buildBroken(m_folder.databasePath(QStringLiteral("b-broken.db")));
    // Set only after both databases are complete, since the next call already looks for installed
    // collections.
    m_lookup.set(m_folder.root());
    QCOMPARE(DBManager::HasInstalledCollections(), 1);
}

void TestPhraseSearch::searchForPhrase_data()
{
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<Hit>("expected");

    // A hit on a card has no row, hence -1; page, segment, mood and exterior are those given to
    // the ash card.
    const Hit ashCard { 0, 3, -1, 4, 2, true };
    QTest::newRow("chip name, other case, apostrophe")
        << Alpha << "o'brien red" << Hit { 0, 3, 2, 4, 2, true };
    // Two chips match, Grün on page 3 and GRÜN on page 5. The expected answer is page 3, row 1,
    // whichever way the phrase is typed.
    QTest::newRow("non-ASCII name typed in upper case") << Alpha << "GRÜN" << Hit { 0, 3, 1, 4, 2, true };
    QTest::newRow("non-ASCII name typed in lower case") << Alpha << "grün" << Hit { 0, 3, 1, 4, 2, true };
    // Full case folding turns ß into ss, so "strasse" meets "Straße"; lower-casing alone would not
    // match them.
    QTest::newRow("name folded in full") << Alpha << "strasse" << Hit { 0, 5, 1, 6, 0, false };
    QTest::newRow("code") << Alpha << "ab-01" << Hit { 0, 3, 1, 4, 2, true };
    // The card and its chip in row 3 both bear this name. Row -1 in the expected hit means that
    // the card wins under Alpha's orders.
    QTest::newRow("card name in slot 2") << Alpha << "CORAL" << ashCard;
    QTest::newRow("card name in slot 0") << Alpha << "ash" << ashCard;
    QTest::newRow("card mood 7 reported as none") << Alpha << "Dune" << Hit { 0, 5, -1, 6, 0, false };
    QTest::newRow("card slot not searched") << Alpha << "Not searched" << NoHit;
    QTest::newRow("chip slot not searched") << Alpha << "Hidden" << NoHit;
    // Only whole names count: "Gr" begins "Grün" but must not find it.
    QTest::newRow("part of a name") << Alpha << "Gr" << NoHit;
    QTest::newRow("chip of another collection") << Alpha << "Beta only" << NoHit;
    // Chips with an empty name slot and an empty code exist.
    QTest::newRow("empty phrase") << Alpha << "" << NoHit;
    QTest::newRow("null phrase") << Alpha << QString() << NoHit;
    QTest::newRow("no card order: only chips") << Beta << "ASH" << NoHit;
    QTest::newRow("no card order: chip hit") << Beta << "beta only" << Hit { 0, 1, 7, 2, 1, false };
    QTest::newRow("no orders: code still searched") << Gamma << "X-02" << Hit { 0, 3, 2, 4, 2, true };
    QTest::newRow("no orders: names not searched") << Gamma << "Grün" << NoHit;
    // Each kind of failure has its own code: -1 for a failed statement, -4 for a collection that
    // is not installed, -2 for a null id, beside -6 for no match.
    QTest::newRow("failing statement") << Broken << "anything" << Hit { -1 };
    QTest::newRow("not installed") << Missing << "Ash" << Hit { -4 };
    QTest::newRow("null uuid") << QUuid() << "Ash" << Hit { -2 };
}

void TestPhraseSearch::searchForPhrase()
{
    QFETCH(QUuid, collection);
    QFETCH(QString, phrase);
    QFETCH(Hit, expected);

    install();
    DBManager::selectedCollectionChanged(collection);
    // The outputs start at 99, a value no row expects, so an output that the search leaves
    // untouched shows up in the comparison.
    Hit actual { 99, 99, 99, 99, 5, true };
    Mood mood = Quarel::MoodCalm;
    actual.result = DBManager::SearchForPhrase(
        collection, phrase, actual.pageIndex, actual.rowIndex, actual.segment, mood, actual.exterior);
    actual.mood = int(mood);
    QCOMPARE(describe(actual), describe(expected));
}

// The orders are those of the collection made current last, whichever is searched.
void TestPhraseSearch::searchUsesTheCurrentCollectionsOrders()
{
    install();
    // Alpha is searched below with Beta's orders. With its own orders "coral" would hit the card
    // and give row -1, and "ash" would be found.
    DBManager::selectedCollectionChanged(Beta);
    int pageIndex = 0, rowIndex = 0, segment = 0;
    Mood mood = Quarel::MoodNone;
    bool exterior = false;
    QCOMPARE(DBManager::SearchForPhrase(
                 Alpha, QStringLiteral("coral"), pageIndex, rowIndex, segment, mood, exterior),
        0);
    QCOMPARE(rowIndex, 3); // a chip hit: Beta has no card order
    QCOMPARE(DBManager::SearchForPhrase(
                 Alpha, QStringLiteral("ash"), pageIndex, rowIndex, segment, mood, exterior),
        -6);
}

// Each database file has a connection of its own, and a reopened connection a new
// SQLite handle: the folding function must be there for every search.
void TestPhraseSearch::unicodeFoldingOnEveryConnection()
{
    install();
    const QUuid epsilon(QStringLiteral("{e6000000-0000-0000-0000-0000000000e6}"));
    const QString path = m_folder.databasePath(QStringLiteral("c-other.db"));
    {
        // The block ends the builder's life before the first search of this file. The database is
        // added after install has run, so a collection that appears later must be found too.
        CollectionBuilder builder(path);
        builder.addCollection(6, epsilon, QStringLiteral("Epsilon"), 6);
        builder.enableCollection(6);
        builder.addSettingValues(6, QStringLiteral("row.name.search.order"), { "1" });
        const qint64 page = builder.addPage(card(9, 3, 1, false, { "Moss" }));
        builder.mapPage(6, page);
        builder.addRow(chip(page, 4, "e-04", { QString(), "Grün" }));
        QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
    }
    // Gives the row index on success and the negative result code otherwise, so one comparison
    // covers both. It makes the collection current first, because its own chip order is needed to
    // search slot 1.
    const auto rowOfGrun = [](const QUuid& collection) {
        DBManager::selectedCollectionChanged(collection);
        int pageIndex = 0, rowIndex = 0, segment = 0;
        Mood mood = Quarel::MoodNone;
        bool exterior = false;
        const int result = DBManager::SearchForPhrase(
            collection, QStringLiteral("GRÜN"), pageIndex, rowIndex, segment, mood, exterior);
        return result == 0 ? rowIndex : result;
    };
    QCOMPARE(rowOfGrun(Alpha), 1);
    QCOMPARE(rowOfGrun(epsilon), 4);
    // The connection is named by the file's absolute path, and false fetches it without opening
    // it. SQLite functions belong to one handle, so closing it drops the folding function, and the
    // next search must register it again.
    QSqlDatabase::database(QFileInfo(path).absoluteFilePath(), false).close();
    QCOMPARE(rowOfGrun(epsilon), 4);
}

void TestPhraseSearch::suggestions_data()
{
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("expected");

    // Empty, blank and NULL names are left out; names differing only in case both stay.
    QTest::newRow("cards, chips and codes")
        << Alpha << 0
        << QStringList { "AB-01", "Ash", "Coral", "d-01", "d-02", "d-03", "Dune", "Grün", "GRÜN",
               "O'Brien Red", "Straße", "x-02", "x-03" };
    QTest::newRow("codes only") << Gamma << 0 << QStringList { "AB-01", "x-02", "x-03" };
    QTest::newRow("no cards") << Delta << 0 << QStringList { "d-01", "d-02", "d-03" };
    QTest::newRow("failing statement") << Broken << -1 << QStringList {};
    QTest::newRow("not installed") << Missing << -4 << QStringList {};
}

void TestPhraseSearch::suggestions()
{
    QFETCH(QUuid, collection);
    QFETCH(int, result);
    QFETCH(QStringList, expected);

    install();
    DBManager::selectedCollectionChanged(collection);
    // The old entry must be gone afterwards, also in the rows that expect a failure and an empty
    // list.
    QStringList actual { QStringLiteral("left over") };
    QCOMPARE(DBManager::GetAvailableSearchSuggestions(collection, actual), result);
    // Neighbours may compare equal, as Grün and GRÜN do when case is ignored.
    for (int i = 1; i < actual.size(); ++i)
        QVERIFY2(QString::compare(actual.at(i - 1), actual.at(i), Qt::CaseInsensitive) <= 0,
            qPrintable(actual.join(QLatin1Char('|'))));
    // Words that differ only in case have no fixed order between them, so both lists are sorted by
    // the same case-sensitive rule before they are compared.
    QStringList sortedActual = actual;
    sortedActual.sort();
    QStringList sortedExpected = expected;
    sortedExpected.sort();
    QCOMPARE(sortedActual, sortedExpected);
    // Asked again (the kept answer), in the same order; the quick test agrees.
    QStringList again;
    QCOMPARE(DBManager::GetAvailableSearchSuggestions(collection, again), result);
    QCOMPARE(again, actual);
    QCOMPARE(DBManager::HasSearchSuggestions(collection), !expected.isEmpty());

    // Read on a thread of its own, through a connection of its own: the same words in the same order.
    DBManager::SuggestionsQuery query;
    if (DBManager::GetSearchSuggestionsQuery(collection, query) != 0) {
        QCOMPARE(result, DBManager::GetSearchSuggestionsQuery(collection, query)); // no collection to read
        return;
    }
    // Only the read happens on the other thread; the query was prepared on this one. A Qt SQL
    // connection may be used only by the thread that created it, which is why the reader needs its
    // own. The starting result of 1 is one that no row expects.
    QStringList offThread { QStringLiteral("left over") };
    int offThreadResult = 1;
    std::unique_ptr<QThread> reader(
        QThread::create([&] { offThreadResult = DBManager::ReadSearchSuggestions(query, offThread); }));
    reader->start();
    // The thread writes to local variables through references, so they may be looked at only once
    // it has finished.
    QVERIFY(reader->wait(10000));
    QCOMPARE(offThreadResult, result);
    QCOMPARE(offThread, actual);
    // The reader must remove its connection when done; one left behind would still be listed under
    // its name.
    QCOMPARE(QSqlDatabase::connectionNames().filter(QStringLiteral("suggestions")), QStringList());
}

void TestPhraseSearch::capsureEntries_data()
{
    QTest::addColumn<QUuid>("current");
    QTest::addColumn<QString>("colorName");
    QTest::addColumn<Found>("expected");

    // The ash card belongs to Alpha (priority 2) and Gamma (NULL priority, last); the
    // dune card to Alpha and Delta, which has no priority and so is not offered.
    QTest::newRow("name in two collections, any case")
        << Alpha << "grün"
        << Found { { GrunChip, AlphaId }, { UpperGrunChip, AlphaId }, { GrunChip, GammaId } };
    // The dune card is also mapped to Delta, yet only the pair with Alpha is expected.
    QTest::newRow("folded in full, collection without priority left out")
        << Alpha << "STRASSE" << Found { { StrasseChip, AlphaId } };
    QTest::newRow("apostrophe") << Alpha << "O'BRIEN RED"
                                << Found { { ObrienChip, AlphaId }, { ObrienChip, GammaId } };
    QTest::newRow("code") << Alpha << "Ab-01" << Found { { GrunChip, AlphaId }, { GrunChip, GammaId } };
    QTest::newRow("other collection") << Beta << "BETA ONLY" << Found { { BetaChip, BetaId } };
    QTest::newRow("no match") << Alpha << "Grey" << Found {};
    QTest::newRow("empty name") << Alpha << "" << Found {};
    // The chip is on a card of Gamma, but the current collection decides the slots, and Gamma has
    // no chip order.
    QTest::newRow("no chip order: names not searched") << Gamma << "grün" << Found {};
}

void TestPhraseSearch::capsureEntries()
{
    QFETCH(QUuid, current);
    QFETCH(QString, colorName);
    QFETCH(Found, expected);

    install();
    DBManager::selectedCollectionChanged(current);
    // Starts with one entry that the search must discard, or the "no match" row would fail.
    QVector<Quarel::DB::ColorEntry> entries(1);
    QCOMPARE(DBManager::SearchForCapsureColorEntries(colorName, entries), 0);
    // Priority order; rows of one priority come in the database's order.
    const QList<qint64> byPriority { BetaId, AlphaId, GammaId };
    Found actual;
    for (const Quarel::DB::ColorEntry& entry : entries) {
        if (!actual.isEmpty())
            QVERIFY(byPriority.indexOf(actual.last().second) <= byPriority.indexOf(entry.collectionId));
        actual.append({ entry.id, entry.collectionId });
    }
    // The order is already checked, so sorting removes what the database leaves open. For "grün"
    // both sides become {101, 1}, {101, 3}, {301, 1}.
    std::sort(actual.begin(), actual.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(actual, expected);

    // The same in a search of several names, beside an empty one (the exchange file's Name=""),
    // which matches nothing: not the chips with an empty name slot or code.
    QVector<DBManager::CapsureMatch> matches;
    QCOMPARE(
        DBManager::SearchForCapsureColorEntries(QStringList { QStringLiteral(""), colorName }, matches), 0);
    Found listed;
    for (const DBManager::CapsureMatch& match : qAsConst(matches))
        listed.append({ match.entry.id, match.entry.collectionId });
    std::sort(listed.begin(), listed.end());
    QCOMPARE(listed, expected);
}

void TestPhraseSearch::capsurableCollectionsInOrder()
{
    install();
    // The 42 must be replaced, not added to.
    QVector<long long> ids { 42 };
    QCOMPARE(DBManager::GetCapsurableCollectionIdsInOrder(ids), 0);
    QCOMPARE(ids, (QVector<long long> { BetaId, AlphaId, GammaId }));
}

void TestPhraseSearch::capsureSearchWithoutDeviceView()
{
    // Once another test has set the lookup folder, this process already works with the full
    // installation, whose device view exists.
    if (!DBManager::s_preferredLookupFolder.isEmpty())
        QSKIP("needs its own process");
    {
        CollectionBuilder builder(m_folder.databasePath(QStringLiteral("noview.db")));
        builder.addSystemWideCollection();
        builder.addCollection(AlphaId, Alpha, QStringLiteral("Alpha"), 1);
        builder.enableCollection(AlphaId);
        // Without this view both device calls below must return -1 and empty the lists they were
        // given, instead of leaving the old contents.
        builder.exec(QStringLiteral("DROP VIEW CAPSURE_COLLECTION_IDS_BY_PRIORITY"));
        QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
    }
    m_lookup.set(m_folder.root());
    QVector<long long> ids { 42 };
    QCOMPARE(DBManager::GetCapsurableCollectionIdsInOrder(ids), -1);
    QVERIFY(ids.isEmpty());
    QVector<Quarel::DB::ColorEntry> entries(1);
    QCOMPARE(DBManager::SearchForCapsureColorEntries(QStringLiteral("Grün"), entries), -1);
    QVERIFY(entries.isEmpty());
}

// Runs on QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestPhraseSearch)
#include "tst_phrasesearch.moc"
