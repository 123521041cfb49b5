#pragma once

#include "database/ItemIndex.h"
#include "inc/PaletteFileFormat.h"
#include "inc/SharedTypes.h"

#include <QPoint>
#include <QString>
#include <QUuid>
#include <QVariant>

class QSettings;

namespace Quarel {

// The user's own state in the native per-user settings store: the last used
// collection, the navigation state of each collection, the personal palette's
// cells and some start-up and palette-file bookkeeping. Every operation opens
// and closes its own settings object; only the last used collection is kept
// in memory. A value equal to the stored one is not written.
// Threads: UI thread only (the application object's), as database/ (see DBManager.h).
class Settings
{
public:
    Settings() = delete;

    static void setHostApplicationKey(const QString& hostKey);

    // Top level.
    static bool hasUuidOfLastUsedCollection();
    static QUuid uuidOfLastUsedCollection();
    static void setUuidOfLastUsedCollection(const QUuid& collection);
    static qint64 hostApplicationPid();
    static void setHostApplicationPid(qint64 pid);

    // Personal palette; a cell is a point of column (x) and row (y).
    static DB::ItemIndex myPaletteEntry(const QPoint& cell);
    static void setMyPaletteEntry(const QPoint& cell, const DB::ItemIndex& item);
    static bool myPaletteEntryState(const QPoint& cell);
    static void setMyPaletteEntryState(const QPoint& cell, bool selected);
    static bool myPaletteGridState();
    static void setMyPaletteGridState(bool visible);
    static QString myPaletteDescription();
    static void setMyPaletteDescription(const QString& description);
    static QPoint myPaletteZoomState();
    static void setMyPaletteZoomState(const QPoint& cell);
    static int myPaletteFullBackgroundGray();
    static void setMyPaletteFullBackgroundGray(int gray);
    static PaletteFileFormat myPaletteSaveFormat();
    static void setMyPaletteSaveFormat(int format);
    static QString myPaletteLastPath();
    static void setMyPaletteLastPath(const QString& path);

    // Navigation state of one collection.
    static int segmentIndex(const QUuid& collection);
    static void setSegmentIndex(const QUuid& collection, int segment);
    static int pageIndex(const QUuid& collection);
    static void setPageIndex(const QUuid& collection, int page);
    static int rowIndex(const QUuid& collection);
    static void setRowIndex(const QUuid& collection, int row);
    static Mood moodFilter(const QUuid& collection);
    static void setMoodFilter(const QUuid& collection, Mood mood);
    static bool exteriorFilter(const QUuid& collection);
    static void setExteriorFilter(const QUuid& collection, bool on);
    static bool showMto(const QUuid& collection);
    static void setShowMto(const QUuid& collection, bool show);
    // PageNone when the stored number is no page of TabPageTable.
    static TabBarPage tabPage(const QUuid& collection);
    static void setTabPage(const QUuid& collection, TabBarPage page);
    static SchemeKind schemeKind(const QUuid& collection);
    static void setSchemeKind(const QUuid& collection, SchemeKind kind);
    static SchemeKind schemeNeutralSubKind(const QUuid& collection);
    static void setSchemeNeutralSubKind(const QUuid& collection, SchemeKind kind);
    static bool trendoraGroupOpen(const QUuid& collection, qint64 groupId, bool defaultOpen);
    static void setTrendoraGroupOpen(const QUuid& collection, qint64 groupId, bool open);

private:
    static QString cellKey(const QPoint& cell, const QString& suffix);
    static QString trendoraGroupKey(qint64 groupId);
    // Writes the value under the key of the store's current group (an invalid value removes the
    // key), unless the store already holds the same value (or no key): an unchanged store leaves
    // the file as it is (no rewrite, no sync).
    static void writeIfChanged(QSettings& store, const QString& key, const QVariant& value);
    static void writeCollectionValue(const QUuid& collection, const QString& key, const QVariant& value);
    static int readCollectionInt(const QUuid& collection, const QString& key, int defaultValue, int fallback);
    static bool readCollectionFlag(
        const QUuid& collection, const QString& key, bool defaultValue, bool fallback);
    static QVariant readPaletteValue(const QString& key, const QVariant& defaultValue);
    static void writePaletteValue(const QString& key, const QVariant& value);

    static QString s_hostApplicationKey;
    static QUuid s_lastUsedCollection;
};

} // namespace Quarel
