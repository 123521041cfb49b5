#pragma once

// Where the extension's data folder lies below an XDG data folder; its "Contents/Resources" holds
// the collection files.

#include <QString>

namespace Quarel {

inline const QString BenchDataFolder = QStringLiteral("Velk Ostin/Zarnet/SQLite");
inline const QString BenchCollectionFolder = BenchDataFolder + QStringLiteral("/Contents/Resources");

// The data folder below `xdgDataFolder`, as start-up is handed it.
inline QString dataFolderBelow(const QString& xdgDataFolder)
{
    return xdgDataFolder + QLatin1Char('/') + BenchDataFolder;
}

} // namespace Quarel
