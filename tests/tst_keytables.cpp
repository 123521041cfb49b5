/*
 * Checks the string constants for settings, texts and theme items, the values of enumerators, and
 * the table of tab bar pages. Three tables hold each constant beside a literal copy of its text.
 * initTestCase() writes a collection under the literals, and the reading tests ask for the same
 * entries through the constants, so the two meet only when they are equal. The position of a row
 * in its table makes its stored value, which ties the writing and the reading loops to the same
 * tables. The page tests then compare TabPageTable with the enum, the locale keys and the settings
 * table.
 */
#include "config/CollectionSettings.h"
#include "config/Localizer.h"
#include "config/LocalizerKeys.h"
#include "config/Theme.h"
#include "database/CollectionSettingKeys.h"
#include "database/DBManager.h"
#include "database/TabPageTable.h"
#include "inc/SharedTypes.h"
#include "picker/CardRollerWidget.h"
#include "widgets/DropDownButton.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/LookupFolderScope.h"
#include "support/TestFolder.h"

#include <QSet>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

using namespace Quarel;

namespace {

// A key constant beside the key text it must hold.
struct KeyRow
{
    // The identifier as written in the source, made by the # operator. It names the culprit in
    // failure messages, and its prefix tells value words from keys.
    const char* name;
    // What the program's constant really holds; the reading tests look entries up under this.
    const char* constant;
    // The literal typed in this test, independent of the constant; initTestCase() stores entries
    // under this. Filling it from the constant would make every comparison pass.
    const char* text;
};

// clang-format off
#define SETTING(name, text) { #name, CollectionSettingKeys::name, text }
// The argument is used twice, once as a string and once as a qualified name, so removing or
// renaming a constant breaks the build here instead of dropping its row unnoticed.
#define TEXT(name, text) { #name, LocalizerKeys::name, text }
// Keys of the theme table are members of Theme itself, not of a separate key namespace as for the
// other two tables.
#define THEME(name, text) { #name, Theme::name, text }
// clang-format on

// Every key of a collection's SETTING rows and every value word, as the collection format writes them.
const std::vector<KeyRow> SettingKeys {
    SETTING(KeyOfCollectionName, "collection.name"),
    SETTING(KeyOfCollectionEnabled, "collection.enabled"),
    SETTING(KeyOfMaxChipsOnAPage, "max.chips.on.a.page"),
    SETTING(KeyOfCardType, "card.type"),
    SETTING(KeyOfNumOfSegments, "num.of.segments"),
    SETTING(KeyOfFirstSegmentAngle, "first.segment.angle"),
    SETTING(KeyOfSegmentIncrementOrientation, "segment.increment.orientation"),
    SETTING(KeyOfCardMode, "mode.card"),
    SETTING(KeyOfMoodMode, "mode.mood"),
    SETTING(KeyOfHasExteriorFilter, "has.exterior.filter"),
    SETTING(KeyOfMoodVisible, "mood.visible"),
    SETTING(KeyOfHasProductGroupsPage, "has.product.groups.page"),
    SETTING(KeyOfProductGroupsMode, "product.groups.mode"),
    SETTING(KeyOfHasTexturesPage, "has.textures.page"),
    SETTING(KeyOfHasColorTrendoraPage, "has.color.trendora.page"),
    SETTING(KeyOfHasColorSchemesPage, "has.color.schemes.page"),
    SETTING(KeyOfMustFill, "must.fill"),
    SETTING(KeyOfOpacities, "opacities"),
    SETTING(KeyOfSchemes, "schemes"),
    SETTING(KeyOfColorMatchShowsRGBAndDe, "color.match.show.rgb.and.de"),
    SETTING(KeyOfColorTooltipShowsCardName, "color.tooltip.show.card.name"),
    SETTING(KeyOfColorTooltipShowsColorName, "color.tooltip.show.color.name"),
    SETTING(KeyOfColorTooltipShowsColorCode, "color.tooltip.show.color.code"),
    SETTING(KeyOfColorTooltipShowsAuxiliaryInfo, "color.tooltip.show.auxiliary"),
    SETTING(KeyOfColorTooltipShowsCollectionName, "color.tooltip.show.collection.name"),
    SETTING(KeyOfColorTooltipShowsPageName, "color.tooltip.show.page.name"),
    SETTING(KeyOfColorTooltipShowsPageIndex, "color.tooltip.show.page.index"),
    SETTING(KeyOfColorTooltipShowsPageSegment, "color.tooltip.show.page.segment"),
    SETTING(KeyOfColorTooltipShowsRowCode, "color.tooltip.show.row.code"),
    SETTING(KeyOfColorTooltipShowsRowName, "color.tooltip.show.row.name"),
    SETTING(KeyOfColorTooltipShowsRowAdditionalNames, "color.tooltip.show.row.additional.names"),
    SETTING(KeyOfColorTooltipShowsRowAuxiliaryInfo, "color.tooltip.show.row.auxiliary.info"),
    SETTING(KeyOfColorTooltipShowsRowSegment, "color.tooltip.show.row.segment"),
    SETTING(KeyOfColorTooltipShowsRowIndex, "color.tooltip.show.row.row.index"),
    SETTING(KeyOfColorNameOrder, "color.name.order"),
    SETTING(KeyOfColorAuxiliaryOrder, "color.auxiliary.order"),
    SETTING(KeyOfColorNameSearchOrder, "color.name.search.order"),
    SETTING(KeyOfCie2000DDeltaIntervals, "cie2000.delta.intervals"),
    SETTING(KeyOfTabBarPages, "tab.bar.page"),
    SETTING(KeyOfColorTrendoraChipWidth, "widget.color.trendora.chip.width"),
    SETTING(KeyOfColorTrendoraChipHeight, "widget.color.trendora.chip.height"),
    SETTING(KeyOfHeaderLink, "header.link"),
    SETTING(KeyOfHelpLink, "help.link"),
    SETTING(KeyOfTextureSize, "texture.size"),
    SETTING(KeyOfSavePaletteTextFormatAlloved, "save.palette.text.format"),
    SETTING(KeyOfCapsureEnabled, "capsure.enabled"),
    SETTING(KeyOfCapsureFileNameToWatch, "capsure.filename.to.watch"),
    SETTING(KeyOfCapsureFolderToWatch_MACOS, "capsure.folder.to.watch.macos"),
    SETTING(KeyOfCapsureFolderToWatch_WINDOWS, "capsure.folder.to.watch.windows"),
    SETTING(KeyOfPageNameDisplayOrder, "page.name.display.order"),
    SETTING(KeyOfPageExtraDisplayOrder, "page.extra.display.order"),
    SETTING(KeyOfPageNameSearchOrder, "page.name.search.order"),
    SETTING(KeyOfRowNameDisplayOrder, "row.name.display.order"),
    SETTING(KeyOfRowExtraDisplayOrder, "row.extra.display.order"),
    SETTING(KeyOfRowNameSearchOrder, "row.name.search.order"),
    SETTING(Value_PageOfColorSchemes, "PageOfColorSchemes"),
    SETTING(Value_PageOfProducts, "PageOfProducts"),
    SETTING(Value_PageOfColorTrendora, "PageOfColorTrendora"),
    SETTING(Value_PageOfTextures, "PageOfTextures"),
    SETTING(Value_SchemeHarmonic, "harmonic"),
    SETTING(Value_SchemeContrast, "contrast"),
    SETTING(Value_SchemeWideContrast, "wide contrast"),
    SETTING(Value_SchemeDynamic, "dynamic"),
    SETTING(Value_SchemeDramatic, "dramatic"),
    SETTING(Value_SchemeNeutral, "neutral"),
    SETTING(Value_SchemeTonalNeutral, "tonal neutral"),
    SETTING(Value_SchemeComplementaryNeutral, "complementary neutral"),
    SETTING(Value_GroupsWithProductTooltip, "GroupsWithProductTooltip"),
    SETTING(Value_Products, "Products"),
};

// Every key of the LOCALE rows.
const std::vector<KeyRow> TextKeys {
    TEXT(KeyOfCommonMainWindowCaption, "common.mainwindow.caption"),
    TEXT(KeyOfCommonConfirmationDialogCaption, "common.confirmation.dialog.caption"),
    TEXT(KeyOfCommonFileDialogPaletteFileFilterName, "common.filedialog.palettefile.filtername"),
    TEXT(KeyOfCommonFiledialogTextFileFilterName, "common.filedialog.textfile.filtername"),
    TEXT(KeyOfCommonFileDialogPaletteFileDefaultFileName, "common.filedialog.palettefile.defaultfilename"),
    TEXT(
        KeyOfCommonFileDialogPaletteFileOpenDialogCaption, "common.filedialog.palettefile.opendialogcaption"),
    TEXT(
        KeyOfCommonFileDialogPaletteFileSaveDialogCaption, "common.filedialog.palettefile.savedialogcaption"),
    TEXT(KeyOfCommonCancelButton, "common.cancel.button"),
    TEXT(KeyOfColorPaletteCaption, "color.palette.caption"),
    TEXT(KeyOfColorPaletteMotto, "color.palette.motto"),
    TEXT(KeyOfColorPaletteCopyright, "color.palette.copyright"),
    TEXT(KeyOfColorPaletteSearchText, "color.palette.enter.search.text"),
    TEXT(KeyOfColorPaletteNotFound, "color.palette.not.found"),
    TEXT(KeyOfMoodFilterAllMoods, "mood.filter.all.moods"),
    TEXT(KeyOfMoodFilterExteriorColors, "mood.filter.exterior.colors"),
    TEXT(KeyOfTiptextMoodFreshButton, "tiptext.mood.fresh.button"),
    TEXT(KeyOfTiptextMoodCalmButton, "tiptext.mood.calm.button"),
    TEXT(KeyOfTiptextMoodWarmButton, "tiptext.mood.warm.button"),
    TEXT(KeyOfTiptextMoodRichButton, "tiptext.mood.rich.button"),
    TEXT(KeyOfTiptextMoodOffwhiteButton, "tiptext.mood.offwhite.button"),
    TEXT(KeyOfTiptextMoodNeutralButton, "tiptext.mood.neutral.button"),
    TEXT(KeyOfHarmonizerPaletteSchemerTabCaption, "harmonizer.palette.schemer.tab.caption"),
    TEXT(KeyOfHarmonizerPaletteProductGroupsTabCaption, "harmonizer.palette.product.groups.tab.caption"),
    TEXT(KeyOfHarmonizerPaletteSchemeHarmonic, "harmonizer.palette.scheme.harmonic"),
    TEXT(KeyOfHarmonizerPaletteSchemeContrast, "harmonizer.palette.scheme.contrast"),
    TEXT(KeyOfHarmonizerPaletteSchemeWideContrast, "harmonizer.palette.scheme.wide.contrast"),
    TEXT(KeyOfHarmonizerPaletteSchemeTonal, "harmonizer.palette.scheme.tonal"),
    TEXT(KeyOfHarmonizerPaletteSchemeDynamic, "harmonizer.palette.scheme.dynamic"),
    TEXT(KeyOfHarmonizerPaletteSchemeDramatic, "harmonizer.palette.scheme.dramatic"),
    TEXT(KeyOfHarmonizerPaletteSchemeTonalNeutral, "harmonizer.palette.scheme.tonal.neutral"),
    TEXT(KeyOfHarmonizerPaletteSchemeComplementaryNeutral, "harmonizer.palette.scheme.complementary.neutral"),
    TEXT(KeyOfHarmonizerDragDropMessage, "harmonizer.drag.drop.message"),
    TEXT(KeyOfMypalettePaletteCaption, "mypalette.palette.caption"),
    TEXT(KeyOfMypalettePaletteLoad, "mypalette.palette.load"),
    TEXT(KeyOfMypalettePaletteSave, "mypalette.palette.save"),
    TEXT(KeyOfMypaletteClearPaletteButtonQuestion, "mypalette.clearpalettebutton.question"),
    TEXT(KeyOfMypaletteNoteInstructions, "mypalette.note.instructions"),
    TEXT(KeyOfCapsureDialogCaption, "capsure.dialog.caption"),
    TEXT(KeyOfCapsureDialogTodo, "capsure.dialog.todo"),
    TEXT(KeyOfCapsureNoColorsFound, "capsure.no.colors.found"),
    TEXT(KeyOfColormatcherDialogTodo, "colormatcher.dialog.todo"),
    TEXT(KeyOfColormatcherDialogSelected, "colormatcher.dialog.selected"),
    TEXT(KeyOfColormatcherDialogNearest, "colormatcher.dialog.nearest"),
    TEXT(KeyOfColormatcherDialogCaption, "colormatcher.dialog.caption"),
    TEXT(KeyOfTiptextHarmonizerPaletteSchemeHarmonic, "tiptext.harmonizer.palette.scheme.harmonic"),
    TEXT(KeyOfTiptextHarmonizerPaletteSchemeContrast, "tiptext.harmonizer.palette.scheme.contrast"),
    TEXT(KeyOfTiptextHarmonizerPaletteSchemeWideContrast, "tiptext.harmonizer.palette.scheme.wide.contrast"),
    TEXT(KeyOfTiptextHarmonizerPaletteSchemeTonal, "tiptext.harmonizer.palette.scheme.tonal"),
    TEXT(KeyOfTiptextHarmonizerPaletteSchemeDynamic, "tiptext.harmonizer.palette.scheme.dynamic"),
    TEXT(KeyOfTiptextHarmonizerPaletteSchemeDramatic, "tiptext.harmonizer.palette.scheme.dramatic"),
    TEXT(KeyOfTiptextHarmonizerPaletteSchemeTonalNeutral, "tiptext.harmonizer.palette.scheme.tonal.neutral"),
    TEXT(KeyOfTiptextHarmonizerPaletteSchemeComplementaryNeutral,
        "tiptext.harmonizer.palette.scheme.complementary.neutral"),
    TEXT(KeyOfTiptextHarmonizerPaletteSchemeToTonalNeutral,
        "tiptext.harmonizer.palette.scheme.to.tonal.neutral"),
    TEXT(KeyOfTiptextHarmonizerPaletteSchemeToComplementaryNeutral,
        "tiptext.harmonizer.palette.scheme.to.complementary.neutral"),
    TEXT(KeyOfTiptextMypaletteClearpalettebutton, "tiptext.mypalette.clearpalettebutton"),
    TEXT(KeyOfTiptextMypaletteGridon, "tiptext.mypalette.gridon"),
    TEXT(KeyOfTiptextMypaletteGridoff, "tiptext.mypalette.gridoff"),
    TEXT(KeyOfTiptextMypaletteDeletechip, "tiptext.mypalette.deletechip"),
    TEXT(KeyOfTiptextMypalettePaletteNote, "tiptext.mypalette.palette.note"),
    TEXT(KeyOfTiptextCardselectColormatchButton, "tiptext.cardselect.colormatch.button"),
    TEXT(KeyOfPhotoshopCreateswatchButton, "photoshop.createswatch.button"),
    TEXT(KeyOfPhotoshopSelectcolorButton, "photoshop.selectcolor.button"),
    TEXT(KeyOfPhotoshopAboutCaption, "photoshop.about.caption"),
    TEXT(KeyOfPhotoshopAboutText, "photoshop.about.text"),
    TEXT(KeyOfPhotoshopSwatchdialogFiltername, "photoshop.swatchdialog.filtername"),
    TEXT(KeyOfPhotoshopSwatchdialogCaption, "photoshop.swatchdialog.caption"),
    TEXT(KeyOfPhotoshopSwatchalertCaption, "photoshop.swatchalert.caption"),
    TEXT(KeyOfPhotoshopSwatchalertText, "photoshop.swatchalert.text"),
    TEXT(KeyOfAutoCADCreateColorBookButton, "autocad.createcolorbook.button"),
    TEXT(KeyOfAutoCADCreateColorBookDialogCaption, "autocad.createcolorbook.dialog.caption"),
    TEXT(KeyOfAutoCADCreateColorBookDialogFilter, "autocad.createcolorbook.dialog.filter"),
    TEXT(KeyOfRevitRibbonPanelname, "revit.ribbon.panelname"),
    TEXT(KeyOfRevitRibbonPickbuttonname, "revit.ribbon.pickbuttonname"),
    TEXT(KeyOfRevitRibbonPickbuttontext, "revit.ribbon.pickbuttontext"),
    TEXT(KeyOfRevitRibbonPickbuttontooltip, "revit.ribbon.pickbuttontooltip"),
    TEXT(KeyOfRevitSelectColorButton, "revit.selectcolor.button"),
    TEXT(KeyOfRevitToolbarToolbarname, "revit.toolbar.toolbarname"),
    TEXT(KeyOfRevitToolbarPickbuttonname, "revit.toolbar.pickbuttonname"),
    TEXT(KeyOfRevitToolbarPickbuttontext, "revit.toolbar.pickbuttontext"),
    TEXT(KeyOfRevitToolbarPickbuttontooltip, "revit.toolbar.pickbuttontooltip"),
    TEXT(KeyOfSketchupSelectcolorButton, "sketchup.selectcolor.button"),
    TEXT(KeyOfArchicadAddonName, "archicad.addon.name"),
    TEXT(KeyOfArchicadAddonDescription, "archicad.addon.description"),
    TEXT(KeyOfArchicadAddonMenu, "archicad.addon.menu"),
    TEXT(KeyOfArchicadAddonMenuPicker, "archicad.addon.menu.picker"),
    TEXT(KeyOfArchicadAddonMenuAbout, "archicad.addon.menu.about"),
    TEXT(KeyOfArchicadAddonExportButton, "archicad.addon.export.button"),
    TEXT(KeyOfArchicadAddonExportAsMaterial, "archicad.addon.export.as.material"),
    TEXT(KeyOfArchicadAddonExportAsPenset, "archicad.addon.export.as.penset"),
    TEXT(KeyOfArchicadAddonMaterialPrefix, "archicad.addon.material.prefix"),
    TEXT(KeyOfTabBarTexturesCaption, "tab.bar.textures.caption"),
    TEXT(KeyOfTabBarColorTrendoraCaption, "tab.bar.color.trendora.caption"),
    TEXT(KeyOfTabBarProductsCaption, "tab.bar.products.caption"),
    TEXT(KeyOfTabBarColorSchemesCaption, "tab.bar.color.schemes.caption"),
    TEXT(KeyOfSelectTexture, "textures.select.message"),
    TEXT(KeyOfMotto, "motto"),
    TEXT(KeyOfLicenseCopyright, "license.copyright"),
    TEXT(KeyOfAboutBoxCaption, "aboutbox.caption"),
    TEXT(KeyOfAboutBoxMainText, "aboutbox.main"),
    TEXT(KeyOfAboutBoxCopyrightText, "aboutbox.copyright"),
    TEXT(KeyOfAboutBoxVersion, "aboutbox.version"),
    TEXT(KeyOfAboutBoxQtLicenseButton, "aboutbox.qt.license.button"),
    TEXT(KeyOfAboutBoxCloseButton, "aboutbox.close.button"),
    TEXT(KeyOf3DSMaxSelectColorButton, "3dsmax.select.color.button"),
    TEXT(KeyOfDontShowMto, "do.not.show.mto"),
};

// Every key of the THEME rows.
const std::vector<KeyRow> ThemeKeys {
    THEME(KeyOfWidgetMainBackgroundImage, "image.widget.main.background"),
    THEME(KeyOfPreferredFontFaces, "list.of.preferred.font.faces"),
    THEME(KeyOfWidgetBarBackgroundImage, "image.widget.bar.background"),
    THEME(KeyOfDropDownArrowUpImage, "image.widget.dropdown.arrow.up"),
    THEME(KeyOfDropDownArrowDownImage, "image.widget.dropdown.arrow.down"),
    THEME(KeyOfCollectionSelectorTextColor, "color.widget.collectionselector.text"),
    THEME(KeyOfColorWheelWidgetBackgroundImage, "image.widget.color.wheel.background"),
    THEME(KeyOfMoodCalmNormalImage, "image.mood.calm.normal"),
    THEME(KeyOfMoodCalmSelectedImage, "image.mood.calm.selected"),
    THEME(KeyOfMoodFreshNormalImage, "image.mood.fresh.normal"),
    THEME(KeyOfMoodFreshSelectedImage, "image.mood.fresh.selected"),
    THEME(KeyOfMoodNeutralNormalImage, "image.mood.neutral.normal"),
    THEME(KeyOfMoodNeutralSelectedImage, "image.mood.neutral.selected"),
    THEME(KeyOfMoodOffwhiteNormalImage, "image.mood.offwhite.normal"),
    THEME(KeyOfMoodOffwhiteSelectedImage, "image.mood.offwhite.selected"),
    THEME(KeyOfMoodRichNormalImage, "image.mood.rich.normal"),
    THEME(KeyOfMoodRichSelectedImage, "image.mood.rich.selected"),
    THEME(KeyOfMoodWarmNormalImage, "image.mood.warm.normal"),
    THEME(KeyOfMoodWarmSelectedImage, "image.mood.warm.selected"),
    THEME(KeyOfTickNormalImage, "image.tick.normal"),
    THEME(KeyOfMoodAllMoodsImage, "image.mood.all.moods"),
    THEME(KeyOfMoodExternalColorsOnlyImage, "image.mood.external.colors.only"),
    THEME(KeyOfMoodDisabledImage, "image.mood.disabled"),
    THEME(KeyOfSearchWidgetMagnifyingGlassImage, "image.widget.search.magnifying.glass"),
    THEME(KeyOfRollBackwardNormalImage, "image.widget.roll.backward.normal"),
    THEME(KeyOfRollBackwardDownImage, "image.widget.roll.backward.down"),
    THEME(KeyOfRollForwardNormalImage, "image.widget.roll.forward.normal"),
    THEME(KeyOfRollForwardDownImage, "image.widget.roll.forward.down"),
    THEME(KeyOfSchemeContrastingNormalImage, "image.scheme.contrasting.normal"),
    THEME(KeyOfSchemeContrastingSelectedImage, "image.scheme.contrasting.selected"),
    THEME(KeyOfSchemeDramaticNormalImage, "image.scheme.dramatic.normal"),
    THEME(KeyOfSchemeDramaticSelectedImage, "image.scheme.dramatic.selected"),
    THEME(KeyOfSchemeDynamicNormalImage, "image.scheme.dynamic.normal"),
    THEME(KeyOfSchemeDynamicSelectedImage, "image.scheme.dynamic.selected"),
    THEME(KeyOfSchemeHarmonisingNormalImage, "image.scheme.harmonising.normal"),
    THEME(KeyOfSchemeHarmonisingSelectedImage, "image.scheme.harmonising.selected"),
    THEME(KeyOfSchemeNeutralNormalImage, "image.scheme.tonal.neutral.normal"),
    THEME(KeyOfSchemeNeutralSelectedImage, "image.scheme.tonal.neutral.selected"),
    THEME(KeyOfSchemeWideContrastNormalImage, "image.scheme.wide.contrast.normal"),
    THEME(KeyOfSchemeWideContrastSelectedImage, "image.scheme.wide.contrast.selected"),
    THEME(KeyOfMyPaletteEraserImage, "image.mypalette.eraser"),
    THEME(KeyOfMyPaletteGridOffImage, "image.mypalette.grid.off"),
    THEME(KeyOfMyPaletteTrashImage, "image.mypalette.trash"),
    THEME(KeyOfMyPaletteZoomImage, "image.mypalette.zoom"),
    THEME(KeyOfMyPaletteClearPaletteQuestionImage, "image.mypalette.clear.question.icon"),
    THEME(KeyOfMyPaletteFullBackButtonImage, "image.mypalettefull.back"),
    THEME(KeyOfMyPaletteFullSliderBackgroundImage, "image.mypalettefull.slider.background"),
    THEME(KeyOfMyPaletteFullSliderThumbImage, "image.mypalettefull.slider.thumb"),
    THEME(KeyOfColorTrendoraGroupOpenImage, "image.color.trendora.group.open"),
    THEME(KeyOfColorTrendoraGroupClosedImage, "image.color.trendora.group.closed"),
    THEME(KeyOfVerticalScrollbarThumbImage, "image.vertical.scrollbar.thumb"),
    THEME(KeyOfComplementaryNeutralMarkerNormalImage, "image.complementary.neutral.marker.normal"),
    THEME(KeyOfComplementaryNeutralMarkerSelectedImage, "image.complementary.neutral.marker.selected"),
    THEME(KeyOfHeaderImage, "image.banner"),
    THEME(KeyOfIconImage, "image.window.icon"),
    THEME(KeyOfCapsureButtonImage, "image.capsure.button.normal"),
    THEME(KeyOfAboutBoxLogoImage, "image.about.logo"),
    THEME(KeyOfMtoImage, "image.mto"),
};

#undef SETTING
#undef TEXT
#undef THEME

// An enumerator beside the value it must have. A name missing from the code stops this test from
// compiling.
struct EnumeratorRow
{
    // The spelling passed to the macro, qualifier included, as in "Theme::FontSizeSmall".
    // enumeratorsHoldTheirValues() requires it to be unique.
    const char* name;
    // The enumerator converted to int, so that enumerators of unrelated enums fit in one table.
    int value;
    // The number written by hand in the table; changing an enumerator means changing this on
    // purpose as well.
    int expected;
};

// The explicit int(name) conversion is valid for scoped and unscoped enums alike. The macro is
// undefined after the table, as its name is too general to leave around.
#define ENUMERATOR(name, expected)                                                                           \
    {                                                                                                        \
#name, int(name), expected                                                                           \
    }

// Every enumerator the design names, with its value.
const std::vector<EnumeratorRow> Enumerators {
    ENUMERATOR(MoodRich, 4),
    ENUMERATOR(SchemeHarmonic, 1),
    ENUMERATOR(SchemeContrast, 2),
    ENUMERATOR(SchemeWideContrast, 3),
    ENUMERATOR(SchemeDynamic, 4),
    ENUMERATOR(SchemeDramatic, 5),
    ENUMERATOR(SchemeNeutral, 6),
    ENUMERATOR(SchemeTonalNeutral, 7),
    ENUMERATOR(SchemeComplementaryNeutral, 8),
    ENUMERATOR(PageOfColorSchemes, 1),
    ENUMERATOR(PageOfProducts, 2),
    ENUMERATOR(PageOfColorTrendora, 4),
    ENUMERATOR(PageOfTextures, 8),
    ENUMERATOR(DirectionForward, 0),
    ENUMERATOR(DirectionBackward, 1),
    ENUMERATOR(DragSourceColorSchemer, 2),
    ENUMERATOR(DragSourceMyPalette, 3),
    ENUMERATOR(DragSourceColorTrendora, 4),
    ENUMERATOR(CardTypeNormal, 1),
    ENUMERATOR(CardTypePellund, 2),
    ENUMERATOR(MoodModeNormal, 1),
    ENUMERATOR(MoodModeWarmFreshEquals, 2),
    ENUMERATOR(ModeColorToColor, 1),
    ENUMERATOR(ModeCardToCard, 2),
    ENUMERATOR(GroupsWithProductTooltip, 0),
    ENUMERATOR(Products, 1),
    ENUMERATOR(CW, 1),
    ENUMERATOR(CCW, 2),
    ENUMERATOR(Theme::FontSizeXSmall, 0),
    ENUMERATOR(Theme::FontSizeSmall, 1),
    ENUMERATOR(Theme::FontSizeNormal, 2),
    ENUMERATOR(Theme::FontSizeLarge, 3),
    ENUMERATOR(Theme::FontSizeXLarge, 4),
    ENUMERATOR(CardRollerWidget::ColorPagePosPrevious, 0),
    ENUMERATOR(CardRollerWidget::ColorPagePosCurrent, 1),
    ENUMERATOR(CardRollerWidget::ColorPagePosNext, 2),
    ENUMERATOR(DropDownButton::ArrowUp, 0),
    ENUMERATOR(DropDownButton::ArrowDown, 1),
};

#undef ENUMERATOR

// The reading tests address the collection by this UUID, while the builder's add calls use the
// numeric PaintsId; addCollection() is given both and so links them.
const QUuid Paints(QStringLiteral("{7a1e0c52-3d4b-4f61-9a2e-5b8c9d0e1f23}"));
constexpr qint64 PaintsId = 1;
// Tested against the identifier in KeyRow::name, not against the text: Value_Products holds just
// "Products", which carries no such mark.
const QString ValueWordPrefix = QStringLiteral("Value_");

// Separates the words a setting may contain from the keys a setting is stored under. Of the 69
// rows in SettingKeys 14 are such words, for example Value_SchemeHarmonic, which leaves 55 real
// keys. Both initTestCase() and settingsAreReadUnderEveryKey() skip by this rule, so they stay in
// step. A new value word without the prefix would be stored and read as if it were a key.
bool isValueWord(const KeyRow& row)
{
    return QLatin1String(row.name).startsWith(ValueWordPrefix);
}

// Gives each row a value of its own, so a constant that holds another row's key is caught too:
// "card.type" is at index 3 and must read "setting 3", while "num.of.segments" at index 4 must
// read "setting 4".
QString storedSetting(int index)
{
    return QStringLiteral("setting %1").arg(index);
}

// The word in front differs from that of storedSetting() and storedItem(), so index 7 gives "text
// 7" here and a value fetched from the wrong kind of row cannot match.
QString storedText(int index)
{
    return QStringLiteral("text %1").arg(index);
}

// Builds bytes rather than a QString because GetThemeEntry() fills a QByteArray, and the two are
// compared without any conversion.
QByteArray storedItem(int index)
{
    return QByteArray("item ") + QByteArray::number(index);
}

// The pages of the enum. No default: -Wswitch names a page added to the enum and not here.
bool isTabBarPage(TabBarPage page)
{
    switch (page) {
    // PageNone is an enumerator but stands for no page, so no row is expected for it. It needs its
    // own case to keep the switch complete for -Wswitch.
    case PageNone:
        return false;
    case PageOfColorSchemes:
    case PageOfProducts:
    case PageOfColorTrendora:
    case PageOfTextures:
        return true;
    }
    // Reached by values that match no enumerator, such as the 16 made by the bit loop in
    // everyTabPageHasOneRow(). They count as no page, so a table row carrying one fails that test.
    return false;
}

// Bits 0 to 30 are the ones a positive 32-bit int can hold: the last shift is 1 << 30, or
// 1073741824, and one more would reach the sign bit.
constexpr int BitsOfAPage = 31;

} // namespace

// A typo in a key constant silently turns its setting, text or image into the default:
// each constant is checked against its text, and read back from a collection that stores
// a distinct value under every key. The enumerators the design names are checked by name and value.
class TestKeyTables : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this once before the other slots and runs none of them if it fails, so the
    // reading tests can count on a complete collection.
    void initTestCase();
    void tableSizes();
    void constantsHoldTheirTexts();
    void enumeratorsHoldTheirValues();
    void settingsAreReadUnderEveryKey();
    void textsAreReadUnderEveryKey();
    void themeItemsAreReadUnderEveryKey();
    void everyTabPageHasOneRow();
    void everyTabCaptionIsALocaleKey();
    void everyTabPageSettingIsPinned();

private:
    // Holds the database for the whole run. Members are destroyed in reverse order, so m_lookup,
    // which is pointed at this folder, goes first; keep the two in this order.
    TestFolder m_folder;
    // A member rather than a local of initTestCase(), because the lookup folder has to stay set
    // while the later slots read.
    LookupFolderScope m_lookup;
};

// Writes one collection with a distinct value under every key, using the literal texts and never
// the constants. If the constants were used here, a typo would be written and read back alike and
// no test would notice. The collection is declared and enabled before begin(), the rows go in
// between begin() and commit(), and the lookup folder is set last, when the content is complete.
void TestKeyTables::initTestCase()
{
    Tools::CollectionBuilder builder(m_folder.databasePath(QStringLiteral("keys.db")));
    builder.addSystemWideCollection();
    builder.addCollection(PaintsId, Paints, QStringLiteral("Paints"), 1);
    builder.enableCollection(PaintsId);
    // QVERIFY returns from the slot on failure, so no row is added unless begin() succeeded. The
    // loops below then add 54 settings, 105 texts and 58 theme items, 217 in all.
    QVERIFY(builder.begin());
    // The index is an int because it becomes part of the stored value; the cast back to size_t
    // fits the vector's at(), which also checks the range.
    for (int i = 0; i < int(SettingKeys.size()); ++i) {
        const KeyRow& row = SettingKeys.at(size_t(i));
        // Two kinds of row are left out. Value words are no keys, and "collection.enabled" belongs
        // to the enableCollection() call above: storing "setting 1" under it would clash with the
        // "1" that settingsAreReadUnderEveryKey() expects.
        if (!isValueWord(row) && qstrcmp(row.text, "collection.enabled") != 0)
            builder.addSetting(PaintsId, QLatin1String(row.text), storedSetting(i));
    }
    for (int i = 0; i < int(TextKeys.size()); ++i)
        builder.addText(PaintsId, QLatin1String(TextKeys.at(size_t(i)).text), storedText(i));
    // Theme rows are numbered from 0 again, so "image.widget.dropdown.arrow.up", the fourth row,
    // gets "item 3".
    for (int i = 0; i < int(ThemeKeys.size()); ++i)
        builder.addTheme(PaintsId, QLatin1String(ThemeKeys.at(size_t(i)).text), storedItem(i));
    // Commit before asking isOk(): the add calls are not checked one by one, so the state after
    // the commit has to speak for all of them.
    QVERIFY(builder.commit());
    QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
    // Set after the commit, and needed by the three reading tests: DBManager and Localizer are
    // given just a UUID and a key, never the path of the database.
    m_lookup.set(m_folder.root());
}

// Guards the tables themselves, since the other tests see only the rows that are there. The fixed
// counts catch a row that got lost, and have to be raised together with each row added.
void TestKeyTables::tableSizes()
{
    QCOMPARE(SettingKeys.size(), size_t(69));
    QCOMPARE(TextKeys.size(), size_t(105));
    QCOMPARE(ThemeKeys.size(), size_t(58));
    // The tables differ in length but share one type, so pointers to them let a single loop treat
    // all three without copying.
    for (const auto* table : { &SettingKeys, &TextKeys, &ThemeKeys }) {
        // A fresh set for each table, so equal texts are refused within one table but allowed
        // between two. Settings, texts and theme items are written and read through different
        // calls.
        QSet<QString> texts;
        for (const KeyRow& row : *table)
            texts.insert(QLatin1String(row.text));
        // A set keeps equal texts once: two equal rows among the 105 texts would leave 104 and
        // fail. They must differ because both rows would store under one key, and a single read
        // cannot return both of their values.
        QCOMPARE(size_t(texts.size()), table->size());
    }
}

// Compares constant and literal directly, without the database. When a key is mistyped this names
// the constant and shows both strings, whereas the reading tests show only a value that does not
// match. qstrcmp compares the characters; == would compare two addresses.
void TestKeyTables::constantsHoldTheirTexts()
{
    for (const auto* table : { &SettingKeys, &TextKeys, &ThemeKeys }) {
        for (const KeyRow& row : *table)
            QVERIFY2(qstrcmp(row.constant, row.text) == 0,
                qPrintable(QStringLiteral("%1 is \"%2\", not \"%3\"").arg(row.name, row.constant, row.text)));
    }
}

// Compares each enumerator with its number and stops at the first difference, naming it. The list
// is closed by its count and by the uniqueness of its names, so it cannot shrink without a
// failure.
void TestKeyTables::enumeratorsHoldTheirValues()
{
    // Catches a deleted row; adding one means raising the number.
    QCOMPARE(Enumerators.size(), size_t(38));
    QSet<QString> names;
    for (const EnumeratorRow& row : Enumerators) {
        // Names are collected, not values, because values repeat across enums: SchemeHarmonic,
        // PageOfColorSchemes and CW are all 1.
        names.insert(QLatin1String(row.name));
        QVERIFY2(row.value == row.expected,
            qPrintable(QStringLiteral("%1 is %2, not %3")
                           .arg(QLatin1String(row.name))
                           .arg(row.value)
                           .arg(row.expected)));
    }
    // A row pasted over another would keep the count at 38, but the repeated name leaves only 37
    // in the set.
    QCOMPARE(size_t(names.size()), Enumerators.size());
}

// Reads through row.constant what initTestCase() stored under row.text. A mistyped constant asks
// for a key nobody wrote; the invalid QVariant passed along turns into an empty string, which
// equals none of the expected values.
void TestKeyTables::settingsAreReadUnderEveryKey()
{
    for (int i = 0; i < int(SettingKeys.size()); ++i) {
        const KeyRow& row = SettingKeys.at(size_t(i));
        // The same rows were skipped when writing, so there is nothing to read. The index still
        // advances over them, which keeps storedSetting(i) in step with the writing loop.
        if (isValueWord(row))
            continue;
        // The one key with a value of its own, "1" for an enabled collection; every other key gets
        // its numbered value, such as "setting 0" for "collection.name", even though
        // addCollection() was given the name "Paints".
        const QString expected
            = qstrcmp(row.text, "collection.enabled") == 0 ? QStringLiteral("1") : storedSetting(i);
        QCOMPARE(DBManager::GetSettingsEntry(Paints, QLatin1String(row.constant), QVariant()).toString(),
            expected);
    }
}

// Does for the texts what settingsAreReadUnderEveryKey() does for the settings, but through
// Localizer, the class that hands out texts. No row is skipped here, so index 0 must read "text 0"
// and the last one "text 104".
void TestKeyTables::textsAreReadUnderEveryKey()
{
    for (int i = 0; i < int(TextKeys.size()); ++i)
        QCOMPARE(
            Localizer::getTextByKey(Paints, QLatin1String(TextKeys.at(size_t(i)).constant)), storedText(i));
}

void TestKeyTables::themeItemsAreReadUnderEveryKey()
{
    for (int i = 0; i < int(ThemeKeys.size()); ++i) {
        // Declared inside the loop so that each read starts empty; an item left from the previous
        // row could otherwise hide a read that filled in nothing.
        QByteArray item;
        // The status is checked before the content: 0 is the result required of a read that found
        // its item, and any other value ends the test here.
        QCOMPARE(DBManager::GetThemeEntry(Paints, QLatin1String(ThemeKeys.at(size_t(i)).constant), item), 0);
        // The status alone would not show a mix-up, as a constant holding another row's key finds
        // an item as well. The number in the content tells which row was really read.
        QCOMPARE(item, storedItem(i));
    }
}

// A page without a row reads back from the settings store as no page; a word or caption key used
// twice leaves one of the pages out of "tab.bar.page" or captions it with another's text.
void TestKeyTables::everyTabPageHasOneRow()
{
    // Walks over single bits instead of a list of pages, so a table row for a bit that is no page
    // is found too. Shifting 1 never gives 0, so an empty mask is not tried.
    for (int bit = 0; bit < BitsOfAPage; ++bit) {
        const auto page = TabBarPage(1 << bit);
        // Counts all matches instead of stopping at the first, because a second row for a page is
        // as wrong as none.
        const auto rows = std::count_if(std::begin(TabPageTable::Rows), std::end(TabPageTable::Rows),
            [page](const TabPageTable::Row& row) { return row.page == page; });
        // Pages 1, 2, 4 and 8 need exactly one row, the other 27 bits none. The message carries
        // the number, so "page 16" points to a row whose page isTabBarPage() does not know.
        QVERIFY2(rows == (isTabBarPage(page) ? 1 : 0), qPrintable(QStringLiteral("page %1").arg(int(page))));
    }
    // The bit loop looks only at the page field; two rows with different pages could still share a
    // word or a caption key, which these sets bring out.
    QSet<QString> words;
    QSet<QString> captionKeys;
    for (const TabPageTable::Row& row : TabPageTable::Rows) {
        words.insert(QString::fromLatin1(row.word).toLower()); // "tab.bar.page" ignores case
        // Kept in its own case, unlike the word, so two caption keys that differ only in case
        // count as different.
        captionKeys.insert(QString::fromLatin1(row.captionKey));
    }
    // With four rows, a shared word would leave three entries in the set. The words come first, so
    // a repeated caption key shows up only once they are unique.
    QCOMPARE(words.size(), TabPageTable::Count);
    QCOMPARE(captionKeys.size(), TabPageTable::Count);
}

// A caption key missing from AllKeys() is missing from the demo collection's texts: a blank tab.
void TestKeyTables::everyTabCaptionIsALocaleKey()
{
    // Fetched once before the loop, as the same list serves every row.
    const QStringList keys = LocalizerKeys::AllKeys();
    for (const TabPageTable::Row& row : TabPageTable::Rows)
        QVERIFY2(keys.contains(QLatin1String(row.captionKey)), row.captionKey);
}

// The table of setting keys above pins every constant with its text: a page's word and the key of
// its offering flag must stand in it, so that a new page's constants are pinned too.
void TestKeyTables::everyTabPageSettingIsPinned()
{
    // Searches the constants in SettingKeys, value words included, so the word "PageOfProducts" is
    // found in the row of Value_PageOfProducts. The argument must not be null, since strcmp reads
    // from it at once.
    const auto pinned = [](const char* text) {
        return std::any_of(SettingKeys.cbegin(), SettingKeys.cend(),
            [text](const KeyRow& row) { return std::strcmp(row.constant, text) == 0; });
    };
    for (const TabPageTable::Row& row : TabPageTable::Rows) {
        // The word doubles as the failure message, so the output names the text that has to be
        // added to SettingKeys.
        QVERIFY2(pinned(row.word), row.word);
        // A row may have no flag key, and null then passes. The null test has to stand first: ||
        // stops there and keeps the null pointer away from strcmp.
        QVERIFY2(row.hasPageKey == nullptr || pinned(row.hasPageKey), row.hasPageKey);
    }
}

// Runs the tests under a QCoreApplication, without a GUI. That is enough even with the widget
// headers included, as only enumerators are used from them and no widget is created.
QTEST_GUILESS_MAIN(TestKeyTables)
#include "tst_keytables.moc"
