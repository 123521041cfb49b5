#pragma once

// Start-up shared by the benchmarks that open the picker on a generated collection.

#include "bench/BenchDataFolder.h"
#include "extension/Global.h"

#include <QDir>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>

namespace Quarel {

// Points the settings store at `settings`, writes the collection file `fileName` with `build`
// into `data`'s resources folder and starts the extension on `data`.
inline bool startOnGeneratedCollection(const QTemporaryDir& data, const QTemporaryDir& settings,
    const QString& fileName, bool (*build)(const QString& path))
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    const QString resources = data.path() + QStringLiteral("/Contents/Resources");
    if (!QDir().mkpath(resources) || !build(resources + QLatin1Char('/') + fileName))
        return false;
    if (Global::InitializePrerequisites(QString(), data.path()) != 0) {
        std::fprintf(stderr, "start-up failed\n");
        return false;
    }
    return true;
}

// Points the settings store at `settings` and starts the extension on the demo collections that the
// build wrote below the data folder `xdgDataFolder` (tools/demodata).
inline bool startOnDemoCollections(const QString& xdgDataFolder, const QTemporaryDir& settings)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    const QString data = dataFolderBelow(xdgDataFolder);
    if (Global::InitializePrerequisites(QString(), data) != 0) {
        std::fprintf(stderr, "the demo collections are missing in %s\n", qPrintable(data));
        return false;
    }
    return true;
}

} // namespace Quarel
