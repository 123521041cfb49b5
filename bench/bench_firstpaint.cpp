// Time from PickColor (the plain entry ShowPickerDialog, no initial colour) to the main
// widget's first paint, measured inside the process with a steady clock: the paint event
// of the main widget queues a call that reads the clock once the paint has been
// delivered, then ends the picker's event loop. No polling. Each figure is the median of
// fresh processes (the program runs itself), under the offscreen platform, on:
//   - an empty 800 x 600 window (from show() to its first paint), the reference;
//   - the demo collection;
//   - the demo collection grown to 30,000 and to 200,000 chips (cards of six chips
//     added to it with the collection builder).
// It checks nothing; the figures go to the README.

#include "extension/PluginEntry.h"
#include "picker/MainWidget.h"
#include "picker/SKUPickerData.h"

#include "collectionbuilder/CollectionBuilder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

using Quarel::Tools::CollectionBuilder;

namespace {

constexpr int Runs = 7;
constexpr int WarmUpRuns = 1;
constexpr int ChipsPerCard = 6;
constexpr int SegmentCount = 24;
constexpr qint64 DemoCollectionId = 1;
constexpr qint64 FirstAddedId = 100000;
constexpr unsigned Seed = 2025;
const QSize EmptyWindowSize(800, 600);
const QString DataFolder = QStringLiteral("Velk Ostin/Zarnet/SQLite/Contents/Resources");
const char* const ChildOption = "--child";
const char* const EmptyOption = "--empty";

using Clock = std::chrono::steady_clock;

// Reads the clock once the paint event of a widget of type W has been delivered, prints
// the milliseconds since `start` and ends the event loop.
template <typename W> class FirstPaint : public QObject
{
public:
    explicit FirstPaint(Clock::time_point start)
        : m_start(start)
    { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && qobject_cast<W*>(watched) != nullptr) {
            m_seen = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    const std::chrono::duration<double, std::milli> elapsed = Clock::now() - m_start;
                    std::printf("%.3f\n", elapsed.count());
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    Clock::time_point m_start;
    bool m_seen = false;
};

int emptyWindowChild(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(EmptyWindowSize);
    FirstPaint<QWidget> watcher(Clock::now());
    app.installEventFilter(&watcher);
    window.show();
    return QApplication::exec();
}

int pickerChild()
{
    if (InitPlugin() == 0) {
        std::fprintf(stderr, "the extension did not start\n");
        return 2;
    }
    SKUPickerData data {};
    data.hasInitialColor = 0;
    const Clock::time_point start = Clock::now();
    FirstPaint<Quarel::MainWidget> watcher(start);
    qApp->installEventFilter(&watcher);
    ShowPickerDialog(&data);
    return 0;
}

int chipCount(const QString& path)
{
    sqlite3* db = nullptr;
    int count = 0;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM \"ROW\"", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
}

// Adds cards of six chips to the demo collection until it holds `chips` chips.
bool grow(const QString& path, int chips)
{
    std::mt19937 engine(Seed);
    const auto random
        = [&engine](int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine); };
    const int existing = chipCount(path); // the demo's own chips count towards the total
    CollectionBuilder builder(path, CollectionBuilder::OpenExisting);
    builder.begin();
    qint64 rowId = FirstAddedId;
    for (int card = 0; existing + card * ChipsPerCard < chips; ++card) {
        CollectionBuilder::Page page;
        page.id = FirstAddedId + card;
        page.pageIndex = 1000 + card;
        page.segment = 1 + card % SegmentCount;
        page.mood = random(1, 4);
        page.names = QStringList { QStringLiteral("Card %1").arg(card) };
        builder.addPage(page);
        builder.mapPage(DemoCollectionId, page.id);
        for (int row = 1; row <= ChipsPerCard; ++row) {
            CollectionBuilder::Row chip;
            chip.id = rowId++;
            chip.pageId = page.id;
            chip.rowIndex = row;
            chip.code = QStringLiteral("G %1-%2").arg(card).arg(row);
            chip.segment = page.segment;
            chip.red = random(0, 255);
            chip.green = random(0, 255);
            chip.blue = random(0, 255);
            chip.L = random(0, 10000) / 100.0;
            chip.A = random(-12800, 12700) / 100.0;
            chip.B = random(-12800, 12700) / 100.0;
            chip.names = QStringList { QStringLiteral("Colour %1").arg(chip.id) };
            builder.addRow(chip);
        }
    }
    builder.commit();
    if (!builder.isOk())
        std::fprintf(stderr, "growing failed: %s\n", qPrintable(builder.lastError()));
    return builder.isOk();
}

// A data folder holding copies of the demo files, the demo collection grown to `chips`
// (0: as it is).
bool prepareData(const QString& root, int chips)
{
    const QString target = root + QLatin1Char('/') + DataFolder;
    const QString source = QStringLiteral(BENCH_DEMO_DATA_DIR "/") + DataFolder;
    if (!QDir().mkpath(target))
        return false;
    for (const QString& name : { QStringLiteral("demo.db"), QStringLiteral("systemwide.db") }) {
        if (!QFile::copy(source + QLatin1Char('/') + name, target + QLatin1Char('/') + name))
            return false;
    }
    return chips == 0 || grow(target + QStringLiteral("/demo.db"), chips);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// The median over fresh processes of this program run with `arguments`; 0 when a run fails.
double medianOfRuns(const QString& program, const QStringList& arguments, const QString& dataRoot)
{
    QTemporaryDir config;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    if (!dataRoot.isEmpty())
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), dataRoot);
    std::vector<double> times;
    for (int run = 0; run < WarmUpRuns + Runs; ++run) {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(program, arguments);
        if (!child.waitForFinished(60000) || child.exitCode() != 0)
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
    if (argc > 1 && qstrcmp(argv[1], EmptyOption) == 0)
        return emptyWindowChild(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], ChildOption) == 0)
        return pickerChild();

    QCoreApplication app(argc, argv);
    const QString program = QCoreApplication::applicationFilePath();
    std::printf("First paint after PickColor, median of %d fresh processes, offscreen, build %s:\n", Runs,
        BENCH_BUILD_TYPE);
    const double empty = medianOfRuns(program, { QString::fromLatin1(EmptyOption) }, QString());
    std::printf("  %-34s %8.1f ms\n", "empty 800 x 600 window (reference)", empty);
    double demo = 0.0;
    for (const int chips : { 0, 30000, 200000 }) {
        QTemporaryDir data;
        if (!prepareData(data.path(), chips)) {
            std::fprintf(stderr, "the data folder could not be prepared\n");
            return 2;
        }
        const double ms = medianOfRuns(program, { QString::fromLatin1(ChildOption) }, data.path());
        if (chips == 0) {
            demo = ms;
            std::printf("  %-34s %8.1f ms   %.2f x the empty window\n", "demo collection", ms,
                empty > 0.0 ? ms / empty : 0.0);
        } else {
            const QString what = QStringLiteral("demo grown to %1 chips").arg(chips);
            std::printf("  %-34s %8.1f ms   %.2f x the empty window, %.2f x the demo\n", qPrintable(what), ms,
                empty > 0.0 ? ms / empty : 0.0, demo > 0.0 ? ms / demo : 0.0);
        }
    }
    return 0;
}
