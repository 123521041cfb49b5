#include "DemoTexts.h"

#include "config/LocalizerKeys.h"

#include <QHash>
#include <QStringList>

using Quarel::LocalizerKeys;

namespace {

// Texts the picker shows; every other key gets a readable form of itself.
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
        { "color.palette.not.found", "Nothing found" },
        { "mood.filter.all.moods", "All moods" },
        { "mood.filter.exterior.colors", "Exterior colours" },
        { "mypalette.palette.caption", "My palette" },
        { "mypalette.palette.load", "Load" },
        { "mypalette.palette.save", "Save" },
        { "mypalette.clearpalettebutton.question", "Remove every colour from the palette?" },
        { "mypalette.note.instructions", "Drag colours here" },
        { "sketchup.selectcolor.button", "Select" },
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
    };
    return texts;
}

QString readableFormOf(const QString& key)
{
    QStringList words = key.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (words.size() > 1)
        words.removeFirst();
    QString sentence = words.join(QLatin1Char(' '));
    if (!sentence.isEmpty())
        sentence[0] = sentence.at(0).toUpper();
    return sentence;
}

} // namespace

QList<QPair<QString, QString>> demoInterfaceTexts()
{
    QStringList keys = LocalizerKeys::AllKeys();
    for (const char* key : { LocalizerKeys::KeyOfAboutBoxCaption, LocalizerKeys::KeyOfAboutBoxMainText,
                             LocalizerKeys::KeyOfAboutBoxCopyrightText, LocalizerKeys::KeyOfAboutBoxVersion,
                             LocalizerKeys::KeyOfAboutBoxQtLicenseButton, LocalizerKeys::KeyOfAboutBoxCloseButton,
                             LocalizerKeys::KeyOf3DSMaxSelectColorButton, LocalizerKeys::KeyOfDontShowMto })
        keys << QLatin1String(key);
    QList<QPair<QString, QString>> texts;
    for (const QString& key : keys)
        texts.append({ key, writtenTexts().value(key, readableFormOf(key)) });
    return texts;
}
