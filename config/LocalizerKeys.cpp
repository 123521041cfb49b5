/*
 * Gives the interface text keys their values and lists 97 of the 105 for callers that want them
 * together. The keys are literals, except the four tab captions, which captionKeyOf() takes from
 * TabPageTable so that they are spelled in one place. A constant passed to
 * Localizer::getTextByKey() becomes the key of the lookup, and a key without a text comes back as
 * itself, so a misspelt literal compiles and then turns up as the text. AllKeys() repeats the
 * constants by hand in the order of their definitions.
 */
#include "config/LocalizerKeys.h"

#include "database/TabPageTable.h"

namespace Quarel {

namespace {

// The tab captions' keys are those of TabPageTable; a page without a row does not compile.
template <TabBarPage page> constexpr const char* captionKeyOf()
{
    // Has to be constexpr because the static_assert below needs the row at compile time; indexOf()
    // must therefore stay usable in constant expressions.
    constexpr int row = TabPageTable::indexOf(page);
    // A negative row means that the table has no entry for the page. Without this check the index
    // below would reach before the start of Rows.
    static_assert(row >= 0, "a tab page without a row in TabPageTable");
    // Hands out the table's own pointer and not a copy, so the constant and the table share one
    // text.
    return TabPageTable::Rows[row].captionKey;
}

} // namespace

// The literals are constant-initialised, so code that runs before main() in another source file
// can already read them. A changed literal no longer names the LOCALE rows stored under the former
// key.
const char* const LocalizerKeys::KeyOfCommonMainWindowCaption = "common.mainwindow.caption";
const char* const LocalizerKeys::KeyOfCommonConfirmationDialogCaption = "common.confirmation.dialog.caption";
// This key and the three palettefile keys further down share one prefix; the text-file filter
// between them has its own.
const char* const LocalizerKeys::KeyOfCommonFileDialogPaletteFileFilterName
    = "common.filedialog.palettefile.filtername";
const char* const LocalizerKeys::KeyOfCommonFiledialogTextFileFilterName
    = "common.filedialog.textfile.filtername";
const char* const LocalizerKeys::KeyOfCommonFileDialogPaletteFileDefaultFileName
    = "common.filedialog.palettefile.defaultfilename";
const char* const LocalizerKeys::KeyOfCommonFileDialogPaletteFileOpenDialogCaption
    = "common.filedialog.palettefile.opendialogcaption";
const char* const LocalizerKeys::KeyOfCommonFileDialogPaletteFileSaveDialogCaption
    = "common.filedialog.palettefile.savedialogcaption";
const char* const LocalizerKeys::KeyOfCommonCancelButton = "common.cancel.button";
const char* const LocalizerKeys::KeyOfColorPaletteCaption = "color.palette.caption";
const char* const LocalizerKeys::KeyOfColorPaletteMotto = "color.palette.motto";
const char* const LocalizerKeys::KeyOfColorPaletteCopyright = "color.palette.copyright";
// The key has an extra part, enter, that the constant's name leaves out, so it cannot be worked
// out from the name.
const char* const LocalizerKeys::KeyOfColorPaletteSearchText = "color.palette.enter.search.text";
const char* const LocalizerKeys::KeyOfColorPaletteNotFound = "color.palette.not.found";
// The mood.filter keys cover just all moods and the exterior colors; the six single moods have
// tiptext.mood keys instead.
const char* const LocalizerKeys::KeyOfMoodFilterAllMoods = "mood.filter.all.moods";
const char* const LocalizerKeys::KeyOfMoodFilterExteriorColors = "mood.filter.exterior.colors";
const char* const LocalizerKeys::KeyOfTiptextMoodFreshButton = "tiptext.mood.fresh.button";
const char* const LocalizerKeys::KeyOfTiptextMoodCalmButton = "tiptext.mood.calm.button";
const char* const LocalizerKeys::KeyOfTiptextMoodWarmButton = "tiptext.mood.warm.button";
const char* const LocalizerKeys::KeyOfTiptextMoodRichButton = "tiptext.mood.rich.button";
const char* const LocalizerKeys::KeyOfTiptextMoodOffwhiteButton = "tiptext.mood.offwhite.button";
const char* const LocalizerKeys::KeyOfTiptextMoodNeutralButton = "tiptext.mood.neutral.button";
// The part schemer here and the part scheme in the keys below differ by one letter, and neither
// works in place of the other.
const char* const LocalizerKeys::KeyOfHarmonizerPaletteSchemerTabCaption
    = "harmonizer.palette.schemer.tab.caption";
const char* const LocalizerKeys::KeyOfHarmonizerPaletteProductGroupsTabCaption
    = "harmonizer.palette.product.groups.tab.caption";
// Each of the eight scheme keys from here to complementary.neutral has a twin below with tiptext.
// in front: harmonizer.palette.scheme.harmonic goes with
// tiptext.harmonizer.palette.scheme.harmonic. A further scheme needs both keys to match the
// others.
const char* const LocalizerKeys::KeyOfHarmonizerPaletteSchemeHarmonic = "harmonizer.palette.scheme.harmonic";
const char* const LocalizerKeys::KeyOfHarmonizerPaletteSchemeContrast = "harmonizer.palette.scheme.contrast";
const char* const LocalizerKeys::KeyOfHarmonizerPaletteSchemeWideContrast
    = "harmonizer.palette.scheme.wide.contrast";
const char* const LocalizerKeys::KeyOfHarmonizerPaletteSchemeTonal = "harmonizer.palette.scheme.tonal";
const char* const LocalizerKeys::KeyOfHarmonizerPaletteSchemeDynamic = "harmonizer.palette.scheme.dynamic";
const char* const LocalizerKeys::KeyOfHarmonizerPaletteSchemeDramatic = "harmonizer.palette.scheme.dramatic";
// One key may begin with another: scheme.tonal and scheme.tonal.neutral are separate, since the
// whole text is passed to the lookup.
const char* const LocalizerKeys::KeyOfHarmonizerPaletteSchemeTonalNeutral
    = "harmonizer.palette.scheme.tonal.neutral";
const char* const LocalizerKeys::KeyOfHarmonizerPaletteSchemeComplementaryNeutral
    = "harmonizer.palette.scheme.complementary.neutral";
const char* const LocalizerKeys::KeyOfHarmonizerDragDropMessage = "harmonizer.drag.drop.message";
const char* const LocalizerKeys::KeyOfMypalettePaletteCaption = "mypalette.palette.caption";
const char* const LocalizerKeys::KeyOfMypalettePaletteLoad = "mypalette.palette.load";
const char* const LocalizerKeys::KeyOfMypalettePaletteSave = "mypalette.palette.save";
const char* const LocalizerKeys::KeyOfMypaletteClearPaletteButtonQuestion
    = "mypalette.clearpalettebutton.question";
const char* const LocalizerKeys::KeyOfMypaletteNoteInstructions = "mypalette.note.instructions";
const char* const LocalizerKeys::KeyOfCapsureDialogCaption = "capsure.dialog.caption";
const char* const LocalizerKeys::KeyOfCapsureDialogTodo = "capsure.dialog.todo";
const char* const LocalizerKeys::KeyOfCapsureNoColorsFound = "capsure.no.colors.found";
const char* const LocalizerKeys::KeyOfColormatcherDialogTodo = "colormatcher.dialog.todo";
const char* const LocalizerKeys::KeyOfColormatcherDialogSelected = "colormatcher.dialog.selected";
const char* const LocalizerKeys::KeyOfColormatcherDialogNearest = "colormatcher.dialog.nearest";
const char* const LocalizerKeys::KeyOfColormatcherDialogCaption = "colormatcher.dialog.caption";
// The order repeats that of the eight plain scheme keys, which makes a gap easy to see when the
// two blocks are compared.
const char* const LocalizerKeys::KeyOfTiptextHarmonizerPaletteSchemeHarmonic
    = "tiptext.harmonizer.palette.scheme.harmonic";
const char* const LocalizerKeys::KeyOfTiptextHarmonizerPaletteSchemeContrast
    = "tiptext.harmonizer.palette.scheme.contrast";
const char* const LocalizerKeys::KeyOfTiptextHarmonizerPaletteSchemeWideContrast
    = "tiptext.harmonizer.palette.scheme.wide.contrast";
const char* const LocalizerKeys::KeyOfTiptextHarmonizerPaletteSchemeTonal
    = "tiptext.harmonizer.palette.scheme.tonal";
const char* const LocalizerKeys::KeyOfTiptextHarmonizerPaletteSchemeDynamic
    = "tiptext.harmonizer.palette.scheme.dynamic";
const char* const LocalizerKeys::KeyOfTiptextHarmonizerPaletteSchemeDramatic
    = "tiptext.harmonizer.palette.scheme.dramatic";
const char* const LocalizerKeys::KeyOfTiptextHarmonizerPaletteSchemeTonalNeutral
    = "tiptext.harmonizer.palette.scheme.tonal.neutral";
const char* const LocalizerKeys::KeyOfTiptextHarmonizerPaletteSchemeComplementaryNeutral
    = "tiptext.harmonizer.palette.scheme.complementary.neutral";
// This key and the next have the extra part to and no plain twin, so code that builds tip keys by
// putting tiptext. before the plain ones would miss them.
const char* const LocalizerKeys::KeyOfTiptextHarmonizerPaletteSchemeToTonalNeutral
    = "tiptext.harmonizer.palette.scheme.to.tonal.neutral";
const char* const LocalizerKeys::KeyOfTiptextHarmonizerPaletteSchemeToComplementaryNeutral
    = "tiptext.harmonizer.palette.scheme.to.complementary.neutral";
const char* const LocalizerKeys::KeyOfTiptextMypaletteClearpalettebutton
    = "tiptext.mypalette.clearpalettebutton";
const char* const LocalizerKeys::KeyOfTiptextMypaletteGridon = "tiptext.mypalette.gridon";
const char* const LocalizerKeys::KeyOfTiptextMypaletteGridoff = "tiptext.mypalette.gridoff";
const char* const LocalizerKeys::KeyOfTiptextMypaletteDeletechip = "tiptext.mypalette.deletechip";
const char* const LocalizerKeys::KeyOfTiptextMypalettePaletteNote = "tiptext.mypalette.palette.note";
const char* const LocalizerKeys::KeyOfTiptextCardselectColormatchButton
    = "tiptext.cardselect.colormatch.button";
// The keys of the host applications start here, each led by the host's name; the one for 3ds Max
// stands apart near the end.
const char* const LocalizerKeys::KeyOfPhotoshopCreateswatchButton = "photoshop.createswatch.button";
const char* const LocalizerKeys::KeyOfPhotoshopSelectcolorButton = "photoshop.selectcolor.button";
const char* const LocalizerKeys::KeyOfPhotoshopAboutCaption = "photoshop.about.caption";
const char* const LocalizerKeys::KeyOfPhotoshopAboutText = "photoshop.about.text";
const char* const LocalizerKeys::KeyOfPhotoshopSwatchdialogFiltername = "photoshop.swatchdialog.filtername";
const char* const LocalizerKeys::KeyOfPhotoshopSwatchdialogCaption = "photoshop.swatchdialog.caption";
const char* const LocalizerKeys::KeyOfPhotoshopSwatchalertCaption = "photoshop.swatchalert.caption";
const char* const LocalizerKeys::KeyOfPhotoshopSwatchalertText = "photoshop.swatchalert.text";
const char* const LocalizerKeys::KeyOfAutoCADCreateColorBookButton = "autocad.createcolorbook.button";
const char* const LocalizerKeys::KeyOfAutoCADCreateColorBookDialogCaption
    = "autocad.createcolorbook.dialog.caption";
const char* const LocalizerKeys::KeyOfAutoCADCreateColorBookDialogFilter
    = "autocad.createcolorbook.dialog.filter";
// Ribbon and toolbar have matching sets of four: pickbuttonname, pickbuttontext and
// pickbuttontooltip in both, with panelname in one and toolbarname in the other. Neither set falls
// back on the other here, so each needs rows of its own.
const char* const LocalizerKeys::KeyOfRevitRibbonPanelname = "revit.ribbon.panelname";
const char* const LocalizerKeys::KeyOfRevitRibbonPickbuttonname = "revit.ribbon.pickbuttonname";
const char* const LocalizerKeys::KeyOfRevitRibbonPickbuttontext = "revit.ribbon.pickbuttontext";
const char* const LocalizerKeys::KeyOfRevitRibbonPickbuttontooltip = "revit.ribbon.pickbuttontooltip";
const char* const LocalizerKeys::KeyOfRevitSelectColorButton = "revit.selectcolor.button";
const char* const LocalizerKeys::KeyOfRevitToolbarToolbarname = "revit.toolbar.toolbarname";
const char* const LocalizerKeys::KeyOfRevitToolbarPickbuttonname = "revit.toolbar.pickbuttonname";
const char* const LocalizerKeys::KeyOfRevitToolbarPickbuttontext = "revit.toolbar.pickbuttontext";
const char* const LocalizerKeys::KeyOfRevitToolbarPickbuttontooltip = "revit.toolbar.pickbuttontooltip";
const char* const LocalizerKeys::KeyOfSketchupSelectcolorButton = "sketchup.selectcolor.button";
const char* const LocalizerKeys::KeyOfArchicadAddonName = "archicad.addon.name";
const char* const LocalizerKeys::KeyOfArchicadAddonDescription = "archicad.addon.description";
// A complete key that is also the beginning of archicad.addon.menu.picker and
// archicad.addon.menu.about. Dots are plain characters to this code, and no key inherits a text
// from a shorter one.
const char* const LocalizerKeys::KeyOfArchicadAddonMenu = "archicad.addon.menu";
const char* const LocalizerKeys::KeyOfArchicadAddonMenuPicker = "archicad.addon.menu.picker";
const char* const LocalizerKeys::KeyOfArchicadAddonMenuAbout = "archicad.addon.menu.about";
const char* const LocalizerKeys::KeyOfArchicadAddonExportButton = "archicad.addon.export.button";
const char* const LocalizerKeys::KeyOfArchicadAddonExportAsMaterial = "archicad.addon.export.as.material";
const char* const LocalizerKeys::KeyOfArchicadAddonExportAsPenset = "archicad.addon.export.as.penset";
const char* const LocalizerKeys::KeyOfArchicadAddonMaterialPrefix = "archicad.addon.material.prefix";
// The four tab captions have no literal here. A key renamed in TabPageTable changes here too, and
// removing the row of one of these pages stops the build at the static_assert in captionKeyOf().
const char* const LocalizerKeys::KeyOfTabBarTexturesCaption = captionKeyOf<PageOfTextures>();
const char* const LocalizerKeys::KeyOfTabBarColorTrendoraCaption = captionKeyOf<PageOfColorTrendora>();
const char* const LocalizerKeys::KeyOfTabBarProductsCaption = captionKeyOf<PageOfProducts>();
const char* const LocalizerKeys::KeyOfTabBarColorSchemesCaption = captionKeyOf<PageOfColorSchemes>();
const char* const LocalizerKeys::KeyOfSelectTexture = "textures.select.message";
const char* const LocalizerKeys::KeyOfMotto = "motto";
// The last constant that AllKeys() returns; the eight defined after it are not in its list.
const char* const LocalizerKeys::KeyOfLicenseCopyright = "license.copyright";
const char* const LocalizerKeys::KeyOfAboutBoxCaption = "aboutbox.caption";
const char* const LocalizerKeys::KeyOfAboutBoxMainText = "aboutbox.main";
const char* const LocalizerKeys::KeyOfAboutBoxCopyrightText = "aboutbox.copyright";
const char* const LocalizerKeys::KeyOfAboutBoxVersion = "aboutbox.version";
const char* const LocalizerKeys::KeyOfAboutBoxQtLicenseButton = "aboutbox.qt.license.button";
const char* const LocalizerKeys::KeyOfAboutBoxCloseButton = "aboutbox.close.button";
const char* const LocalizerKeys::KeyOf3DSMaxSelectColorButton = "3dsmax.select.color.button";
const char* const LocalizerKeys::KeyOfDontShowMto = "do.not.show.mto";

// Builds a new list at every call, so the caller may change the result freely. Nothing ties the
// list to the definitions: a constant left out here still compiles and still works with Localizer,
// and is simply absent from the result. To list a new key, add a line at the place that matches
// its definition.
QStringList LocalizerKeys::AllKeys()
{
    QStringList keys;
    // QLatin1String only wraps the pointer; appending it makes a QString with its own copy of the
    // text. Localizer::getTextByKey() decodes a constant as Latin-1 too, so an element of this
    // list and its constant ask for the same key.
    keys << QLatin1String(KeyOfCommonMainWindowCaption);
    keys << QLatin1String(KeyOfCommonConfirmationDialogCaption);
    keys << QLatin1String(KeyOfCommonFileDialogPaletteFileFilterName);
    keys << QLatin1String(KeyOfCommonFiledialogTextFileFilterName);
    keys << QLatin1String(KeyOfCommonFileDialogPaletteFileDefaultFileName);
    keys << QLatin1String(KeyOfCommonFileDialogPaletteFileOpenDialogCaption);
    keys << QLatin1String(KeyOfCommonFileDialogPaletteFileSaveDialogCaption);
    keys << QLatin1String(KeyOfCommonCancelButton);
    keys << QLatin1String(KeyOfColorPaletteCaption);
    keys << QLatin1String(KeyOfColorPaletteMotto);
    keys << QLatin1String(KeyOfColorPaletteCopyright);
    keys << QLatin1String(KeyOfColorPaletteSearchText);
    keys << QLatin1String(KeyOfColorPaletteNotFound);
    keys << QLatin1String(KeyOfMoodFilterAllMoods);
    keys << QLatin1String(KeyOfMoodFilterExteriorColors);
    keys << QLatin1String(KeyOfTiptextMoodFreshButton);
    keys << QLatin1String(KeyOfTiptextMoodCalmButton);
    keys << QLatin1String(KeyOfTiptextMoodWarmButton);
    keys << QLatin1String(KeyOfTiptextMoodRichButton);
    keys << QLatin1String(KeyOfTiptextMoodOffwhiteButton);
    keys << QLatin1String(KeyOfTiptextMoodNeutralButton);
    keys << QLatin1String(KeyOfHarmonizerPaletteSchemerTabCaption);
    keys << QLatin1String(KeyOfHarmonizerPaletteProductGroupsTabCaption);
    keys << QLatin1String(KeyOfHarmonizerPaletteSchemeHarmonic);
    keys << QLatin1String(KeyOfHarmonizerPaletteSchemeContrast);
    keys << QLatin1String(KeyOfHarmonizerPaletteSchemeWideContrast);
    keys << QLatin1String(KeyOfHarmonizerPaletteSchemeTonal);
    keys << QLatin1String(KeyOfHarmonizerPaletteSchemeDynamic);
    keys << QLatin1String(KeyOfHarmonizerPaletteSchemeDramatic);
    keys << QLatin1String(KeyOfHarmonizerPaletteSchemeTonalNeutral);
    keys << QLatin1String(KeyOfHarmonizerPaletteSchemeComplementaryNeutral);
    keys << QLatin1String(KeyOfHarmonizerDragDropMessage);
    keys << QLatin1String(KeyOfMypalettePaletteCaption);
    keys << QLatin1String(KeyOfMypalettePaletteLoad);
    keys << QLatin1String(KeyOfMypalettePaletteSave);
    keys << QLatin1String(KeyOfMypaletteClearPaletteButtonQuestion);
    keys << QLatin1String(KeyOfMypaletteNoteInstructions);
    keys << QLatin1String(KeyOfCapsureDialogCaption);
    keys << QLatin1String(KeyOfCapsureDialogTodo);
    keys << QLatin1String(KeyOfCapsureNoColorsFound);
    keys << QLatin1String(KeyOfColormatcherDialogTodo);
    keys << QLatin1String(KeyOfColormatcherDialogSelected);
    keys << QLatin1String(KeyOfColormatcherDialogNearest);
    keys << QLatin1String(KeyOfColormatcherDialogCaption);
    // No step sorts the list or drops duplicates, so the order of these lines is the order of the
    // result. A line inserted in the middle shifts the index of every later key.
    keys << QLatin1String(KeyOfTiptextHarmonizerPaletteSchemeHarmonic);
    keys << QLatin1String(KeyOfTiptextHarmonizerPaletteSchemeContrast);
    keys << QLatin1String(KeyOfTiptextHarmonizerPaletteSchemeWideContrast);
    keys << QLatin1String(KeyOfTiptextHarmonizerPaletteSchemeTonal);
    keys << QLatin1String(KeyOfTiptextHarmonizerPaletteSchemeDynamic);
    keys << QLatin1String(KeyOfTiptextHarmonizerPaletteSchemeDramatic);
    keys << QLatin1String(KeyOfTiptextHarmonizerPaletteSchemeTonalNeutral);
    keys << QLatin1String(KeyOfTiptextHarmonizerPaletteSchemeComplementaryNeutral);
    keys << QLatin1String(KeyOfTiptextHarmonizerPaletteSchemeToTonalNeutral);
    keys << QLatin1String(KeyOfTiptextHarmonizerPaletteSchemeToComplementaryNeutral);
    keys << QLatin1String(KeyOfTiptextMypaletteClearpalettebutton);
    keys << QLatin1String(KeyOfTiptextMypaletteGridon);
    keys << QLatin1String(KeyOfTiptextMypaletteGridoff);
    keys << QLatin1String(KeyOfTiptextMypaletteDeletechip);
    keys << QLatin1String(KeyOfTiptextMypalettePaletteNote);
    keys << QLatin1String(KeyOfTiptextCardselectColormatchButton);
    keys << QLatin1String(KeyOfPhotoshopCreateswatchButton);
    keys << QLatin1String(KeyOfPhotoshopSelectcolorButton);
    keys << QLatin1String(KeyOfPhotoshopAboutCaption);
    keys << QLatin1String(KeyOfPhotoshopAboutText);
    keys << QLatin1String(KeyOfPhotoshopSwatchdialogFiltername);
    keys << QLatin1String(KeyOfPhotoshopSwatchdialogCaption);
    keys << QLatin1String(KeyOfPhotoshopSwatchalertCaption);
    keys << QLatin1String(KeyOfPhotoshopSwatchalertText);
    keys << QLatin1String(KeyOfAutoCADCreateColorBookButton);
    keys << QLatin1String(KeyOfAutoCADCreateColorBookDialogCaption);
    keys << QLatin1String(KeyOfAutoCADCreateColorBookDialogFilter);
    keys << QLatin1String(KeyOfRevitRibbonPanelname);
    keys << QLatin1String(KeyOfRevitRibbonPickbuttonname);
    keys << QLatin1String(KeyOfRevitRibbonPickbuttontext);
    keys << QLatin1String(KeyOfRevitRibbonPickbuttontooltip);
    keys << QLatin1String(KeyOfRevitSelectColorButton);
    keys << QLatin1String(KeyOfRevitToolbarToolbarname);
    keys << QLatin1String(KeyOfRevitToolbarPickbuttonname);
    keys << QLatin1String(KeyOfRevitToolbarPickbuttontext);
    keys << QLatin1String(KeyOfRevitToolbarPickbuttontooltip);
    keys << QLatin1String(KeyOfSketchupSelectcolorButton);
    keys << QLatin1String(KeyOfArchicadAddonName);
    keys << QLatin1String(KeyOfArchicadAddonDescription);
    keys << QLatin1String(KeyOfArchicadAddonMenu);
    keys << QLatin1String(KeyOfArchicadAddonMenuPicker);
    keys << QLatin1String(KeyOfArchicadAddonMenuAbout);
    keys << QLatin1String(KeyOfArchicadAddonExportButton);
    keys << QLatin1String(KeyOfArchicadAddonExportAsMaterial);
    keys << QLatin1String(KeyOfArchicadAddonExportAsPenset);
    keys << QLatin1String(KeyOfArchicadAddonMaterialPrefix);
    // The tab captions arrive here through the constants, so a key renamed in TabPageTable needs
    // no change to these four lines.
    keys << QLatin1String(KeyOfTabBarTexturesCaption);
    keys << QLatin1String(KeyOfTabBarColorTrendoraCaption);
    keys << QLatin1String(KeyOfTabBarProductsCaption);
    keys << QLatin1String(KeyOfTabBarColorSchemesCaption);
    keys << QLatin1String(KeyOfSelectTexture);
    keys << QLatin1String(KeyOfMotto);
    // The list ends here. Code that walks it does not meet the about-box keys,
    // KeyOf3DSMaxSelectColorButton or KeyOfDontShowMto and has to name those itself.
    keys << QLatin1String(KeyOfLicenseCopyright);
    return keys;
}

} // namespace Quarel
