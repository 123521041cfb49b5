/*
 * Writes two files, a-systemwide.db with the theme images and b-chips.db with collections Alpha
 * and Beta, then points QSettings at a private temporary folder. The static chips are both the
 * source of the rows and the values tests compare with. freshStore() may be called again for an
 * empty store; the earlier folders stay until the fixture is destroyed.
 */
#include "support/ChipFixture.h"
#include "support/TestCards.h"
#include "support/TestImages.h"

#include "collectionbuilder/CollectionBuilder.h"

#include <QSettings>

using Quarel::Tools::CollectionBuilder;

const QUuid ChipFixture::Alpha(QStringLiteral("{a1a1a1a1-1111-4222-8333-444444444444}"));
const QUuid ChipFixture::Beta(QStringLiteral("{b2b2b2b2-1111-4222-8333-444444444444}"));
const ChipFixture::Chip ChipFixture::Ember { Alpha, 11, 101, QStringLiteral("AL-1"),
    { QStringLiteral("Ember") }, QColor(200, 30, 40), QStringLiteral("AL-1 - Ember") };
const ChipFixture::Chip ChipFixture::Sky { Alpha, 11, 102, QStringLiteral("AL-2"), {}, QColor(10, 120, 200),
    QStringLiteral("AL-2") };
const ChipFixture::Chip ChipFixture::Moss { Alpha, 12, 103, QStringLiteral("AL-3"),
    { QStringLiteral("Moss") }, QColor(40, 160, 60), QStringLiteral("AL-3 - Moss") };
// Beta itself displays slot 1, "Slate"; displayName holds what Alpha's order, slot 0, makes of the
// same chip.
const ChipFixture::Chip ChipFixture::Slate { Beta, 21, 201, QStringLiteral("BE-1"),
    { QStringLiteral("Zero"), QStringLiteral("Slate") }, QColor(90, 90, 100), QStringLiteral("BE-1 - Zero") };
const ChipFixture::Chip ChipFixture::LongName { Alpha, 12, 104, QStringLiteral("AL-40"),
    { QString(200, QChar(0xE9)) }, QColor(250, 240, 230),
    QStringLiteral("AL-40 - ") + QString(200, QChar(0xE9)) };
// Must stay an id that none of the chips above uses.
const qint64 ChipFixture::MissingChipId = 999;
const QColor ChipFixture::BarColour(90, 0, 90);
const QColor ChipFixture::BackgroundColour(10, 20, 30);

namespace {

void addChip(CollectionBuilder& builder, const ChipFixture::Chip& chip)
{
    CollectionBuilder::Row row;
    row.id = chip.id;
    row.pageId = chip.pageId;
    // The last two digits of the id: 104 gives row index 4. Moss (103) thus has row index 3
    // although it is the first chip on card 12.
    row.rowIndex = int(chip.id % 100);
    row.code = chip.code;
    row.red = chip.colour.red();
    row.green = chip.colour.green();
    row.blue = chip.colour.blue();
    row.names = chip.names;
    builder.addRow(row);
}

} // namespace

ChipFixture::ChipFixture()
{
    CollectionBuilder system(databasePath(QStringLiteral("a-systemwide.db")));
    addSystemWide(system, BackgroundColour);
    system.addTheme(0, QStringLiteral("image.widget.bar.background"), encodedPng(QSize(8, 30), BarColour));
    const QList<QPair<const char*, QColor>> buttons { { "image.mypalette.zoom", QColor(250, 250, 0) },
        { "image.mypalette.eraser", QColor(0, 250, 250) }, { "image.mypalette.trash", QColor(250, 0, 250) },
        { "image.mypalette.grid.off", QColor(250, 250, 250) } };
    for (const auto& [key, colour] : buttons)
        system.addTheme(0, QLatin1String(key), encodedPng(QSize(16, 16), colour));
    // Kept from the first file and joined with the second file's result below, so a failure in
    // either makes the fixture invalid.
    m_ok = system.isOk();

    CollectionBuilder builder(databasePath(QStringLiteral("b-chips.db")));
    builder.addCollection(1, Alpha, QStringLiteral("Alpha"), 1);
    builder.enableCollection(1);
    builder.addCollection(2, Beta, QStringLiteral("Beta"), 2);
    builder.enableCollection(2);
    // The differing slots let a test see whose name order was applied: Slate reads "Zero" under
    // Alpha's and "Slate" under Beta's.
    builder.addSettingValues(1, QStringLiteral("row.name.display.order"), { QStringLiteral("0") });
    builder.addSettingValues(2, QStringLiteral("row.name.display.order"), { QStringLiteral("1") });
    builder.addSetting(1, QStringLiteral("color.tooltip.show.row.code"), QStringLiteral("1"));
    builder.addSetting(1, QStringLiteral("save.palette.text.format"), QStringLiteral("1"));
    const QList<QPair<const char*, const char*>> texts {
        { "common.confirmation.dialog.caption", "Please confirm" },
        { "mypalette.clearpalettebutton.question", "Clear the palette?" },
        { "mypalette.note.instructions", "Describe the palette" },
        { "sketchup.selectcolor.button", "Take" },
        { "color.palette.caption", "Alpha Picker" },
    };
    for (const auto& [key, text] : texts)
        builder.addText(1, QLatin1String(key), QString::fromUtf8(text));
    // The chips added below refer to these cards by page id: 11 and 12 in Alpha, 21 in Beta.
    addCard(builder, 1, 11, 1);
    addCard(builder, 1, 12, 2);
    addCard(builder, 2, 21, 1);
    for (const Chip& chip : { Ember, Sky, Moss, Slate, LongName })
        addChip(builder, chip);
    m_ok = m_ok && builder.isOk();
    freshStore();
}

ChipFixture::~ChipFixture()
{
    // Deleting a QTemporaryDir removes its folder, so store paths handed out by freshStore() end
    // with the fixture.
    qDeleteAll(m_stores);
}

// setPath() does not affect QSettings objects that already exist, so create them after this call.
// On Unix the native format keeps a user's settings in a folder named after the organisation and a
// .conf file named after the application; the path answered fits only while the test runs under
// those two names. The file itself does not exist until something is stored.
QString ChipFixture::freshStore()
{
    m_stores.append(new QTemporaryDir);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_stores.last()->path());
    return m_stores.last()->path() + QStringLiteral("/Velk Ostin/zarnet.conf");
}

// Ember gives "ItemIndex({a1a1a1a1-1111-4222-8333-444444444444},11,101)": toString() keeps the
// braces, and the card's id comes before the chip's.
QString ChipFixture::itemText(const Chip& chip)
{
    return QStringLiteral("ItemIndex(%1,%2,%3)")
        .arg(chip.collection.toString())
        .arg(chip.pageId)
        .arg(chip.id);
}
