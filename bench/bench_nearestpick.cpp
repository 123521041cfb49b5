// The nearest-colour pick on a collection of 30,000 chips built in a temporary folder, under the
// offscreen platform: the colour-match table's first load from the database plus the nearest six
// (the database keeps a table once read, so each first load is of another collection sharing the
// same cards), the kept table plus the nearest six, MatchColor alone on the loaded table, and the
// whole pick of a chip's own colour through the main widget with its lookup and a settings write
// beside it. Medians; prints figures and checks nothing.

#include "bench/BenchStartUp.h"
#include "colour/ColorManager.h"
#include "config/Settings.h"
#include "database/ColorEntry.h"
#include "database/DBManager.h"
#include "extension/Global.h"
#include "picker/MainWidget.h"

#include "collectionbuilder/CollectionBuilder.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QSettings>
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
constexpr int Calls = 101;
constexpr int NearestCount = 6;
constexpr unsigned RandomSeed = 20050101;
// Collections that map the same cards, each read once for a first load.
constexpr int CollectionCount = 21;
const QUuid Collection = QUuid(QStringLiteral("{7d000000-0000-0000-0000-000000000001}"));

QUuid collectionUuid(int id)
{
    return QUuid(QStringLiteral("{7d000000-0000-0000-0000-%1}").arg(id, 12, 10, QLatin1Char('0')));
}

using Clock = std::chrono::steady_clock;

QColor chipColour(int card, int chip)
{
    // Hues 0..359 over the cards 1..CardCount: every chip a valid colour.
    return QColor::fromHsv((card - 1) * 360 / CardCount, 60 + (card * 7) % 196, 255 - chip * 30);
}

bool buildCollection(const QString& path)
{
    CollectionBuilder builder(path);
    builder.begin();
    builder.addSystemWideCollection();
    builder.addTheme(0, QStringLiteral("list.of.preferred.font.faces"), QByteArray("DejaVu Sans,10"));
    for (int id = 1; id <= CollectionCount; ++id) {
        builder.addCollection(id, collectionUuid(id), QStringLiteral("Large %1").arg(id), id);
        builder.enableCollection(id);
        builder.addSetting(id, QStringLiteral("card.type"), QStringLiteral("normal"));
    }
    qint64 rowId = 1;
    for (int card = 1; card <= CardCount; ++card) {
        CollectionBuilder::Page page;
        page.id = card;
        page.pageIndex = card;
        builder.addPage(page);
        for (int id = 1; id <= CollectionCount; ++id)
            builder.mapPage(id, page.id);
        for (int chip = 1; chip <= ChipsPerCard; ++chip) {
            const QColor colour = chipColour(card, chip);
            const ColorLAB lab = ColorManager::fromRgb(colour);
            CollectionBuilder::Row row;
            row.id = rowId++;
            row.pageId = page.id;
            row.rowIndex = chip;
            row.code = QStringLiteral("NP %1-%2").arg(card).arg(chip);
            row.red = colour.red();
            row.green = colour.green();
            row.blue = colour.blue();
            row.L = lab.L;
            row.A = lab.a;
            row.B = lab.b;
            builder.addRow(row);
        }
    }
    builder.commit();
    if (!builder.isOk())
        std::fprintf(stderr, "%s\n", qPrintable(builder.lastError()));
    return builder.isOk();
}

// Median milliseconds of `calls` runs of the step, each given the call's number.
double medianMs(const std::function<void(int)>& step, int calls = Calls)
{
    std::vector<double> times;
    for (int call = 0; call < calls; ++call) {
        const auto start = Clock::now();
        step(call);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// Debug lines of the timed calls (each pick names the colour it looks for): counted, not printed.
int g_debugLines = 0;

void countDebugLines(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg) {
        ++g_debugLines;
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(countDebugLines);
    QApplication app(argc, argv);
    QTemporaryDir data;
    QTemporaryDir settings;
    if (!startOnGeneratedCollection(data, settings, QStringLiteral("large.db"), buildCollection))
        return 2;
    MainWidget picker(Global::g_mainWidget, nullptr);

    std::mt19937 engine(RandomSeed);
    std::uniform_int_distribution<int> channel(0, 255);
    std::vector<ColorLAB> queries;
    for (int call = 0; call < Calls; ++call)
        queries.push_back(ColorManager::fromRgb(QColor(channel(engine), channel(engine), channel(engine))));

    QVector<ColorMatchEntry> table;
    ColorMatchResult nearest;
    // The main widget has not read a table yet: collection 1's first load is the first call's.
    const double firstLoadAndMatch = medianMs(
        [&](int call) {
            DBManager::GetAllColorMatchEntryFor(collectionUuid(call + 1), table);
            ColorManager::MatchColor(queries.at(call), table, nearest, NearestCount);
        },
        CollectionCount);
    const int loaded = table.size();
    const double keptAndMatch = medianMs([&](int call) {
        DBManager::GetAllColorMatchEntryFor(Collection, table);
        ColorManager::MatchColor(queries.at(call), table, nearest, NearestCount);
    });
    const double matchOnly = medianMs(
        [&](int call) { ColorManager::MatchColor(queries.at(call), table, nearest, NearestCount); });
    // A chip's own colour: the within-2 lookup finds it, then its card, then the move.
    std::uniform_int_distribution<int> cards(1, CardCount);
    std::uniform_int_distribution<int> chips(1, ChipsPerCard);
    const double wholePick
        = medianMs([&](int) { picker.pickNearestColor(chipColour(cards(engine), chips(engine))); });

    // The pick's parts beside the table: the within-2 lookup, and one write of the settings store
    // (a move writes the page and the row, each through its own settings object).
    const double lookup = medianMs([&](int) {
        DB::ColorEntry entry;
        DBManager::GetColorEntryByColor(Collection, chipColour(cards(engine), chips(engine)), entry);
    });
    const double settingsWrite = medianMs([&](int call) { Settings::setRowIndex(Collection, call % 2 + 1); });

    std::printf("Nearest-colour pick, %d chips (%d cards of %d), median of %d calls, build %s:\n", loaded,
        CardCount, ChipsPerCard, Calls, BENCH_BUILD_TYPE);
    std::printf("  first table load + nearest %d (%d loads)  %8.3f ms\n", NearestCount, CollectionCount,
        firstLoadAndMatch);
    std::printf("  kept table + nearest %d                   %8.3f ms\n", NearestCount, keptAndMatch);
    std::printf("  ColorManager::MatchColor alone          %8.3f ms\n", matchOnly);
    std::printf("  pickNearestColor of a chip's colour     %8.3f ms\n", wholePick);
    std::printf("    of which the within-2 lookup          %8.3f ms\n", lookup);
    std::printf("    and one settings write (of two)       %8.3f ms\n", settingsWrite);
    std::printf("  stored card after the picks: %d\n", Settings::pageIndex(Collection));
    std::printf("  debug lines of the picks, not printed: %d\n", g_debugLines);
    return 0;
}
