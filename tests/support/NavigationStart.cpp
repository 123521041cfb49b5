/*
 * Overwrites six stored settings of one collection, so that values an earlier test left for it
 * cannot shift where navigation starts.
 */
#include "support/NavigationStart.h"

#include "config/Settings.h"

using Quarel::Settings;

void storeNavigationStart(const QUuid& collection, int page, int row)
{
    Settings::setSegmentIndex(collection, 1);
    Settings::setPageIndex(collection, page);
    Settings::setRowIndex(collection, row);
    Settings::setMoodFilter(collection, Quarel::MoodAll);
    Settings::setExteriorFilter(collection, false);
    Settings::setShowMto(collection, false);
}
