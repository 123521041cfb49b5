#pragma once

// Copies of the demo collections of the build, for the benchmarks that open the real picker.

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <cstdio>

namespace Quarel {

// Where the collection files lie below an XDG data folder.
inline const QString BenchCollectionFolder = QStringLiteral("Velk Ostin/Zarnet/SQLite/Contents/Resources");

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

// Runs SQL on a collection file; false (with the reason on stderr) when it fails.
inline bool execOnCollectionFile(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr)
        == SQLITE_OK;
    char* error = nullptr;
    ok = ok && sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), error ? error : sqlite3_errmsg(db));
    sqlite3_free(error);
    sqlite3_close(db);
    return ok;
}

// Gives every collection of the demo file the chip-tooltip settings it lacks, each with the
// value its reader answers without it (the older key's value, else 0), so that the tooltips
// stay the same and no tooltip setting is missing: the demo as it reads when it carries them.
inline bool addMissingTooltipSettings(const QString& root)
{
    const char* const sql = R"(
        CREATE TEMP TABLE WANTED (NAME TEXT, OLDER TEXT);
        INSERT INTO WANTED VALUES
            ('color.tooltip.show.collection.name', NULL),
            ('color.tooltip.show.page.name', 'color.tooltip.show.card.name'),
            ('color.tooltip.show.row.code', 'color.tooltip.show.color.code'),
            ('color.tooltip.show.row.name', 'color.tooltip.show.color.name'),
            ('color.tooltip.show.row.auxiliary.info', 'color.tooltip.show.auxiliary'),
            ('color.tooltip.show.page.index', NULL),
            ('color.tooltip.show.row.row.index', NULL);
        INSERT INTO SETTING (COLLECTION_ID, NAME, VALUE, VALUE_INDEX)
            SELECT C.ID, W.NAME,
                COALESCE((SELECT S.VALUE FROM SETTING S WHERE S.COLLECTION_ID = C.ID
                          AND S.NAME = W.OLDER COLLATE NOCASE AND S.VALUE_INDEX = 0), 0), 0
            FROM COLLECTION C, WANTED W
            WHERE NOT EXISTS (SELECT 1 FROM SETTING S WHERE S.COLLECTION_ID = C.ID
                              AND S.NAME = W.NAME COLLATE NOCASE AND S.VALUE_INDEX = 0);
    )";
    return execOnCollectionFile(
        root + QLatin1Char('/') + BenchCollectionFolder + QStringLiteral("/demo.db"), sql);
}

} // namespace Quarel
