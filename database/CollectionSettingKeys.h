/*
 * Holds text constants only, for looking up a collection's settings and comparing what they
 * contain; nothing here runs or keeps state. A key constant names a SETTING row, and a Value_
 * constant is a word to compare with the text of such a row. The texts are the contract with the
 * stored data: a constant can be renamed along with its uses, but a changed text no longer finds
 * rows stored under the old one. Constant and text can differ in wording, so take the text from
 * here and do not derive it from the name.
 */
#pragma once

namespace Quarel {

// Keys of a collection's SETTING rows and the value words some settings hold (TabPageTable takes
// the words of the tab pages from here). The database compares the keys without regard to ASCII case.
class CollectionSettingKeys
{
public:
    // No objects are needed, as the members are static. Each one is a plain character pointer, so
    // == against another such pointer compares addresses, not text; compare through QString or
    // QLatin1String. QStringLiteral needs a literal and cannot take these constants.
    CollectionSettingKeys() = delete;

    static constexpr const char* KeyOfCollectionName = "collection.name";
    static constexpr const char* KeyOfCollectionEnabled = "collection.enabled";
    static constexpr const char* KeyOfMaxChipsOnAPage = "max.chips.on.a.page";
    static constexpr const char* KeyOfCardType = "card.type";
    static constexpr const char* KeyOfNumOfSegments = "num.of.segments";
    static constexpr const char* KeyOfFirstSegmentAngle = "first.segment.angle";
    static constexpr const char* KeyOfSegmentIncrementOrientation = "segment.increment.orientation";
    // The word order turns round here: KeyOfCardMode is mode.card and KeyOfMoodMode is mode.mood,
    // while KeyOfProductGroupsMode below keeps product.groups.mode.
    static constexpr const char* KeyOfCardMode = "mode.card";
    static constexpr const char* KeyOfMoodMode = "mode.mood";
    static constexpr const char* KeyOfHasExteriorFilter = "has.exterior.filter";
    static constexpr const char* KeyOfMoodVisible = "mood.visible";
    static constexpr const char* KeyOfHasProductGroupsPage = "has.product.groups.page";
    static constexpr const char* KeyOfProductGroupsMode = "product.groups.mode";
    static constexpr const char* KeyOfHasTexturesPage = "has.textures.page";
    static constexpr const char* KeyOfHasColorTrendoraPage = "has.color.trendora.page";
    static constexpr const char* KeyOfHasColorSchemesPage = "has.color.schemes.page";
    static constexpr const char* KeyOfMustFill = "must.fill";
    static constexpr const char* KeyOfOpacities = "opacities";
    static constexpr const char* KeyOfSchemes = "schemes";
    static constexpr const char* KeyOfColorMatchShowsRGBAndDe = "color.match.show.rgb.and.de";
    // The tooltip keys share the prefix "color.tooltip.show.", with show where the constants have
    // Shows. What follows is not uniform: the plain auxiliary key ends in "auxiliary", the row one
    // in "row.auxiliary.info", so a row key cannot be formed by inserting "row".
    static constexpr const char* KeyOfColorTooltipShowsCardName = "color.tooltip.show.card.name";
    static constexpr const char* KeyOfColorTooltipShowsColorName = "color.tooltip.show.color.name";
    static constexpr const char* KeyOfColorTooltipShowsColorCode = "color.tooltip.show.color.code";
    static constexpr const char* KeyOfColorTooltipShowsAuxiliaryInfo = "color.tooltip.show.auxiliary";
    static constexpr const char* KeyOfColorTooltipShowsCollectionName = "color.tooltip.show.collection.name";
    static constexpr const char* KeyOfColorTooltipShowsPageName = "color.tooltip.show.page.name";
    static constexpr const char* KeyOfColorTooltipShowsPageIndex = "color.tooltip.show.page.index";
    static constexpr const char* KeyOfColorTooltipShowsPageSegment = "color.tooltip.show.page.segment";
    static constexpr const char* KeyOfColorTooltipShowsRowCode = "color.tooltip.show.row.code";
    static constexpr const char* KeyOfColorTooltipShowsRowName = "color.tooltip.show.row.name";
    static constexpr const char* KeyOfColorTooltipShowsRowAdditionalNames
        = "color.tooltip.show.row.additional.names";
    static constexpr const char* KeyOfColorTooltipShowsRowAuxiliaryInfo
        = "color.tooltip.show.row.auxiliary.info";
    static constexpr const char* KeyOfColorTooltipShowsRowSegment = "color.tooltip.show.row.segment";
    static constexpr const char* KeyOfColorTooltipShowsRowIndex = "color.tooltip.show.row.row.index";
    // Page and row order keys further down differ only in their first word, but colour keys follow
    // another pattern: putting color for page in page.name.display.order gives
    // color.name.display.order, which is no key here.
    static constexpr const char* KeyOfColorNameOrder = "color.name.order";
    static constexpr const char* KeyOfColorAuxiliaryOrder = "color.auxiliary.order";
    static constexpr const char* KeyOfColorNameSearchOrder = "color.name.search.order";
    static constexpr const char* KeyOfCie2000DDeltaIntervals = "cie2000.delta.intervals";
    static constexpr const char* KeyOfTabBarPages = "tab.bar.page";
    static constexpr const char* KeyOfColorTrendoraChipWidth = "widget.color.trendora.chip.width";
    static constexpr const char* KeyOfColorTrendoraChipHeight = "widget.color.trendora.chip.height";
    static constexpr const char* KeyOfHeaderLink = "header.link";
    static constexpr const char* KeyOfHelpLink = "help.link";
    static constexpr const char* KeyOfTextureSize = "texture.size";
    static constexpr const char* KeyOfSavePaletteTextFormatAlloved = "save.palette.text.format";
    static constexpr const char* KeyOfCapsureEnabled = "capsure.enabled";
    static constexpr const char* KeyOfCapsureFileNameToWatch = "capsure.filename.to.watch";
    // The folder has one key for each platform, so a single collection can carry both; the file
    // name above has one key for both platforms.
    static constexpr const char* KeyOfCapsureFolderToWatch_MACOS = "capsure.folder.to.watch.macos";
    static constexpr const char* KeyOfCapsureFolderToWatch_WINDOWS = "capsure.folder.to.watch.windows";
    static constexpr const char* KeyOfPageNameDisplayOrder = "page.name.display.order";
    static constexpr const char* KeyOfPageExtraDisplayOrder = "page.extra.display.order";
    static constexpr const char* KeyOfPageNameSearchOrder = "page.name.search.order";
    static constexpr const char* KeyOfRowNameDisplayOrder = "row.name.display.order";
    static constexpr const char* KeyOfRowExtraDisplayOrder = "row.extra.display.order";
    static constexpr const char* KeyOfRowNameSearchOrder = "row.name.search.order";

    // For the page words the text repeats the constant's name after Value_, capitals included.
    static constexpr const char* Value_PageOfColorSchemes = "PageOfColorSchemes";
    static constexpr const char* Value_PageOfProducts = "PageOfProducts";
    static constexpr const char* Value_PageOfColorTrendora = "PageOfColorTrendora";
    static constexpr const char* Value_PageOfTextures = "PageOfTextures";
    // Scheme words must be compared whole: "neutral" is also part of "tonal neutral" and
    // "complementary neutral", and "contrast" is part of "wide contrast". Splitting a value at
    // spaces would likewise turn one such scheme into two words.
    static constexpr const char* Value_SchemeHarmonic = "harmonic";
    static constexpr const char* Value_SchemeContrast = "contrast";
    static constexpr const char* Value_SchemeWideContrast = "wide contrast";
    static constexpr const char* Value_SchemeDynamic = "dynamic";
    static constexpr const char* Value_SchemeDramatic = "dramatic";
    static constexpr const char* Value_SchemeNeutral = "neutral";
    static constexpr const char* Value_SchemeTonalNeutral = "tonal neutral";
    static constexpr const char* Value_SchemeComplementaryNeutral = "complementary neutral";
    static constexpr const char* Value_GroupsWithProductTooltip = "GroupsWithProductTooltip";
    // Also the tail of "PageOfProducts", so a substring test would confuse the two.
    static constexpr const char* Value_Products = "Products";
};

} // namespace Quarel
