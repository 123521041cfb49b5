// Palette files on the demo collection, through the palette panel under the offscreen platform: a
// save of a full palette (24 chips) beside loading that file back into the palette that holds it
// (nothing changes, so nothing is written to the settings store) and into an emptied palette (every
// cell written once), with their ratios to the save; then the most chips the reader takes (240)
// loaded into an emptied palette: all found, and, in version 2.0, found nowhere (each one searched).
// Each save and each changed cell flushes a file to disk: the emptied-palette load is printed beside
// its floor, one settings write (timed as a cell stores it) for each of the 24 cells and the
// description. Medians; prints figures beside their floors or, where no floor exists, beside goals,
// and checks nothing.

#include "bench/BenchStartUp.h"
#include "bench/BenchTiming.h"
#include "config/Settings.h"
#include "database/Collection.h"
#include "database/ColorPage.h"
#include "database/DBManager.h"
#include "inc/OutsideFileLimits.h"
#include "palette/MyPaletteWidget.h"
#include "palette/core/PaletteFileReader.h"
#include "palette/core/PaletteFileWriter.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QSharedPointer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace Quarel;

namespace {

constexpr int Runs = 21;
constexpr int LargeRuns = 5;
constexpr int LargeChipCount = OutsideFileLimits::PaletteChips;
constexpr double LoadToSaveGoal = 10;
constexpr double LargeLoadGoalMs = 1000;
constexpr int WritesOfEmptiedLoad = PaletteRows * PaletteColumns + 1; // each cell and the description

struct DemoChip
{
    DB::ItemIndex item;
    int pageIndex = 0;
    DB::ColorEntry entry;
};

// The first 24 chips of the demo collection shown first.
QVector<DemoChip> demoChips()
{
    QVector<DemoChip> chips;
    const QUuid collection = DBManager::GetInstalledCollectionUuidsInOrder().value(0);
    DB::ColorPage card;
    for (int pageIndex = 1; chips.size() < PaletteRows * PaletteColumns
         && DBManager::GetColorPageByIndex(collection, pageIndex, card) == DBManager::Success;
         ++pageIndex) {
        for (const DB::ColorEntry& entry : qAsConst(card.chips)) {
            DemoChip chip;
            chip.item.collection = collection;
            chip.item.pageId = card.id;
            chip.item.rowId = entry.id;
            chip.pageIndex = card.pageIndex;
            chip.entry = entry;
            chips << chip;
        }
    }
    chips.resize(std::min<int>(chips.size(), PaletteRows * PaletteColumns));
    return chips;
}

// A version-3.0 file of `count` chips over the 24 cells, cycling through the demo chips.
QByteArray largeFile(const QVector<DemoChip>& chips, int count)
{
    QByteArray body;
    for (int i = 0; i < count; ++i) {
        const DemoChip& chip = chips.at(i % chips.size());
        body += "<chip row=\"" + QByteArray::number((i / PaletteColumns) % PaletteRows) + "\" col=\""
            + QByteArray::number(i % PaletteColumns) + "\"><entry uuid-of-collection=\""
            + chip.item.collection.toString().toUtf8() + "\" page-index=\""
            + QByteArray::number(chip.pageIndex) + "\" row-index=\"" + QByteArray::number(chip.entry.rowIndex)
            + "\" color-code=\"" + chip.entry.code.toHtmlEscaped().toUtf8() + "\"/></chip>\n";
    }
    return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<velk-palette version=\"3.0\" "
           "system=\"multi-collection\"><description>Large</description><chips>\n"
        + body + "</chips></velk-palette>\n";
}

// A version-2.0 file of the collection of the chips, `count` phrases that name nothing.
QByteArray phrasesFoundNowhere(const QVector<DemoChip>& chips, int count)
{
    QSharedPointer<DB::Collection> collection;
    DBManager::GetCollectionByUuid(chips.first().item.collection, collection);
    QByteArray body;
    for (int i = 0; i < count; ++i)
        body += "<chip row=\"" + QByteArray::number((i / PaletteColumns) % PaletteRows) + "\" col=\""
            + QByteArray::number(i % PaletteColumns) + "\">Nowhere " + QByteArray::number(i) + "</chip>\n";
    return "<velk-palette version=\"2.0\" system=\""
        + (collection ? collection->systemId.toUtf8() : QByteArray())
        + "\"><description>Nowhere</description><chips>\n" + body + "</chips></velk-palette>\n";
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir settings;
    QTemporaryDir files;
    if (!startOnDemoCollections(QStringLiteral(BENCH_DEMO_DATA_DIR), settings))
        return 1;
    const QVector<DemoChip> chips = demoChips();
    if (chips.size() != PaletteRows * PaletteColumns) {
        std::fprintf(stderr, "the demo collection has fewer than 24 chips\n");
        return 1;
    }
    PaletteGrid grid;
    for (int i = 0; i < chips.size(); ++i)
        grid[i / PaletteColumns][i % PaletteColumns] = chips.at(i).item;
    const QString full = files.filePath(QStringLiteral("full.palette"));
    PaletteFileWriter::save(XmlPaletteFile, full, grid, QStringLiteral("Full"));

    MyPaletteWidget panel(nullptr);
    const auto emptyPalette = [&] { panel.clearPalette(true, true); };
    const auto load = [&] { panel.loadPaletteFrom(XmlPaletteFile, full); };
    load();
    const QString saved = files.filePath(QStringLiteral("saved.palette"));
    const double saveMs
        = Bench::medianMilliseconds(Runs, [&] { panel.savePaletteTo(XmlPaletteFile, saved); });
    const double reloadMs = Bench::medianMilliseconds(Runs, load);
    const double freshMs = Bench::medianMilliseconds(Runs, load, emptyPalette);

    const QString large = files.filePath(QStringLiteral("large.palette"));
    const QString nowhere = files.filePath(QStringLiteral("nowhere.palette"));
    if (!writeFile(large, largeFile(chips, LargeChipCount))
        || !writeFile(nowhere, phrasesFoundNowhere(chips, LargeChipCount)))
        return 1;
    const double largeMs = Bench::medianMilliseconds(
        LargeRuns, [&] { panel.loadPaletteFrom(XmlPaletteFile, large); }, emptyPalette);
    const double nowhereMs = Bench::medianMilliseconds(
        LargeRuns, [&] { panel.loadPaletteFrom(XmlPaletteFile, nowhere); }, emptyPalette);

    // One settings write as a load stores a changed cell: the first cell, alternating between two
    // chips so that every timed write changes the stored value.
    Settings::setMyPaletteEntry(QPoint(0, 0), chips.at(0).item);
    int write = 1;
    const double settingsWriteMs = Bench::medianMilliseconds(
        Runs, [&] { Settings::setMyPaletteEntry(QPoint(0, 0), chips.at(write++ % 2).item); });
    const double emptiedFloorMs = settingsWriteMs * WritesOfEmptiedLoad;

    std::printf("bench_palettefiles (%s build)\n", BENCH_BUILD_TYPE);
    std::printf("24-chip palette: save %.2f ms\n", saveMs);
    std::printf("  load into the palette that holds it: %.2f ms, %.2f x the save (goal under %.0f x)\n",
        reloadMs, reloadMs / saveMs, LoadToSaveGoal);
    std::printf(
        "  load into an emptied palette (24 cells and the description written): %.2f ms, %.2f x the save\n",
        freshMs, freshMs / saveMs);
    std::printf("    floor: %d settings writes of %.3f ms each, %.2f ms; the load is %.2f x the floor\n",
        WritesOfEmptiedLoad, settingsWriteMs, emptiedFloorMs, freshMs / emptiedFloorMs);
    std::printf("%d chips, all found (%lld KB): load %.1f ms (goal under %.0f ms)\n", LargeChipCount,
        QFileInfo(large).size() / 1024, largeMs, LargeLoadGoalMs);
    std::printf("%d version-2.0 chips found nowhere (%lld KB): load %.1f ms (goal under %.0f ms)\n",
        LargeChipCount, QFileInfo(nowhere).size() / 1024, nowhereMs, LargeLoadGoalMs);
    return 0;
}
