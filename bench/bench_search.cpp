// The search line as the user feels it: the longest time the window does not answer (the
// longest gap between two ticks of a 1 ms timer) from the first click into the search line,
// made 0.1 s after the picker has been shown and exposed (its words may still be on their way),
// until two seconds later, with a letter typed
// after the click; on the demo collection grown to 30,000 chips whose chip names are the
// words (about 30,000 names), beside the same on the demo collection as built (its floor).
// Each series runs in a fresh process on a private Xvfb (the offscreen platform when there is
// none). It checks nothing; CTest does not run it.

#include "bench/BenchDemoData.h"
#include "bench/BenchDisplay.h"
#include "bench/BenchFlush.h"
#include "extension/Global.h"
#include "picker/MainWidget.h"
#include "picker/SearchWidget.h"

#include <QApplication>
#include <QCompleter>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace Quarel;

namespace {

constexpr int GrownChips = 30000;
constexpr int WatchMs = 2000;
constexpr int TickMs = 1;
constexpr int SettleMs = 100;
constexpr double GoalMs = 50.0;
const char* const ChildOption = "--child";

// Prints "longest-stall-ms words": the longest gap between timer ticks from the first click
// on, and how many words the completer got.
int child(int argc, char** argv, const QString& dataRoot)
{
    QApplication app(argc, argv);
    if (Global::InitializePrerequisites(QString(), dataFolderBelow(dataRoot)) != 0)
        return 2;
    MainWidget picker(Global::g_mainWidget, nullptr);
    QLineEdit* line = picker.findChild<SearchWidget*>()->phraseEdit();
    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longest = 0;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - lastTick);
        lastTick = now;
    });
    // The first click into the line, then a letter.
    const auto clickAndType = [&] {
        clock.start();
        ticks.start(TickMs);
        const QPointF inside(line->width() / 2.0, line->height() / 2.0);
        const QPointF global = line->mapToGlobal(inside);
        QCoreApplication::postEvent(line,
            new QMouseEvent(
                QEvent::MouseButtonPress, inside, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(line,
            new QMouseEvent(
                QEvent::MouseButtonRelease, inside, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        QCoreApplication::postEvent(
            line, new QKeyEvent(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, QStringLiteral("c")));
        QCoreApplication::postEvent(
            line, new QKeyEvent(QEvent::KeyRelease, Qt::Key_C, Qt::NoModifier, QStringLiteral("c")));
    };
    picker.show();
    if (!waitForExposed(picker))
        return 2;
    // The window as the user first sees it: exposed, painted, its opening work done.
    QElapsedTimer settle;
    for (settle.start(); settle.elapsed() < SettleMs;)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, TickMs);
    clickAndType();
    while (clock.elapsed() < WatchMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, TickMs);
    const int words = line->completer() ? line->completer()->model()->rowCount() : 0;
    std::printf("%.3f %d\n", double(longest) / 1e6, words);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && qstrcmp(argv[1], ChildOption) == 0)
        return child(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    const BenchDisplay display;
    QTemporaryDir demo;
    QTemporaryDir grown;
    if (!copyDemoData(demo.path()) || !copyDemoData(grown.path())
        || !growDemoCollection(grown.path(), GrownChips, ChipNamesOnly)) {
        std::fprintf(stderr, "the data folders could not be prepared\n");
        return 2;
    }
    std::printf("Longest UI stall from the first click into the search line (%d ms watched), %s, build %s:\n",
        WatchMs, qPrintable(display.description()), BENCH_BUILD_TYPE);
    const QString child = QString::fromLatin1(ChildOption);
    const QList<double> floor = display.runChild({ child, demo.path() }, demo.path());
    const QList<double> large = display.runChild({ child, grown.path() }, grown.path());
    if (floor.size() < 2 || large.size() < 2) {
        std::fprintf(stderr, "a run failed\n");
        return 2;
    }
    std::printf(
        "  %-44s %8.1f ms   (%d words)\n", "floor: demo collection as built", floor.at(0), int(floor.at(1)));
    std::printf("  %-44s %8.1f ms   (%d words)   %.1f x the floor (goal: under %.0f ms)\n",
        "demo grown to 30,000 chips named", large.at(0), int(large.at(1)), large.at(0) / floor.at(0), GoalMs);
    return 0;
}
