// Card navigation, card loading and chip lookup timings on a large collection built in
// a temporary folder. Prints figures and the query plans of the searches; it checks
// nothing.

#include "database/ColorEntry.h"
#include "database/ColorPage.h"
#include "database/DBManager.h"
#include "palette/ColorMatchEntry.h"

#include "collectionbuilder/CollectionBuilder.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

using namespace Quarel;
using Quarel::Tools::CollectionBuilder;

namespace {

constexpr int CardCount = 5000;
constexpr int ChipsPerCard = 6;
constexpr int SegmentCount = 24;
constexpr int MoodCount = 7; // 0 (none) to 6
constexpr int ExteriorEvery = 3;
constexpr int Calls = 2001;
constexpr int MatchCalls = 51;
constexpr unsigned RandomSeed = 20240607;
constexpr qint64 CollectionId = 1;
const QUuid Collection(QStringLiteral("{6c000000-0000-0000-0000-00000000006c}"));

using Clock = std::chrono::steady_clock;

struct Chip
{
    qint64 id;
    QColor color;
    QString code;
};

std::mt19937 g_engine(RandomSeed);

int randomInt(int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(g_engine);
}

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
    builder.addCollection(CollectionId, Collection, QStringLiteral("Large"), 1);
    builder.enableCollection(CollectionId);
    qint64 rowId = 1;
    for (int card = 1; card <= CardCount; ++card) {
        CollectionBuilder::Page page;
        page.id = card;
        page.pageIndex = card;
        page.segment = 1 + (card - 1) * SegmentCount / CardCount;
        page.mood = randomInt(0, MoodCount - 1);
        // No rich exterior card: rolling under that filter walks every card twice.
        page.exterior = page.mood != MoodRich && randomInt(1, ExteriorEvery) == 1;
        page.names = QStringList { QStringLiteral("Card %1").arg(card) };
        builder.addPage(page);
        builder.mapPage(CollectionId, card);
        for (int row = 1; row <= ChipsPerCard; ++row) {
            CollectionBuilder::Row chip;
            chip.id = rowId++;
            chip.pageId = card;
            chip.rowIndex = row;
            chip.code = chipCode(card, row);
            chip.segment = page.segment;
            chip.red = randomInt(0, 255);
            chip.green = randomInt(0, 255);
            chip.blue = randomInt(0, 255);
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
    failures = 0;
    for (int i = 0; i < calls; ++i) {
        const Clock::time_point start = Clock::now();
        const int result = call(i);
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        failures += result == DBManager::Success ? 0 : 1;
    }
    return median(times);
}

void report(const char* what, int calls, const std::function<int(int)>& call)
{
    int failures = 0;
    const double us = medianMicroseconds(calls, call, failures);
    std::printf("  %-44s %9.1f us/call   (%d calls, %d not found)\n", what, us, calls, failures);
}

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
    while (query.next())
        std::printf("    %s\n", qPrintable(query.value(3).toString()));
}

void printPlans()
{
    std::printf("Query plans\n");
    const QString roll
        = DBManager::BuildFindCardByIndexQuery(Collection, QStringLiteral("P.*"), Forward, MoodAll, false);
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
        return DBManager::FindNextCardByIndex(
            Collection, randomInt(0, CardCount), Forward, moodFor(i), exteriorFor(i), card);
    });
    report("FindNextCardByIndex forward, index", Calls, [&](int i) {
        return DBManager::FindNextCardByIndex(
            Collection, randomInt(0, CardCount), Forward, moodFor(i), exteriorFor(i), pageIndex);
    });
    report("FindNextCardByIndex backward, card", Calls, [&](int i) {
        return DBManager::FindNextCardByIndex(
            Collection, randomInt(0, CardCount), Backward, moodFor(i), exteriorFor(i), card);
    });
    // From the last card: the first try finds nothing, the wrap finds the card.
    report("FindNextCardByIndex forward, wrapping", Calls, [&](int i) {
        return DBManager::FindNextCardByIndex(Collection, CardCount, Forward, moodFor(i), false, pageIndex);
    });
    report("FindNextCardByIndex, none qualifies (worst)", Calls / 10, [&](int) {
        return DBManager::FindNextCardByIndex(
            Collection, randomInt(0, CardCount), Forward, MoodRich, true, pageIndex);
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
    report("hasPageWithExteriorMood", Calls / 10,
        [&](int i) { return DBManager::hasPageWithExteriorMood(Collection, moodFor(i)) ? 0 : 1; });
}

void benchCards()
{
    std::printf("Card loading\n");
    DB::ColorPage card;
    report("GetColorPageByIndex (with chips)", Calls,
        [&](int) { return DBManager::GetColorPageByIndex(Collection, randomInt(1, CardCount), card); });
    report("GetColorPageById (without chips)", Calls,
        [&](int) { return DBManager::GetColorPageById(Collection, randomInt(1, CardCount), true, card); });
    report("GetColorPageById (with chips)", Calls,
        [&](int) { return DBManager::GetColorPageById(Collection, randomInt(1, CardCount), false, card); });
}

void benchChips(const std::vector<Chip>& chips)
{
    std::printf("Chip lookups\n");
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
    report("GetColorEntryByColorCode (lower case)", Calls,
        [&](int) { return DBManager::GetColorEntryByColorCode(anyChip().code.toLower(), entry); });

    QVector<ColorMatchEntry> entries;
    int failures = 0;
    const double us = medianMicroseconds(
        MatchCalls, [&](int) { return DBManager::GetAllColorMatchEntryFor(Collection, entries); }, failures);
    std::printf("  %-44s %9.2f ms/call   (%d calls, %lld entries)\n", "GetAllColorMatchEntryFor", us / 1000.0,
        MatchCalls, static_cast<long long>(entries.size()));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    std::printf("bench_cards (%s build): %d cards, %d chips, %d segments\n", BENCH_BUILD_TYPE, CardCount,
        CardCount * ChipsPerCard, SegmentCount);
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("Contents/Resources"));
    const Clock::time_point start = Clock::now();
    const std::vector<Chip> chips
        = buildCollection(folder.filePath(QStringLiteral("Contents/Resources/large.db")));
    std::printf(
        "  built in %.0f ms\n", std::chrono::duration<double, std::milli>(Clock::now() - start).count());

    DBManager::s_preferredLookupFolder = folder.path();
    if (DBManager::HasInstalledCollections() != DBManager::CollectionsInstalled
        || DBManager::EnsureCollectionLoaded(Collection) != DBManager::Success) {
        std::fprintf(stderr, "the collection is not installed\n");
        return 1;
    }
    printPlans();
    benchNavigation();
    benchCards();
    benchChips(chips);
    return 0;
}
