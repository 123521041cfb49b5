// A mouse-wheel roll over the card roller as the user sees it: from a wheel notch sent through
// the X server (XTest) to the window's flush, carried out by the X server, on the picker (the main widget
// with every panel) over the demo collections of the build, with the colour-schemes page showing. Beside it,
// in the same run, its floor: a bare 800 x 600 window that repaints a strip per wheel event, timed the same
// way. Each series runs in a fresh process on a private Xvfb (the offscreen platform when there is none).
// Prints median and 90th percentile, the ratio to the floor and the split of a roll (the wheel's handling
// with its settings write, the roller's paint, the schemes page's paint, the rest), then one settings write
// alone and the SETTING reads per roll. It checks nothing; CTest does not run it.

#include "bench/BenchDemoData.h"
#include "bench/BenchDisplay.h"
#include "bench/BenchFlush.h"
#include "config/Settings.h"
#include "database/DBManager.h"
#include "database/DBStructure.h"
#include "extension/Global.h"
#include "pages/ColorSchemerWidget.h"
#include "picker/CardRollerWidget.h"
#include "picker/MainWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QSet>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QWindow>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#undef Success // Xlib's, not the database's
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace Quarel;

namespace {

constexpr int Rolls = 1001;
constexpr int WarmUpRolls = 20;
constexpr int SettingsWrites = 201;
constexpr int SettleTimeoutMs = 5000;
constexpr int SettleTimeMs = 500;
constexpr int SettleStepMs = 10;
constexpr int WheelStep = -120; // one notch towards the user: a forward roll
constexpr unsigned WheelDownButton = 5; // the same notch as an X button
constexpr int StripHeight = 40;
const QSize WindowSize(800, 600);
const char* const FloorOption = "--floor";
const char* const PickerOption = "--picker";

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values.at(static_cast<size_t>(fraction * double(values.size() - 1)));
}

// Times each event that reaches the watched widgets, and notes when the window has synced its
// backing store (painted and flushed) after the wheel event was handled.
class RollApplication : public QApplication
{
public:
    using QApplication::QApplication;

    QWidget* window = nullptr;
    QWidget* wheelTarget = nullptr;
    QWidget* roller = nullptr;
    QWidget* schemesPage = nullptr;
    bool wheelHandled = false;
    bool flushed = false;
    Milliseconds wheel {};
    Milliseconds rollerPaint {};
    Milliseconds schemesPaint {};

    void startRoll()
    {
        wheelHandled = flushed = false;
        wheel = rollerPaint = schemesPaint = Milliseconds {};
    }

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (window == nullptr)
            return QApplication::notify(receiver, event);
        const QEvent::Type type = event->type();
        const auto start = Clock::now();
        const bool result = QApplication::notify(receiver, event);
        const Milliseconds spent = Clock::now() - start;
        if (type == QEvent::Wheel && receiver == wheelTarget) {
            wheel += spent;
            wheelHandled = true;
        } else if (type == QEvent::Paint && receiver == roller) {
            rollerPaint += spent;
        } else if (type == QEvent::Paint && receiver == schemesPage) {
            schemesPaint += spent;
        } else if (type == QEvent::UpdateRequest && wheelHandled
            && (receiver == window || receiver == window->windowHandle())) {
            flushed = true;
        }
        return result;
    }
};

RollApplication* rollApp()
{
    return static_cast<RollApplication*>(qApp);
}

bool waitUntil(const bool& flag)
{
    QElapsedTimer timer;
    timer.start();
    while (!flag) {
        if (timer.elapsed() > SettleTimeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

// Wheel notches as a user's wheel sends them: through the X server (XTest), with the pointer
// over the target; posted to the target only when there is no X server.
class WheelSender
{
public:
    WheelSender()
        : m_display(qEnvironmentVariableIsEmpty("DISPLAY") ? nullptr : XOpenDisplay(nullptr))
    { }
    ~WheelSender()
    {
        if (m_display != nullptr)
            XCloseDisplay(m_display);
    }
    WheelSender(const WheelSender&) = delete;
    WheelSender& operator=(const WheelSender&) = delete;

    bool isReal() const { return m_display != nullptr; }

    void pointAt(const QPoint& global)
    {
        if (m_display == nullptr)
            return;
        XTestFakeMotionEvent(m_display, -1, global.x(), global.y(), CurrentTime);
        XSync(m_display, False);
    }

    void notch(QWidget* target)
    {
        if (m_display != nullptr) {
            XTestFakeButtonEvent(m_display, WheelDownButton, True, CurrentTime);
            XTestFakeButtonEvent(m_display, WheelDownButton, False, CurrentTime);
            XFlush(m_display);
            return;
        }
        const QPointF inside(target->width() / 2.0, target->height() / 2.0);
        QCoreApplication::postEvent(target,
            new QWheelEvent(inside, target->mapToGlobal(inside), QPoint(), QPoint(0, WheelStep), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false));
    }

private:
    Display* m_display;
};

// One roll: a wheel notch over the target, until the flush has reached the X server.
bool roll(WheelSender& wheel, double& elapsedMs)
{
    RollApplication* app = rollApp();
    app->startRoll();
    const auto start = Clock::now();
    wheel.notch(app->wheelTarget);
    if (!waitUntil(app->flushed))
        return false;
    waitForWindowSystem();
    elapsedMs = Milliseconds(Clock::now() - start).count();
    return true;
}

// Shows the window and lets it settle: exposed, painted, and whatever it queued done.
bool showAndSettle(QWidget& window)
{
    window.show();
    if (!waitForExposed(window))
        return false;
    QElapsedTimer timer;
    for (timer.start(); timer.elapsed() < SettleTimeMs;)
        QCoreApplication::processEvents(QEventLoop::AllEvents, SettleStepMs);
    rollApp()->window = &window;
    return true;
}

// The floor: a window that repaints one strip per wheel event.
class StripWindow : public QWidget
{
public:
    StripWindow() { resize(WindowSize); }

protected:
    void wheelEvent(QWheelEvent*) override
    {
        ++m_steps;
        update(QRect(0, m_steps % (WindowSize.height() / StripHeight) * StripHeight, width(), StripHeight));
    }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor::fromHsv(m_steps * 7 % 360, 200, 220));
    }

private:
    int m_steps = 0;
};

// The SETTING statements run on every collection connection so far (their run counters).
qint64 settingReads()
{
    QSet<sqlite3*> handles;
    QList<QUuid> collections = DBManager::GetInstalledCollectionUuidsInOrder();
    collections.append(DBStructure::SystemWideCollectionUuid);
    for (const QUuid& collection : collections) {
        QSqlDatabase database;
        if (DBManager::GetCollectionDatabase(collection, database) == DBManager::Success)
            handles.insert(*static_cast<sqlite3* const*>(database.driver()->handle().constData()));
    }
    qint64 runs = 0;
    for (sqlite3* handle : handles) {
        for (sqlite3_stmt* statement = sqlite3_next_stmt(handle, nullptr); statement != nullptr;
             statement = sqlite3_next_stmt(handle, statement)) {
            if (std::strstr(sqlite3_sql(statement), "FROM SETTING") != nullptr)
                runs += sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_RUN, 0);
        }
    }
    return runs;
}

// Rolls and prints "median p90 wheel roller schemes" (milliseconds; the split as medians).
bool rollSeries()
{
    std::vector<double> times;
    std::vector<double> wheels;
    std::vector<double> rollerPaints;
    std::vector<double> schemesPaints;
    WheelSender wheel;
    QWidget* target = rollApp()->wheelTarget;
    wheel.pointAt(target->mapToGlobal(target->rect().center()));
    for (int step = 0; step < WarmUpRolls + Rolls; ++step) {
        double ms = 0.0;
        if (!roll(wheel, ms)) {
            std::fprintf(stderr, "the window did not repaint after a roll\n");
            return false;
        }
        if (step < WarmUpRolls)
            continue;
        times.push_back(ms);
        wheels.push_back(rollApp()->wheel.count());
        rollerPaints.push_back(rollApp()->rollerPaint.count());
        schemesPaints.push_back(rollApp()->schemesPaint.count());
    }
    std::printf("%.4f %.4f %.4f %.4f %.4f", percentile(times, 0.5), percentile(times, 0.9),
        percentile(wheels, 0.5), percentile(rollerPaints, 0.5), percentile(schemesPaints, 0.5));
    return true;
}

int floorChild(int argc, char** argv)
{
    RollApplication app(argc, argv);
    StripWindow window;
    if (!showAndSettle(window))
        return 2;
    app.wheelTarget = &window;
    return rollSeries() ? 0 : 2;
}

// Prints the series, then " settingsWrite settingReadsPerRoll".
int pickerChild(int argc, char** argv, const QString& dataRoot)
{
    RollApplication app(argc, argv);
    if (Global::InitializePrerequisites(QString(), dataFolderBelow(dataRoot)) != 0)
        return 2;
    const QUuid current = Settings::uuidOfLastUsedCollection();
    Settings::setTabPage(current, PageOfColorSchemes);
    MainWidget picker(Global::g_mainWidget, nullptr);
    if (!showAndSettle(picker))
        return 2;
    app.wheelTarget = app.roller = picker.findChild<CardRollerWidget*>();
    auto* schemes = picker.findChild<ColorSchemerWidget*>();
    if (app.roller == nullptr || schemes == nullptr || !schemes->isVisible()) {
        std::fprintf(stderr, "the schemes page is not showing\n");
        return 2;
    }
    app.schemesPage = schemes;
    const qint64 readsBefore = settingReads();
    if (!rollSeries())
        return 2;
    const double readsPerRoll = double(settingReads() - readsBefore) / double(WarmUpRolls + Rolls);

    // One settings write alone: the page index, stored as every roll stores it.
    app.window = nullptr;
    std::vector<double> writes;
    const int page = Settings::pageIndex(current);
    for (int write = 0; write < SettingsWrites; ++write) {
        const auto start = Clock::now();
        Settings::setPageIndex(current, write % 2 == 0 ? page + 1 : page);
        writes.push_back(Milliseconds(Clock::now() - start).count());
    }
    std::printf(" %.4f %.1f\n", percentile(writes, 0.5), readsPerRoll);
    return 0;
}

void printRow(const char* what, const QList<double>& figures, double floor)
{
    if (figures.size() < 2) {
        std::printf("  %-46s failed\n", what);
        return;
    }
    std::printf("  %-46s %8.2f ms %8.2f ms", what, figures.at(0), figures.at(1));
    if (floor > 0.0)
        std::printf("   %5.1f x the floor", figures.at(0) / floor);
    std::printf("\n");
}

void printSplit(const QList<double>& figures)
{
    if (figures.size() < 7)
        return;
    const double rest = figures.at(0) - figures.at(2) - figures.at(3) - figures.at(4);
    std::printf(
        "      split (medians): wheel handling %.2f ms (one settings write alone %.2f ms), roller paint "
        "%.2f ms, schemes page paint %.2f ms, the rest %.2f ms; SETTING reads per roll %.1f\n",
        figures.at(2), figures.at(5), figures.at(3), figures.at(4), std::max(rest, 0.0), figures.at(6));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], FloorOption) == 0)
        return floorChild(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], PickerOption) == 0)
        return pickerChild(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    const BenchDisplay display;
    QTemporaryDir asBuilt;
    if (!copyDemoData(asBuilt.path())) {
        std::fprintf(stderr, "the demo data could not be copied\n");
        return 2;
    }
    std::printf("Mouse-wheel roll to the flushed window, %d rolls per fresh process, %s, build %s:\n", Rolls,
        qPrintable(display.description()), BENCH_BUILD_TYPE);
    std::printf("  %-46s %11s %11s\n", "", "median", "90th pct.");
    const QList<double> floor = display.runChild({ QString::fromLatin1(FloorOption) }, QString());
    printRow("floor: bare window repainting a strip", floor, 0.0);
    const double floorMs = floor.isEmpty() ? 0.0 : floor.at(0);
    const QString picker = QString::fromLatin1(PickerOption);
    const QList<double> demo = display.runChild({ picker, asBuilt.path() }, asBuilt.path());
    printRow("demo picker, schemes page showing", demo, floorMs);
    printSplit(demo);
    return 0;
}
