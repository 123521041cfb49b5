#pragma once

#include "inc/SharedTypes.h"

#include <QFlags>
#include <QHash>
#include <QObject>
#include <QSize>
#include <QString>
#include <QUuid>
#include <QVariant>
#include <QVector>

namespace Quarel {

// Value of "mode.mood".
enum MoodMode : int {
    MoodModeUnknown = 0,
    MoodModeNormal = 1,
    MoodModeWarmFreshEquals = 2,
};

// Value of "mode.card".
enum CardMode : int {
    CardModeUnknown = 0,
    ModeColorToColor = 1,
    ModeCardToCard = 2,
};

// Value of "product.groups.mode"; GroupsWithProductTooltip also when unset.
enum ProductGroupMode : int {
    GroupsWithProductTooltip = 0,
    Products = 1,
};

// Value of "segment.increment.orientation".
enum SegmentIncrementOrientation : int {
    SegmentIncrementOrientationUnknown = 0,
    CW = 1,
    CCW = 2,
};

using TabBarPages = QFlags<TabBarPage>;

// Typed behaviour settings of a collection, read from its SETTING rows. Most
// answers are cached for one collection at a time: asking for another
// collection, or announcing it through selectedCollectionChanged, empties the
// cache and keys it to that collection. Missing values are never cached, so
// the next call asks the database again.
// Threads: UI thread only (the application object's), as database/ (see DBManager.h).
class CollectionSettings : public QObject
{
    Q_OBJECT

public:
    CollectionSettings() = delete;

    static void selectedCollectionChanged(const QUuid& collection);

    // Text settings; the links are read anew at every call.
    static QString headerLink(const QUuid& collection);
    static QString helpLink(const QUuid& collection);
    static QString capsureWatchFileName(const QUuid& collection);
    static QString capsureWatchFolder(const QUuid& collection);
    static QString collectionName(const QUuid& collection);

    // Flags: true only when the value reads as the integer 1.
    static bool capsureAvailable(const QUuid& collection);
    static bool tooltipShowsRowIndex(const QUuid& collection);
    static bool tooltipShowsRowSegment(const QUuid& collection);
    static bool tooltipShowsRowAdditionalNames(const QUuid& collection);
    static bool tooltipShowsPageSegment(const QUuid& collection);
    static bool tooltipShowsPageIndex(const QUuid& collection);
    static bool tooltipShowsCollectionName(const QUuid& collection);
    static bool tooltipShowsRowAuxiliaryInfo(const QUuid& collection);
    static bool tooltipShowsRowCode(const QUuid& collection);
    static bool tooltipShowsRowName(const QUuid& collection);
    static bool tooltipShowsPageName(const QUuid& collection);
    static bool savePaletteTextFormatAvailable(const QUuid& collection, bool defaultValue);
    static bool mustFill(const QUuid& collection);
    static bool hasTextures(const QUuid& collection);
    static bool hasProductGroups(const QUuid& collection);
    static bool hasColorSchemer(const QUuid& collection);
    static bool moodVisible(const QUuid& collection);
    static bool hasExteriorFilter(const QUuid& collection);

    // Numbers and sizes.
    static int numOfSegments(const QUuid& collection);
    static int maxChipsOnAPage(const QUuid& collection);
    static double firstSegmentAngle(const QUuid& collection);
    // 0.0 when the collection has no positive segment count.
    static double segmentAngleInRadians(const QUuid& collection);
    static double segmentAngleInDegrees(const QUuid& collection);
    static QSize colorTrendoraChipSize(const QUuid& collection);
    static QSize textureSize(const QUuid& collection, const QSize& defaultSize);

    // Words, compared without regard to case.
    static ProductGroupMode productGroupMode(const QUuid& collection);
    static MoodMode moodMode(const QUuid& collection);
    static CardMode mode(const QUuid& collection);
    static SegmentIncrementOrientation segmentIncrementOrientation(const QUuid& collection);
    static CardType cardType(const QUuid& collection);

    // Lists and composed answers.
    static TabBarPages availableTabBarPages(const QUuid& collection);
    static QVector<SchemeKind> schemesOrder(const QUuid& collection);
    static QVector<TabBarPage> tabBarPagesOrder(const QUuid& collection);
    static QVector<double> cie200DeltaIntervals(const QUuid& collection);

    // Whether the collection has a card of the mood (any, interior, exterior), cached per mood.
    static bool hasPageWithMood(const QUuid& collection, Mood mood);
    static bool hasPageWithNonExteriorMood(const QUuid& collection, Mood mood);
    static bool hasPageWithExteriorMood(const QUuid& collection, Mood mood);

    // Shared readers: a cached text, and a cached flag with an optional fallback key.
    static QString getStringValue(const QUuid& collection, const QString& key, const QString& defaultValue);
    static bool getBoolValue(
        const QUuid& collection, const QString& key, const QString& fallbackKey, bool defaultValue);

private:
    static void keyCacheTo(const QUuid& collection);
    static QVariant cachedValue(const QUuid& collection, const QString& key);
    static QVariant cachedWord(const QUuid& collection, const char* key);
    static bool cachedMoodTest(
        const QUuid& collection, Mood mood, const QString& testName, bool (*test)(const QUuid&, Mood));

    static QUuid s_dataCacheCollectionUuid;
    static QHash<QString, QVariant> s_dataCache;
};

} // namespace Quarel
