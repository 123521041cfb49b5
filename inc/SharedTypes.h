#pragma once

namespace Quarel {

// Moods a card or chip carries; MoodAll is the filter value and its default.
enum Mood : int {
    MoodNone = 0,
    MoodFresh = 1,
    MoodWarm = 2,
    MoodCalm = 3,
    MoodRich = 4,
    MoodOffWhite = 5,
    MoodNeutral = 6,
    MoodAll = 7,
};

// Equal to the scheme ids of the collection databases.
enum SchemeKind : int {
    SchemeNone = 0, // no scheme chosen
    SchemeHarmonic = 1,
    SchemeContrast = 2,
    SchemeWideContrast = 3,
    SchemeDynamic = 4,
    SchemeDramatic = 5,
    SchemeNeutral = 6,
    SchemeTonalNeutral = 7,
    SchemeComplementaryNeutral = 8,
};

// Tab pages; also used as a bit mask of available pages.
enum TabBarPage : int {
    PageNone = 0, // no tab page
    PageOfColorSchemes = 1,
    PageOfProducts = 2,
    PageOfColorTrendora = 4,
    PageOfTextures = 8,
};

enum Direction : int {
    DirectionForward = 0,
    DirectionBackward = 1,
};

enum DragSource : int {
    DragSourceCardRoller = 1,
    DragSourceColorSchemer = 2,
    DragSourceMyPalette = 3,
    DragSourceColorTrendora = 4,
};

enum CardType : int {
    CardTypeUnknown = 0,
    CardTypeNormal = 1,
    CardTypePellund = 2,
};

} // namespace Quarel
