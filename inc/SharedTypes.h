#pragma once

namespace Quarel {

// Moods a card or chip carries; AllMoods is the filter value and its default.
enum Mood : int {
    NoMood = 0,
    Fresh = 1,
    Warm = 2,
    Calm = 3,
    Rich = 4,
    OffWhite = 5,
    Neutral = 6,
    AllMoods = 7,
};

// Equal to the scheme ids of the collection databases.
enum SchemeKind : int {
    Harmonic = 1,
    Contrast = 2,
    WideContrast = 3,
    Dynamic = 4,
    Dramatic = 5,
    NeutralScheme = 6,
    TonalNeutral = 7,
    ComplementaryNeutral = 8,
};

// Tab pages; also used as a bit mask of available pages.
enum TabBarPage : int {
    PageOfColorSchemes = 1,
    PageOfProducts = 2,
    PageOfColorTrends = 4,
    PageOfTextures = 8,
};

enum Direction : int {
    Forward = 0,
    Backward = 1,
};

enum DragSource : int {
    DragFromCardRoller = 1,
    DragFromColorSchemers = 2,
    DragFromMyPalette = 3,
    DragFromTrendPage = 4,
};

enum CardType : int {
    CardTypeUnknown = 0,
    CardTypeNormal = 1,
    CardTypePellund = 2,
};

} // namespace Quarel
