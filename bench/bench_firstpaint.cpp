// Start-up as the user sees it: from the start of a host process (ruby) to the picker painted
// on the screen, beside its floor, ruby with a minimal extension that creates a QApplication
// and shows an empty 800 x 600 window (MinimalWindow, built here). Both are timed the same
// way, by the FirstPaintProbe extension required first: from the moment the process was
// started to the first paint of an 800 x 600 widget, flushed and carried out by the X server.
// Each figure is the median of fresh processes (after one warm-up run that also writes the
// settings file, as a user's earlier session would have), on a private Xvfb (the offscreen
// platform when there is none), for the demo collections of the build and for copies of the
// demo grown to 30,000 and 200,000 chips with the collection builder. It checks nothing.

#include "bench/BenchDemoData.h"
#include "bench/BenchDisplay.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int Runs = 7;
constexpr int WarmUpRuns = 1;
constexpr int ChildTimeoutMs = 60000;
constexpr double GoalRatio = 1.3;

// What ruby runs: the probe first, then the extension and its call.
const QString MinimalScript
    = QStringLiteral("require 'FirstPaintProbe'; require 'MinimalWindow'; MinimalWindow.show");
const QString PickerScript = QStringLiteral("require 'FirstPaintProbe'; require 'Zuvosku'; abort 'the "
                                            "extension did not start' unless defined?(Zuvosku); "
                                            "Zuvosku.PickColor(-1)");

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// The median over fresh ruby processes running `script` with the data folder `dataRoot`; 0 when
// a run fails.
double medianOfRuns(const Quarel::BenchDisplay& display, const QString& script, const QString& dataRoot)
{
    const QString ruby = QStandardPaths::findExecutable(QStringLiteral("ruby"));
    QTemporaryDir config;
    QProcessEnvironment environment = display.environment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    if (!dataRoot.isEmpty())
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), dataRoot);
    const QStringList arguments { QStringLiteral("-I"), QStringLiteral(BENCH_EXTENSION_DIR),
        QStringLiteral("-I"), QStringLiteral(BENCH_MODULE_DIR), QStringLiteral("-e"), script };
    std::vector<double> times;
    for (int run = 0; run < WarmUpRuns + Runs; ++run) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const auto start = std::chrono::steady_clock::now().time_since_epoch();
        environment.insert(QStringLiteral("BENCH_START_NS"),
            QString::number(std::chrono::duration_cast<std::chrono::nanoseconds>(start).count()));
        child.setProcessEnvironment(environment);
        child.start(ruby, arguments);
        if (!child.waitForFinished(ChildTimeoutMs) || child.exitCode() != 0)
            return 0.0;
        bool ok = false;
        const double ms = QString::fromLatin1(child.readAllStandardOutput()).trimmed().toDouble(&ok);
        if (!ok)
            return 0.0;
        if (run >= WarmUpRuns)
            times.push_back(ms);
    }
    return median(times);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const Quarel::BenchDisplay display;
    std::printf("Start-up, from the start of ruby to the painted window, median of %d fresh processes, %s, "
                "build %s:\n",
        Runs, qPrintable(display.description()), BENCH_BUILD_TYPE);
    const double floor = medianOfRuns(display, MinimalScript, QString());
    std::printf("  %-52s %8.1f ms\n", "floor: ruby + a minimal QApplication extension, 800 x 600", floor);
    for (const int chips : { 0, 30000, 200000 }) {
        QTemporaryDir data;
        if (!Quarel::copyDemoData(data.path())
            || (chips > 0
                && !Quarel::growDemoCollection(data.path(), chips, Quarel::CardAndChipNamesAndCodes))) {
            std::fprintf(stderr, "the data folder could not be prepared\n");
            return 2;
        }
        const double ms = medianOfRuns(display, PickerScript, data.path());
        const QString what = chips == 0 ? QStringLiteral("PickColor, demo collections")
                                        : QStringLiteral("PickColor, demo grown to %1 chips").arg(chips);
        std::printf(
            "  %-52s %8.1f ms   %.2f x the floor", qPrintable(what), ms, floor > 0.0 ? ms / floor : 0.0);
        std::printf(chips == 0 ? " (goal %.1f x)\n" : "\n", GoalRatio);
    }
    return 0;
}
