#pragma once

// Start-up shared by the benchmarks that open the picker on a generated collection.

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

} // namespace Quarel
