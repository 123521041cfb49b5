/*
 * Declares the constants that name interface texts and a function that lists them, with no value
 * visible here. The values are set in config/LocalizerKeys.cpp, so a changed key text recompiles
 * that source file and not the users of this header. A caller hands a constant to
 * Localizer::getTextByKey(), whose const char* overload fits it exactly. A new key needs a
 * declaration here, a definition there and, if it is to be listed, a line in AllKeys().
 */
#pragma once

#include <QStringList>

namespace Quarel {

// Keys of the interface texts (LOCALE rows).
class LocalizerKeys
{
public:
    // An instance holds no data, since the other members are all static; the constants are read
    // through the class name.
    LocalizerKeys() = default;

    // The keys in their listed order, without the about-box keys and two unused ones.
    static QStringList AllKeys();

    // Pointer and text are both const, so a constant cannot be redirected at run time. Applying ==
    // to two of them compares addresses and not characters.
    static const char* const KeyOfCommonMainWindowCaption;
    static const char* const KeyOfCommonConfirmationDialogCaption;
    static const char* const KeyOfCommonFileDialogPaletteFileFilterName;
    static const char* const KeyOfCommonFiledialogTextFileFilterName;
    static const char* const KeyOfCommonFileDialogPaletteFileDefaultFileName;
    static const char* const KeyOfCommonFileDialogPaletteFileOpenDialogCaption;
    static const char* const KeyOfCommonFileDialogPaletteFileSaveDialogCaption;
    static const char* const KeyOfCommonCancelButton;
    // The order here matches the definitions and, as far as KeyOfLicenseCopyright, the lines of
    // AllKeys(). Keeping it lets the three lists be checked side by side.
    static const char* const KeyOfColorPaletteCaption;
    static const char* const KeyOfColorPaletteMotto;
    static const char* const KeyOfColorPaletteCopyright;
    static const char* const KeyOfColorPaletteSearchText;
    static const char* const KeyOfColorPaletteNotFound;
    static const char* const KeyOfMoodFilterAllMoods;
    static const char* const KeyOfMoodFilterExteriorColors;
    static const char* const KeyOfTiptextMoodFreshButton;
    static const char* const KeyOfTiptextMoodCalmButton;
    static const char* const KeyOfTiptextMoodWarmButton;
    static const char* const KeyOfTiptextMoodRichButton;
    static const char* const KeyOfTiptextMoodOffwhiteButton;
    static const char* const KeyOfTiptextMoodNeutralButton;
    static const char* const KeyOfHarmonizerPaletteSchemerTabCaption;
    static const char* const KeyOfHarmonizerPaletteProductGroupsTabCaption;
    // The Tiptext constants below repeat these eight scheme names with Tiptext in front of
    // Harmonizer.
    static const char* const KeyOfHarmonizerPaletteSchemeHarmonic;
    static const char* const KeyOfHarmonizerPaletteSchemeContrast;
    static const char* const KeyOfHarmonizerPaletteSchemeWideContrast;
    static const char* const KeyOfHarmonizerPaletteSchemeTonal;
    static const char* const KeyOfHarmonizerPaletteSchemeDynamic;
    static const char* const KeyOfHarmonizerPaletteSchemeDramatic;
    static const char* const KeyOfHarmonizerPaletteSchemeTonalNeutral;
    static const char* const KeyOfHarmonizerPaletteSchemeComplementaryNeutral;
    static const char* const KeyOfHarmonizerDragDropMessage;
    static const char* const KeyOfMypalettePaletteCaption;
    static const char* const KeyOfMypalettePaletteLoad;
    static const char* const KeyOfMypalettePaletteSave;
    static const char* const KeyOfMypaletteClearPaletteButtonQuestion;
    static const char* const KeyOfMypaletteNoteInstructions;
    static const char* const KeyOfCapsureDialogCaption;
    static const char* const KeyOfCapsureDialogTodo;
    static const char* const KeyOfCapsureNoColorsFound;
    static const char* const KeyOfColormatcherDialogTodo;
    static const char* const KeyOfColormatcherDialogSelected;
    static const char* const KeyOfColormatcherDialogNearest;
    static const char* const KeyOfColormatcherDialogCaption;
    static const char* const KeyOfTiptextHarmonizerPaletteSchemeHarmonic;
    static const char* const KeyOfTiptextHarmonizerPaletteSchemeContrast;
    static const char* const KeyOfTiptextHarmonizerPaletteSchemeWideContrast;
    static const char* const KeyOfTiptextHarmonizerPaletteSchemeTonal;
    static const char* const KeyOfTiptextHarmonizerPaletteSchemeDynamic;
    static const char* const KeyOfTiptextHarmonizerPaletteSchemeDramatic;
    static const char* const KeyOfTiptextHarmonizerPaletteSchemeTonalNeutral;
    static const char* const KeyOfTiptextHarmonizerPaletteSchemeComplementaryNeutral;
    // These two, with To before the scheme's name, have no counterpart without Tiptext.
    static const char* const KeyOfTiptextHarmonizerPaletteSchemeToTonalNeutral;
    static const char* const KeyOfTiptextHarmonizerPaletteSchemeToComplementaryNeutral;
    static const char* const KeyOfTiptextMypaletteClearpalettebutton;
    static const char* const KeyOfTiptextMypaletteGridon;
    static const char* const KeyOfTiptextMypaletteGridoff;
    static const char* const KeyOfTiptextMypaletteDeletechip;
    static const char* const KeyOfTiptextMypalettePaletteNote;
    static const char* const KeyOfTiptextCardselectColormatchButton;
    // A declaration that lacks its definition still compiles; the build then fails at link time,
    // and only once some code uses the constant.
    static const char* const KeyOfPhotoshopCreateswatchButton;
    static const char* const KeyOfPhotoshopSelectcolorButton;
    static const char* const KeyOfPhotoshopAboutCaption;
    static const char* const KeyOfPhotoshopAboutText;
    static const char* const KeyOfPhotoshopSwatchdialogFiltername;
    static const char* const KeyOfPhotoshopSwatchdialogCaption;
    static const char* const KeyOfPhotoshopSwatchalertCaption;
    static const char* const KeyOfPhotoshopSwatchalertText;
    static const char* const KeyOfAutoCADCreateColorBookButton;
    static const char* const KeyOfAutoCADCreateColorBookDialogCaption;
    static const char* const KeyOfAutoCADCreateColorBookDialogFilter;
    // For the three Pickbutton constants, Ribbon and Toolbar are the only difference in the names.
    // The compiler cannot notice a mix-up, because the types are equal.
    static const char* const KeyOfRevitRibbonPanelname;
    static const char* const KeyOfRevitRibbonPickbuttonname;
    static const char* const KeyOfRevitRibbonPickbuttontext;
    static const char* const KeyOfRevitRibbonPickbuttontooltip;
    static const char* const KeyOfRevitSelectColorButton;
    static const char* const KeyOfRevitToolbarToolbarname;
    static const char* const KeyOfRevitToolbarPickbuttonname;
    static const char* const KeyOfRevitToolbarPickbuttontext;
    static const char* const KeyOfRevitToolbarPickbuttontooltip;
    static const char* const KeyOfSketchupSelectcolorButton;
    static const char* const KeyOfArchicadAddonName;
    static const char* const KeyOfArchicadAddonDescription;
    static const char* const KeyOfArchicadAddonMenu;
    static const char* const KeyOfArchicadAddonMenuPicker;
    static const char* const KeyOfArchicadAddonMenuAbout;
    static const char* const KeyOfArchicadAddonExportButton;
    static const char* const KeyOfArchicadAddonExportAsMaterial;
    static const char* const KeyOfArchicadAddonExportAsPenset;
    static const char* const KeyOfArchicadAddonMaterialPrefix;
    // The values of these four come from TabPageTable and not from literals, but callers use them
    // like the rest.
    static const char* const KeyOfTabBarTexturesCaption;
    static const char* const KeyOfTabBarColorTrendoraCaption;
    static const char* const KeyOfTabBarProductsCaption;
    static const char* const KeyOfTabBarColorSchemesCaption;
    static const char* const KeyOfSelectTexture;
    static const char* const KeyOfMotto;
    static const char* const KeyOfLicenseCopyright;
    // From here to the end the constants are missing from AllKeys(); they are passed to
    // Localizer::getTextByKey() like the others.
    static const char* const KeyOfAboutBoxCaption;
    static const char* const KeyOfAboutBoxMainText;
    static const char* const KeyOfAboutBoxCopyrightText;
    static const char* const KeyOfAboutBoxVersion;
    static const char* const KeyOfAboutBoxQtLicenseButton;
    static const char* const KeyOfAboutBoxCloseButton;
    // The KeyOf prefix is what makes this name legal, as a C++ identifier cannot begin with a
    // digit.
    static const char* const KeyOf3DSMaxSelectColorButton;
    static const char* const KeyOfDontShowMto;
};

} // namespace Quarel
