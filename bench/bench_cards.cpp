// Card navigation, card loading and chip lookup timings on collections of 30,000 and
// 200,000 chips built in a temporary folder. Card loads and the colour-match table are
// printed beside the raw SQLite statements they run (prepared once on a connection of
// their own, every column read), the kept answers beside their first reading. Prints
// figures and the query plans of the searches; it checks nothing.

#include "colour/ColorMatchEntry.h"
#include "database/ColorEntry.h"
#include "database/ColorPage.h"
#include "database/DBManager.h"

#include "collectionbuilder/CollectionBuilder.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

using namespace Quarel;
using Quarel::Tools::CollectionBuilder;

namespace {

// Builds both test collections first, then measures them one after the other through DBManager.
// For each scale, main sets CardCount and Collection, which the build and the benchmark functions
// read instead of taking parameters; the chips remembered from the build supply lookups that have
// an answer. Timed calls go through medianMicroseconds, or a loop in benchCards that alternates
// with RawCardLoad, which runs the reference statements on a connection of its own. Random choices
// come from one seeded engine, so the order of the draws is part of what a run measures.
constexpr int ChipsPerCard = 6;
// The cards of the collection under test, and the collection.
int CardCount = 5000;
// Changed together with CardCount: main sets the pair once to build a scale and again to measure
// it.
QUuid Collection;
constexpr int SegmentCount = 24;
constexpr int MoodCount = 7; // 0 (none) to 6
constexpr int ExteriorEvery = 3;
// Odd, so the median is a measured middle value: index 1000 of 2001, with 1000 values on either
// side.
constexpr int Calls = 2001;
constexpr int MatchCalls = 51;
constexpr int TableReads = 11;
// Fixed, so that runs of the same program build the same chips and ask the same questions.
constexpr unsigned RandomSeed = 20240607;
constexpr qint64 CollectionId = 1;
// Cards and identity of each scale: 5,000 x 6 = 30,000 chips and 33,334 x 6 = 200,004. The
// identities must differ, as both files lie in the same folder and DBManager is asked by identity.
const QList<QPair<int, QUuid>> Scales { { 5000,
                                            QUuid(QStringLiteral("{6c000000-0000-0000-0000-00000000006c}")) },
    { 33334, QUuid(QStringLiteral("{6d000000-0000-0000-0000-00000000006d}")) } };

using Clock = std::chrono::steady_clock;

// The part of a built chip that the lookups ask for later, kept so that they search for ids,
// colours and codes that exist.
struct Chip
{
    qint64 id;
    QColor color;
    QString code;
};

// Shared by the build and the benchmarks: a draw added or removed anywhere shifts all later ones,
// and with them the cards and chips asked for.
std::mt19937 g_engine(RandomSeed);

// Both ends are included; `low` must not be above `high`.
int randomInt(int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(g_engine);
}

// Card 7, row 3 gives "VO 0007-3". Four digits are a minimum, so card 12345 gives "VO 12345-3".
// The code depends on card and row alone, so the two collections share codes.
QString chipCode(int card, int row)
{
    return QStringLiteral("VO %1-%2").arg(card, 4, 10, QLatin1Char('0')).arg(row);
}

// Cards in page-index order, moods at random; segments rise with the page index as on a real fan deck.
std::vector<Chip> buildCollection(const QString& path)
{
    std::vector<Chip> chips;
    chips.reserve(CardCount * ChipsPerCard);
    CollectionBuilder builder(path);
    builder.begin();
    builder.addSystemWideCollection();
    builder.addCollection(CollectionId, Collection, QStringLiteral("Large %1").arg(CardCount), 1);
    builder.enableCollection(CollectionId);
    qint64 rowId = 1;
    for (int card = 1; card <= CardCount; ++card) {
        CollectionBuilder::Page page;
        page.id = card;
        page.pageIndex = card;
        // Integer division spreads the cards evenly over segments 1 to 24. With 5,000 cards, card
        // 209 gives 1 + 4992 / 5000 = 1, card 210 gives 1 + 5016 / 5000 = 2, and card 5000 gives 1
        // + 119976 / 5000 = 24.
        page.segment = 1 + (card - 1) * SegmentCount / CardCount;
        page.mood = randomInt(0, MoodCount - 1);
        // No rich exterior card: rolling under that filter walks every card twice.
        page.exterior = page.mood != MoodRich && randomInt(1, ExteriorEvery) == 1;
        page.names = QStringList { QStringLiteral("Card %1").arg(card) };
        builder.addPage(page);
        builder.mapPage(CollectionId, card);
        for (int row = 1; row <= ChipsPerCard; ++row) {
            CollectionBuilder::Row chip;
            // Runs on across the cards: row r of card c has id (c - 1) * 6 + r, which is one more
            // than the chip's position in `chips`.
            chip.id = rowId++;
            chip.pageId = card;
            chip.rowIndex = row;
            chip.code = chipCode(card, row);
            chip.segment = page.segment;
            chip.red = randomInt(0, 255);
            chip.green = randomInt(0, 255);
            chip.blue = randomInt(0, 255);
            // Drawn separately, not converted from the RGB values above, so the two do not
            // describe the same colour.
            chip.L = randomInt(0, 100);
            chip.A = randomInt(-100, 100);
            chip.B = randomInt(-100, 100);
            chip.mood = page.mood;
            chip.names = QStringList { QStringLiteral("Colour %1").arg(chip.id) };
            builder.addRow(chip);
            chips.push_back(Chip { chip.id, QColor(chip.red, chip.green, chip.blue), chip.code });
        }
    }
    builder.commit();
    if (!builder.isOk())
        std::fprintf(stderr, "building failed: %s\n", qPrintable(builder.lastError()));
    return chips;
}

// Takes a copy, so the caller's values keep their order. Needs at least one value; for an even
// count it gives the upper of the two middle ones, index 100 of 200.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Median microseconds of `calls` calls of `call(i)`; counts the calls that did not answer 0.
double medianMicroseconds(int calls, const std::function<int(int)>& call, int& failures)
{
    std::vector<double> times;
    times.reserve(calls);
    // Starts again on each use, so a caller that passes the same variable twice keeps only the
    // last count.
    failures = 0;
    for (int i = 0; i < calls; ++i) {
        const Clock::time_point start = Clock::now();
        const int result = call(i);
        // The clock is read before push_back runs, so storing the figure is not part of it.
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        failures += result == DBManager::Success ? 0 : 1;
    }
    return median(times);
}

// Hands the running number to `call`, which lets a benchmark cycle through its filters. Misses are
// only counted and printed; they do not stop the run.
void report(const char* what, int calls, const std::function<int(int)>& call)
{
    int failures = 0;
    const double us = medianMicroseconds(calls, call, failures);
    std::printf("  %-44s %9.1f us/call   (%d calls, %d not found)\n", what, us, calls, failures);
}

// SQLite only describes how it would run the statement and does not run it. The text must have its
// placeholders filled in first, as it is put behind the EXPLAIN words unchanged.
void printPlan(const char* what, const QString& statement)
{
    QSqlDatabase database;
    DBManager::GetCollectionDatabase(Collection, database);
    QSqlQuery query(database);
    std::printf("  %s\n", what);
    if (!query.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + statement)) {
        std::printf("    (plan not available)\n");
        return;
    }
    // Column 3 of a query plan row is the readable detail; the ones before it are numbers that
    // link the steps.
    while (query.next())
        std::printf("    %s\n", qPrintable(query.value(3).toString()));
}

void printPlans()
{
    std::printf("Query plans\n");
    const QString roll = DBManager::BuildFindCardByIndexQuery(
        Collection, QStringLiteral("P.*"), DirectionForward, MoodAll, false);
    // The builder leaves two places open: the comparison, then the page index. With 5,000 cards
    // this explains the step to a page index above 2500.
    printPlan("roll forward, all moods", roll.arg(QStringLiteral(">")).arg(CardCount / 2));
    const QString segment = DBManager::BuildFindFirstCardInSegmentQuery(
        Collection, QStringLiteral("P.PAGE_INDEX"), MoodFresh, true);
    printPlan(
        "first card in segment, fresh exterior", segment.arg(QStringLiteral(">=")).arg(SegmentCount / 2));
}

// The calls cycle through every mood filter value.
Mood moodFor(int call)
{
    static const Mood moods[]
        = { MoodAll, MoodFresh, MoodWarm, MoodCalm, MoodRich, MoodOffWhite, MoodNeutral };
    // The divisor must match the length of the list. Seven is odd, so within 14 calls every filter
    // comes up on an even and on an odd call, which is what gives exteriorFor both of its answers
    // for the filters other than MoodRich.
    return moods[call % 7];
}

// Every second call with the exterior flag, except under the one filter that admits no card.
bool exteriorFor(int call)
{
    return call % 2 == 0 && moodFor(call) != MoodRich;
}

void benchNavigation()
{
    std::printf("Card navigation\n");
    DB::ColorPage card;
    int pageIndex = 0;
    report("FindNextCardByIndex forward, card", Calls, [&](int i) {
        // Page indexes start at 1, so 0 stands before the first card, while CardCount is the last
        // card and leaves nothing further forward.
        return DBManager::FindNextCardByIndex(
            Collection, randomInt(0, CardCount), DirectionForward, moodFor(i), exteriorFor(i), card);
    });
    report("FindNextCardByIndex forward, index", Calls, [&](int i) {
        return DBManager::FindNextCardByIndex(
            Collection, randomInt(0, CardCount), DirectionForward, moodFor(i), exteriorFor(i), pageIndex);
    });
    report("FindNextCardByIndex backward, card", Calls, [&](int i) {
        return DBManager::FindNextCardByIndex(
            Collection, randomInt(0, CardCount), DirectionBackward, moodFor(i), exteriorFor(i), card);
    });
    // From the last card: the first try finds nothing, the wrap finds the card.
    report("FindNextCardByIndex forward, wrapping", Calls, [&](int i) {
        return DBManager::FindNextCardByIndex(
            Collection, CardCount, DirectionForward, moodFor(i), false, pageIndex);
    });
    // The build makes no rich exterior card, so here the "not found" count is expected to equal
    // the number of calls. A tenth of the calls is enough for a search that walks every card.
    report("FindNextCardByIndex, none qualifies (worst)", Calls / 10, [&](int) {
        return DBManager::FindNextCardByIndex(
            Collection, randomInt(0, CardCount), DirectionForward, MoodRich, true, pageIndex);
    });
    report("FindFirstCardInSegment, index", Calls, [&](int i) {
        return DBManager::FindFirstCardInSegment(
            Collection, randomInt(1, SegmentCount), moodFor(i), exteriorFor(i), pageIndex);
    });
    report("FindFirstCardInSegment, card", Calls, [&](int i) {
        return DBManager::FindFirstCardInSegment(
            Collection, randomInt(1, SegmentCount), moodFor(i), exteriorFor(i), card);
    });
    int segment = 0;
    report("FindFirstCardInSegmentAndCorrectSegment...", Calls, [&](int i) {
        return DBManager::FindFirstCardInSegmentAndCorrectSegmentIfNecessary(
            Collection, randomInt(1, SegmentCount), moodFor(i), exteriorFor(i), segment);
    });
    QVector<int> segments;
    report("GetValidSegments", Calls / 10,
        [&](int) { return DBManager::GetValidSegments(Collection, segments); });
    // The yes or no is turned into the 0 or 1 that the counter expects, so a "no" shows up under
    // "not found".
    report("hasPageWithExteriorMood", Calls / 10,
        [&](int i) { return DBManager::hasPageWithExteriorMood(Collection, moodFor(i)) ? 0 : 1; });
}

// The raw statements of a card load, prepared once on a connection of their own.
class RawCardLoad
{
public:
    // Prepares all three statements at once, so load() and table() only bind and step. Code that
    // times the construction as well also pays for opening and preparing.
    explicit RawCardLoad(const QString& path)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        // The unary plus keeps SQLite from using an index for the collection term, which steers it
        // to find the page by its index first instead of walking the collection's map entries.
        sqlite3_prepare_v2(m_db,
            "SELECT P.* FROM PAGE P JOIN COLLECTION_PAGE_MAP CMAP ON P.ID = CMAP.PAGE_ID "
            "WHERE +CMAP.COLLECTION_ID = ?1 AND P.PAGE_INDEX = ?2",
            -1, &m_card, nullptr);
        // ROW is an SQL keyword, hence the quotes. The collection id comes back as an extra column
        // of every chip row.
        sqlite3_prepare_v2(m_db, "SELECT R.*, ?1 AS COLLECTION_ID FROM \"ROW\" R WHERE R.PAGE_ID = ?2", -1,
            &m_chips, nullptr);
        sqlite3_prepare_v2(m_db,
            "SELECT R.ID, R.L, R.A, R.B FROM \"ROW\" R JOIN PAGE P ON R.PAGE_ID = P.ID "
            "JOIN COLLECTION_PAGE_MAP CMAP ON P.ID = CMAP.PAGE_ID WHERE CMAP.COLLECTION_ID = ?1",
            -1, &m_table, nullptr);
    }
    // The statements go first: sqlite3_close refuses to close a connection that still has
    // unfinalized ones.
    ~RawCardLoad()
    {
        sqlite3_finalize(m_card);
        sqlite3_finalize(m_chips);
        sqlite3_finalize(m_table);
        sqlite3_close(m_db);
    }

    // The card and its chips, every column read in its own type; 0 when the card was found.
    int load(int pageIndex)
    {
        sqlite3_bind_int64(m_card, 1, CollectionId);
        sqlite3_bind_int64(m_card, 2, pageIndex);
        int found = -1;
        if (sqlite3_step(m_card) == SQLITE_ROW) {
            found = 0;
            readRow(m_card);
            sqlite3_bind_int64(m_chips, 1, CollectionId);
            // Relies on ID being the first column of PAGE. It is read while the card statement
            // still stands on its row, so that statement is reset only after the chips.
            sqlite3_bind_int64(m_chips, 2, sqlite3_column_int64(m_card, 0));
            while (sqlite3_step(m_chips) == SQLITE_ROW)
                readRow(m_chips);
            sqlite3_reset(m_chips);
        }
        // Needed even when no card was found: SQLite rejects new bindings on a statement that has
        // been stepped and not reset, so the next load would fail.
        sqlite3_reset(m_card);
        return found;
    }

    // Row id and Lab colour of every chip of the collection.
    int table(std::vector<ColorMatchEntry>& entries)
    {
        // Keeps the storage, so repeated reads into the same vector grow it only the first time.
        entries.clear();
        sqlite3_bind_int64(m_table, 1, CollectionId);
        while (sqlite3_step(m_table) == SQLITE_ROW) {
            // Follows the column order of the statement: 0 is the row id, 1 to 3 are L, A and B.
            entries.push_back(
                ColorMatchEntry { ColorLAB { sqlite3_column_double(m_table, 1),
                                      sqlite3_column_double(m_table, 2), sqlite3_column_double(m_table, 3) },
                    sqlite3_column_int64(m_table, 0) });
        }
        sqlite3_reset(m_table);
        return 0;
    }

    qint64 checksum() const { return m_checksum; }

private:
    // Fetches every column and adds it to the checksum, so that the raw load also reads the values
    // and does not merely step over the rows.
    void readRow(sqlite3_stmt* statement)
    {
        const int columns = sqlite3_column_count(statement);
        for (int i = 0; i < columns; ++i) {
            // The type is asked for before the value is read, since reading in another type may
            // convert the column and leave its reported type undefined.
            switch (sqlite3_column_type(statement, i)) {
            case SQLITE_INTEGER:
                m_checksum += sqlite3_column_int64(statement, i);
                break;
            case SQLITE_FLOAT:
                m_checksum += qint64(sqlite3_column_double(statement, i));
                break;
            case SQLITE_TEXT:
                m_checksum += sqlite3_column_bytes16(statement, i);
                // Valid for an empty text too, which still has its terminating zero. The length
                // above is asked for in UTF-16 as well, so the text is converted at most once.
                m_checksum += *static_cast<const char16_t*>(sqlite3_column_text16(statement, i));
                break;
            default:
                break;
            }
        }
    }

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_card = nullptr;
    sqlite3_stmt* m_chips = nullptr;
    sqlite3_stmt* m_table = nullptr;
    qint64 m_checksum = 0;
};

void benchCards(const QString& path)
{
    std::printf("Card loading\n");
    DB::ColorPage card;
    int failures = 0;
    // Opened and prepared before the loop, so the reference figure holds only binding, stepping
    // and reading.
    RawCardLoad raw(path);
    // Alternating, so that both see the same machine.
    std::vector<double> ours;
    std::vector<double> reference;
    for (int i = 0; i < Calls; ++i) {
        // Drawn outside both timed spans and used for both sides, so each pair loads the same
        // card.
        const int pageIndex = randomInt(1, CardCount);
        Clock::time_point start = Clock::now();
        failures += DBManager::GetColorPageByIndex(Collection, pageIndex, card) == DBManager::Success ? 0 : 1;
        ours.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        start = Clock::now();
        failures += raw.load(pageIndex) == 0 ? 0 : 1;
        reference.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    // The ratio is that of the two medians, not the median of the single ratios. The misses of
    // both sides are added up in one count.
    std::printf("  %-44s %9.1f us/call   raw statements %.1f us: %.2f x   (%d calls, %d not found)\n",
        "GetColorPageByIndex (with chips)", median(ours), median(reference), median(ours) / median(reference),
        Calls, failures);
    report("GetColorPageById (without chips)", Calls,
        [&](int) { return DBManager::GetColorPageById(Collection, randomInt(1, CardCount), true, card); });
    report("GetColorPageById (with chips)", Calls,
        [&](int) { return DBManager::GetColorPageById(Collection, randomInt(1, CardCount), false, card); });
}

void benchChips(const std::vector<Chip>& chips, const QString& path)
{
    std::printf("Chip lookups\n");
    // Needs a collection with at least one chip, as the range would otherwise be 0 to -1. Returns
    // a reference, so no chip is copied inside the timed call.
    const auto anyChip = [&chips]() -> const Chip& { return chips[randomInt(0, int(chips.size()) - 1)]; };
    DB::ColorEntry entry;
    report("GetColorEntryById", Calls,
        [&](int) { return DBManager::GetColorEntryById(Collection, anyChip().id, entry); });
    report("GetColorEntryByPageAndRowIndex", Calls, [&](int) {
        return DBManager::GetColorEntryByPageAndRowIndex(
            Collection, randomInt(1, CardCount), randomInt(1, ChipsPerCard), entry);
    });
    report("GetColorEntryByColor (collection, +-2)", Calls,
        [&](int) { return DBManager::GetColorEntryByColor(Collection, anyChip().color, entry); });
    report("GetColorEntryByColor (enabled, exact)", Calls,
        [&](int) { return DBManager::GetColorEntryByColor(anyChip().color, entry); });
    // The codes were built with a capital "VO", so "vo 0012-3" has to find "VO 0012-3".
    report("GetColorEntryByColorCode (lower case)", Calls,
        [&](int) { return DBManager::GetColorEntryByColorCode(anyChip().code.toLower(), entry); });

    // First reads: ours on a reopened connection (nothing kept), the raw statement on a
    // connection opened for it.
    QVector<ColorMatchEntry> entries;
    // The connection is looked up by name, and the name is the absolute path of the collection
    // file; it must match the one DBManager uses, or the close below would not reach its
    // connection.
    const QString connection = QFileInfo(path).absoluteFilePath();
    int failures = 0;
    const double first = medianMicroseconds(
        TableReads,
        [&](int) {
            // The `false` fetches the connection without opening it. Closing it is part of the
            // timed call, as is the reopening that the read then needs.
            QSqlDatabase::database(connection, false).close();
            return DBManager::GetAllColorMatchEntryFor(Collection, entries);
        },
        failures);
    // Must follow the first reads: the last of them leaves the answer in place that these calls
    // then get.
    const double kept = medianMicroseconds(
        MatchCalls, [&](int) { return DBManager::GetAllColorMatchEntryFor(Collection, entries); }, failures);
    std::vector<ColorMatchEntry> rawEntries;
    const double reference = medianMicroseconds(
        TableReads,
        [&](int) {
            // Built inside the timed call, so opening, preparing and closing count here as
            // reopening does on the other side.
            RawCardLoad raw(path);
            return raw.table(rawEntries);
        },
        failures);
    // The medians are in microseconds, so 2500 prints as 2.50 ms.
    std::printf(
        "  %-44s %9.2f ms first read   raw statement %.2f ms: %.2f x; kept %.3f ms   (%lld entries)\n",
        "GetAllColorMatchEntryFor", first / 1000.0, reference / 1000.0, first / reference, kept / 1000.0,
        static_cast<long long>(entries.size()));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    // The folder must exist before the first collection file is written into it.
    QDir(folder.path()).mkpath(QStringLiteral("Contents/Resources"));
    std::vector<std::vector<Chip>> chipsOf;
    QStringList paths;
    // Both files are built before DBManager is first asked, so each scale is measured with the
    // other collection present in the folder.
    for (const auto& [cards, uuid] : Scales) {
        CardCount = cards;
        Collection = uuid;
        paths << folder.filePath(QStringLiteral("Contents/Resources/large%1.db").arg(cards));
        const Clock::time_point start = Clock::now();
        chipsOf.push_back(buildCollection(paths.last()));
        std::printf("%d chips built in %.0f ms\n", cards * ChipsPerCard,
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    // Set before the first question to DBManager, so that it looks in the temporary folder.
    DBManager::s_preferredLookupFolder = folder.path();
    for (int scale = 0; scale < Scales.size(); ++scale) {
        CardCount = Scales.at(scale).first;
        Collection = Scales.at(scale).second;
        std::printf("\nbench_cards (%s build): %d cards, %d chips, %d segments\n", BENCH_BUILD_TYPE,
            CardCount, CardCount * ChipsPerCard, SegmentCount);
        // The check for installed collections runs first, and loading is tried only when it
        // succeeds. Either failure ends the program with 1, without measuring the remaining
        // scales.
        if (DBManager::HasInstalledCollections() != DBManager::CollectionsInstalled
            || DBManager::EnsureCollectionLoaded(Collection) != DBManager::Success) {
            std::fprintf(stderr, "the collection is not installed\n");
            return 1;
        }
        printPlans();
        benchNavigation();
        benchCards(paths.at(scale));
        benchChips(chipsOf.at(scale), paths.at(scale));
    }
    return 0;
}
