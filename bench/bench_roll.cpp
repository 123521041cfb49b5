// Time of one roll on the picker: from the roller's roll signal (through the main widget's
// roll slot) to the repainted card roller, on a collection of 30,000 chips built in a
// temporary folder, under the offscreen platform. Prints the median and the 90th
// percentile, then the same figures for the roll's two parts apart (storing the page
// index, the roller's repaint); exits with 1 when the roll's median is 2 ms or more.

#include "bench/BenchStartUp.h"
#include "config/Settings.h"
#include "extension/Global.h"
#include "picker/CardRollerWidget.h"
#include "picker/MainWidget.h"

#include "collectionbuilder/CollectionBuilder.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace Quarel;
using Quarel::Tools::CollectionBuilder;

namespace {

constexpr int CardCount = 5000;
constexpr int ChipsPerCard = 6;
constexpr int SegmentCount = 24;
constexpr int MoodCount = 5; // 0 (none) to 4: every card passes the default filter
constexpr int Rolls = 1001;
constexpr int WarmUpRolls = 20;
constexpr double BudgetMs = 2.0;
constexpr int SettleTimeoutMs = 5000;
constexpr qint64 CollectionId = 1;
const QUuid Collection(QStringLiteral("{7d000000-0000-0000-0000-00000000007d}"));

using Clock = std::chrono::steady_clock;

bool buildCollection(const QString& path)
{
    CollectionBuilder builder(path);
    builder.begin();
    builder.addSystemWideCollection();
    builder.addTheme(0, QStringLiteral("list.of.preferred.font.faces"), QByteArray("DejaVu Sans,10"));
    builder.addCollection(CollectionId, Collection, QStringLiteral("Large"), 1);
    builder.enableCollection(CollectionId);
    builder.addSetting(CollectionId, QStringLiteral("card.type"), QStringLiteral("normal"));
    builder.addSetting(CollectionId, QStringLiteral("page.name.display.order"), 0);
    qint64 rowId = 1;
    for (int card = 1; card <= CardCount; ++card) {
        CollectionBuilder::Page page;
        page.id = card;
        page.pageIndex = card;
        page.segment = 1 + (card - 1) * SegmentCount / CardCount;
        page.mood = card % MoodCount;
        page.names = QStringList { QStringLiteral("Card %1").arg(card) };
        builder.addPage(page);
        builder.mapPage(CollectionId, page.id);
        for (int chip = 1; chip <= ChipsPerCard; ++chip) {
            const QColor colour = QColor::fromHsv(card * 360 / CardCount, 200, 255 - chip * 30);
            CollectionBuilder::Row row;
            row.id = rowId++;
            row.pageId = page.id;
            row.rowIndex = chip;
            row.code = QStringLiteral("RL %1-%2").arg(card).arg(chip);
            row.segment = page.segment;
            row.red = colour.red();
            row.green = colour.green();
            row.blue = colour.blue();
            builder.addRow(row);
        }
    }
    builder.commit();
    if (!builder.isOk())
        std::fprintf(stderr, "%s\n", qPrintable(builder.lastError()));
    return builder.isOk();
}

// Counts the roller's paints.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Runs the event loop until the roller has painted once more than `before`.
bool waitForPaint(const PaintCounter& counter, int before)
{
    QElapsedTimer timer;
    timer.start();
    while (counter.paints == before) {
        if (timer.elapsed() > SettleTimeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values.at(static_cast<size_t>(fraction * double(values.size() - 1)));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir data;
    QTemporaryDir settings;
    if (!startOnGeneratedCollection(data, settings, QStringLiteral("large.db"), buildCollection))
        return 2;

    MainWidget picker(Global::g_mainWidget, nullptr);
    picker.show();
    auto* roller = picker.findChild<CardRollerWidget*>();
    PaintCounter counter;
    roller->installEventFilter(&counter);
    waitForPaint(counter, 0);

    std::vector<double> times;
    times.reserve(Rolls);
    for (int roll = 0; roll < WarmUpRolls + Rolls; ++roll) {
        const int before = counter.paints;
        const auto start = Clock::now();
        emit roller->roll(Forward);
        if (!waitForPaint(counter, before)) {
            std::fprintf(stderr, "the roller did not repaint\n");
            return 2;
        }
        const std::chrono::duration<double, std::milli> elapsed = Clock::now() - start;
        if (roll >= WarmUpRolls)
            times.push_back(elapsed.count());
    }
    const double median = percentile(times, 0.5);
    std::printf("Roll to repainted roller, %d chips (%d cards of %d), %d rolls, build %s:\n",
        CardCount * ChipsPerCard, CardCount, ChipsPerCard, Rolls, BENCH_BUILD_TYPE);
    std::printf("  median %.3f ms, 90th percentile %.3f ms (budget %.1f ms)\n", median,
        percentile(times, 0.9), BudgetMs);
    std::printf("  stored card after the rolls: %d\n", Settings::pageIndex(Collection));

    // The two parts of a roll apart: storing the next card's page index (the settings file is
    // written and synced), and the roller's own repaint for it.
    std::vector<double> stores;
    std::vector<double> repaints;
    for (int roll = 0; roll < WarmUpRolls + Rolls; ++roll) {
        const int next = roller->colorPage(CardRollerWidget::ColorPagePosNext).pageIndex;
        const auto start = Clock::now();
        Settings::setPageIndex(Collection, next);
        const auto stored = Clock::now();
        roller->repaint();
        const auto repainted = Clock::now();
        if (roll < WarmUpRolls)
            continue;
        stores.push_back(std::chrono::duration<double, std::milli>(stored - start).count());
        repaints.push_back(std::chrono::duration<double, std::milli>(repainted - stored).count());
    }
    std::printf("  of which storing the page index: median %.3f ms, 90th percentile %.3f ms\n",
        percentile(stores, 0.5), percentile(stores, 0.9));
    std::printf("  of which the roller's repaint: median %.3f ms, 90th percentile %.3f ms\n",
        percentile(repaints, 0.5), percentile(repaints, 0.9));
    return median < BudgetMs ? 0 : 1;
}
