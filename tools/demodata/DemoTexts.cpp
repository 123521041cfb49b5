/*
 * Pairs the keys of the interface texts with plain English wording for the demo collections. The
 * keys come from LocalizerKeys and the wording from a private table; demoInterfaceTexts() joins
 * the two and is the only way in from outside. The key list alone decides what the result holds
 * and in which order, while the table is just looked up. A table row whose key is not in the list
 * therefore never reaches the caller, and a listed key without a row comes out with an empty text.
 */
#include "DemoTexts.h"

#include "config/LocalizerKeys.h"

#include <QHash>
#include <QStringList>

using Quarel::LocalizerKeys;

namespace {

// The table is a function-local static: it is built at the first call, kept until the program ends
// and handed out by const reference. Later calls reuse it, so asking for it once per key, as the
// loop in demoInterfaceTexts() does, costs no rebuild.
const QHash<QString, QString>& writtenTexts()
{
    static const QHash<QString, QString> texts {
        { "common.mainwindow.caption", "Zuvosku Colour Picker" },
        { "common.confirmation.dialog.caption", "Please confirm" },
        { "common.filedialog.palettefile.filtername", "Palette files" },
        { "common.filedialog.textfile.filtername", "Text files" },
        { "common.filedialog.palettefile.defaultfilename", "My palette.palette" },
        { "common.filedialog.palettefile.opendialogcaption", "Load a palette" },
        { "common.filedialog.palettefile.savedialogcaption", "Save the palette" },
        { "common.cancel.button", "Cancel" },
        { "color.palette.caption", "Zuvosku Colour Picker" },
        { "color.palette.motto", "Colour for every room" },
        { "color.palette.copyright", "\u00a9 Demo colours" },
        { "color.palette.enter.search.text", "Name or code" },
        { "color.palette.not.found", "No colour or card has that name or code." },
        { "mood.filter.all.moods", "All moods" },
        { "mood.filter.exterior.colors", "Exterior colours" },
        { "tiptext.mood.fresh.button", "Fresh colours" },
        { "tiptext.mood.calm.button", "Calm colours" },
        { "tiptext.mood.warm.button", "Warm colours" },
        { "tiptext.mood.rich.button", "Rich colours" },
        { "tiptext.mood.offwhite.button", "Off-white colours" },
        { "tiptext.mood.neutral.button", "Neutral colours" },
        { "harmonizer.palette.schemer.tab.caption", "Colour schemes" },
        { "harmonizer.palette.product.groups.tab.caption", "Product groups" },
        { "harmonizer.palette.scheme.harmonic", "Harmonic" },
        { "harmonizer.palette.scheme.contrast", "Contrast" },
        { "harmonizer.palette.scheme.wide.contrast", "Wide contrast" },
        { "harmonizer.palette.scheme.tonal", "Tonal" },
        { "harmonizer.palette.scheme.dynamic", "Dynamic" },
        { "harmonizer.palette.scheme.dramatic", "Dramatic" },
        { "harmonizer.palette.scheme.tonal.neutral", "Tonal neutral" },
        { "harmonizer.palette.scheme.complementary.neutral", "Complementary neutral" },
        { "harmonizer.drag.drop.message", "Drag a colour into your palette." },
        { "mypalette.palette.caption", "My palette" },
        { "mypalette.palette.load", "Load" },
        { "mypalette.palette.save", "Save" },
        { "mypalette.clearpalettebutton.question", "Remove every colour from the palette?" },
        { "mypalette.note.instructions", "Drag colours here to collect them." },
        { "capsure.dialog.caption", "Measured colours" },
        { "capsure.dialog.todo", "Choose the colour you measured." },
        { "capsure.no.colors.found", "No colour of the collections matches the measurement." },
        { "colormatcher.dialog.todo", "Choose the colour nearest to yours." },
        { "colormatcher.dialog.selected", "Your colour" },
        { "colormatcher.dialog.nearest", "Nearest colours" },
        { "colormatcher.dialog.caption", "Nearest colours" },
        { "tiptext.harmonizer.palette.scheme.harmonic", "Colours that sit close together on the wheel" },
        { "tiptext.harmonizer.palette.scheme.contrast", "Colours from opposite sides of the wheel" },
        { "tiptext.harmonizer.palette.scheme.wide.contrast", "Colours spread far across the wheel" },
        { "tiptext.harmonizer.palette.scheme.tonal", "Lighter and darker shades of one colour" },
        { "tiptext.harmonizer.palette.scheme.dynamic", "Lively combinations" },
        { "tiptext.harmonizer.palette.scheme.dramatic", "Bold combinations" },
        { "tiptext.harmonizer.palette.scheme.tonal.neutral", "Neutral shades of one tone" },
        { "tiptext.harmonizer.palette.scheme.complementary.neutral",
            "Neutral colours that complement each other" },
        { "tiptext.harmonizer.palette.scheme.to.tonal.neutral", "Show the tonal neutral scheme" },
        { "tiptext.harmonizer.palette.scheme.to.complementary.neutral",
            "Show the complementary neutral scheme" },
        { "tiptext.mypalette.clearpalettebutton", "Clear the palette" },
        { "tiptext.mypalette.gridon", "Show the grid" },
        { "tiptext.mypalette.gridoff", "Hide the grid" },
        { "tiptext.mypalette.deletechip", "Remove the selected colours" },
        { "tiptext.mypalette.palette.note", "A note about this palette" },
        { "tiptext.cardselect.colormatch.button", "Find the nearest colour" },
        { "photoshop.createswatch.button", "Create swatches" },
        { "photoshop.selectcolor.button", "Select" },
        { "photoshop.about.caption", "About the picker" },
        { "photoshop.about.text", "Zuvosku Colour Picker" },
        { "photoshop.swatchdialog.filtername", "Swatch files" },
        { "photoshop.swatchdialog.caption", "Save the swatches" },
        { "photoshop.swatchalert.caption", "Swatches" },
        { "photoshop.swatchalert.text", "The swatches were saved." },
        { "autocad.createcolorbook.button", "Create a colour book" },
        { "autocad.createcolorbook.dialog.caption", "Save the colour book" },
        { "autocad.createcolorbook.dialog.filter", "Colour books" },
        { "revit.ribbon.panelname", "Colours" },
        { "revit.ribbon.pickbuttonname", "Pick colour" },
        { "revit.ribbon.pickbuttontext", "Pick a colour" },
        { "revit.ribbon.pickbuttontooltip", "Open the colour picker" },
        { "revit.selectcolor.button", "Select" },
        { "revit.toolbar.toolbarname", "Colours" },
        { "revit.toolbar.pickbuttonname", "Pick colour" },
        { "revit.toolbar.pickbuttontext", "Pick a colour" },
        { "revit.toolbar.pickbuttontooltip", "Open the colour picker" },
        { "sketchup.selectcolor.button", "Select" },
        { "archicad.addon.name", "Zuvosku Colour Picker" },
        { "archicad.addon.description", "Picks colours from the installed collections" },
        { "archicad.addon.menu", "Colours" },
        { "archicad.addon.menu.picker", "Pick a colour" },
        { "archicad.addon.menu.about", "About the picker" },
        { "archicad.addon.export.button", "Export" },
        { "archicad.addon.export.as.material", "Export as materials" },
        { "archicad.addon.export.as.penset", "Export as a pen set" },
        { "archicad.addon.material.prefix", "Colour" },
        { "tab.bar.textures.caption", "Textures" },
        { "tab.bar.color.trendora.caption", "Trends" },
        { "tab.bar.products.caption", "Products" },
        { "tab.bar.color.schemes.caption", "Colour schemes" },
        { "textures.select.message", "Select a texture" },
        { "motto", "<html><body><h1>Colour for every room</h1></body></html>" },
        { "license.copyright",
            "<p>The demo colours are made up for this picker and may be used freely.</p>" },
        { "aboutbox.caption", "About Zuvosku" },
        { "aboutbox.main", "Zuvosku Colour Picker" },
        { "aboutbox.copyright", "Demo collection" },
        { "aboutbox.version", "Version" },
        { "aboutbox.qt.license.button", "About Qt" },
        { "aboutbox.close.button", "Close" },
        { "3dsmax.select.color.button", "Select" },
        { "do.not.show.mto", "Hide colours made to order" },
    };
    return texts;
}

} // namespace

// Walks the key list once and appends one pair per key, so the result is as long as the list and
// in the same order: first what AllKeys() returns, then the eight keys added by hand.
QList<QPair<QString, QString>> demoInterfaceTexts()
{
    // A local copy, because more keys are appended to it below; the list behind AllKeys() stays as
    // it is.
    QStringList keys = LocalizerKeys::AllKeys();
    // These eight are added one by one, with no test for duplicates: a key that AllKeys() returned
    // as well would appear twice in the result, both times with the same text. A new key that
    // AllKeys() does not return needs a place here as well as a row in the table, or its wording
    // stays unused.
    for (const char* key : { LocalizerKeys::KeyOfAboutBoxCaption, LocalizerKeys::KeyOfAboutBoxMainText,
             LocalizerKeys::KeyOfAboutBoxCopyrightText, LocalizerKeys::KeyOfAboutBoxVersion,
             LocalizerKeys::KeyOfAboutBoxQtLicenseButton, LocalizerKeys::KeyOfAboutBoxCloseButton,
             LocalizerKeys::KeyOf3DSMaxSelectColorButton, LocalizerKeys::KeyOfDontShowMto })
        keys << QLatin1String(key);
    // A list of pairs, not a hash, so that the order of the keys survives.
    QList<QPair<QString, QString>> texts;
    // value() answers a missing key with an empty QString and leaves the table unchanged. The key
    // "common.cancel.button" gives the pair ("common.cancel.button", "Cancel"); a key without a
    // row gives (key, ""), so a forgotten wording shows up as an empty text and not as an error.
    for (const QString& key : keys)
        texts.append({ key, writtenTexts().value(key) });
    return texts;
}
