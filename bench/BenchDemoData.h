#pragma once

// Copies of the demo collections of the build, for the benchmarks that open the real picker.

#include "bench/BenchDataFolder.h"
#include "collectionbuilder/CollectionBuilder.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <cstdio>
#include <random>

namespace Quarel {

// A data folder at `root` holding copies of every demo collection file of the build.
inline bool copyDemoData(const QString& root)
{
    const QString target = root + QLatin1Char('/') + BenchCollectionFolder;
    const QDir source(QStringLiteral(BENCH_DEMO_DATA_DIR "/") + BenchCollectionFolder);
    if (!QDir().mkpath(target))
        return false;
    const QStringList files = source.entryList({ QStringLiteral("*.db") }, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        if (!QFile::copy(source.filePath(name), target + QLatin1Char('/') + name))
            return false;
    }
    return !files.isEmpty();
}

inline int chipCount(const QString& path)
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

// What the chips added to the demo are named: card names, chip names and codes, or chip names alone
// (so that the words of the search line are the chip names).
enum GrowthNames { CardAndChipNamesAndCodes, ChipNamesOnly };

// Adds cards of six chips (random colours) to the demo collection of the data folder at `root`
// until it holds `chips` chips.
inline bool growDemoCollection(const QString& root, int chips, GrowthNames names)
{
    constexpr int ChipsPerCard = 6;
    constexpr int SegmentCount = 24;
    constexpr qint64 DemoCollectionId = 1;
    constexpr qint64 FirstAddedId = 100000;
    constexpr unsigned Seed = 2025;
    const QString path = root + QLatin1Char('/') + BenchCollectionFolder + QStringLiteral("/demo.db");
    std::mt19937 engine(Seed);
    const auto random
        = [&engine](int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine); };
    const int existing = chipCount(path); // the demo's own chips count towards the total
    Tools::CollectionBuilder builder(path, Tools::CollectionBuilder::OpenExisting);
    builder.begin();
    qint64 rowId = FirstAddedId;
    for (int card = 0; existing + card * ChipsPerCard < chips; ++card) {
        Tools::CollectionBuilder::Page page;
        page.id = FirstAddedId + card;
        page.pageIndex = 1000 + card;
        page.segment = 1 + card % SegmentCount;
        page.mood = random(1, 4);
        if (names == CardAndChipNamesAndCodes)
            page.names = QStringList { QStringLiteral("Card %1").arg(card) };
        builder.addPage(page);
        builder.mapPage(DemoCollectionId, page.id);
        for (int row = 1; row <= ChipsPerCard; ++row) {
            Tools::CollectionBuilder::Row chip;
            chip.id = rowId++;
            chip.pageId = page.id;
            chip.rowIndex = row;
            if (names == CardAndChipNamesAndCodes)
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

} // namespace Quarel
