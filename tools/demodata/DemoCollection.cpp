// Writes the demo collections into <data folder>/Contents/Resources:
// systemwide.db (the system-wide collection: texts, theme images and colours)
// demo.db (a collection of cards over 24 segments of the colour wheel) and pastels.db
// (a second collection of card type 2).
// The look-ups over all collections (a colour dropped on the card roller, found by a chip code
// or an exact colour; the measuring device's search) run through the system-wide collection's
// file. As in a real installation that file lists every collection: the records of both demo
// collections with "collection.enabled" 2 (counted by those look-ups; the registry installs only
// collections enabled with 1, so demo.db and pastels.db install them) and copies of their cards
// and chips under the ids of their own files.
// The demo collection takes colours from a measuring device: the picker watches the device
// folder given as the second argument for the exchange file "measured.cxf"; its device settings
// are in the system-wide file too.
#include "DemoImages.h"
#include "DemoPanelImages.h"
#include "DemoPastelCollection.h"
#include "DemoSchemes.h"
#include "DemoSettings.h"
#include "DemoTexts.h"
#include "DemoTrendsTextures.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "colour/ColorManager.h"
#include "config/Theme.h"

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QHash>
#include <QTextStream>
#include <QUrl>
#include <QUuid>

#include <cstdio>

using Quarel::Tools::CollectionBuilder;

namespace {

const QUuid DemoCollectionUuid(QStringLiteral("{5c0f3b1e-8a42-4d7c-9e61-2b7d4f9a0c35}"));
constexpr qint64 DemoCollectionId = 1;
constexpr int SegmentCount = 24;
constexpr int CardsPerSegment = 4;
constexpr int MaxChipsPerCard = 8;
// "max.chips.on.a.page": the schemes page shows its partners in whole pages of this many,
// and the demo gives each chip six partners per segment.
constexpr int ChipsOnASchemesPage = 6;
constexpr int ChipBrightnessStep = 28;
constexpr int HueStep = 360 / SegmentCount;
const QString DeviceFileName = QStringLiteral("measured.cxf");
constexpr int DevicePriority = 1;
const QString EnabledForLookupsOnly = QStringLiteral("2");
const QString HelpPage = QStringLiteral("Contents/Resources/help/main.html");
// A chip's extra text, shown in its tooltip.
const QString InteriorAndExterior = QStringLiteral("Interior and exterior");
const QString InteriorOnly = QStringLiteral("Interior");

const char* const HueNames[SegmentCount] = {
    "Poppy",
    "Coral",
    "Tangerine",
    "Apricot",
    "Marigold",
    "Saffron",
    "Lemon",
    "Chartreuse",
    "Lime",
    "Fern",
    "Meadow",
    "Jade",
    "Mint",
    "Lagoon",
    "Teal",
    "Sky",
    "Cornflower",
    "Azure",
    "Indigo",
    "Violet",
    "Iris",
    "Orchid",
    "Fuchsia",
    "Raspberry",
};

bool addTexts(CollectionBuilder& builder, qint64 collectionId)
{
    for (const auto& [key, text] : demoInterfaceTexts()) {
        if (text.isEmpty()) {
            std::fprintf(stderr, "no demo text for %s\n", qPrintable(key));
            return false;
        }
        builder.addText(collectionId, key, text);
    }
    return true;
}

constexpr int PaleCard = CardsPerSegment - 1;
constexpr int PaleSaturation = 24;

// The saturation of a card: three strong cards, then a pale one.
int saturationOf(int card)
{
    return card == PaleCard ? PaleSaturation : 230 - card * 60;
}

// Mood of a card: the strong cards of a segment take fresh, warm, calm and rich in turn;
// the pale card is off-white in odd segments and neutral in even ones.
int moodOf(int segment, int card)
{
    if (card == PaleCard)
        return segment % 2 == 1 ? 5 : 6;
    return 1 + (segment + card) % 4;
}

// Cards hold 1 to 8 chips in turn, the first card six.
int chipCountOf(int pageIndex)
{
    return 1 + (pageIndex + 4) % MaxChipsPerCard;
}

// The second card of each segment has a name too long for a card of the roller; the third
// card of the last segment has none, so that its page index stands in.
QStringList namesOf(int segment, int card)
{
    const QLatin1String hue(HueNames[segment - 1]);
    if (card == 1)
        return { QStringLiteral("%1 card 2 in the long light of a summer evening").arg(hue) };
    if (card == 2 && segment == SegmentCount)
        return {};
    return { QStringLiteral("%1 card %2").arg(hue).arg(card + 1) };
}

struct DemoCards
{
    QList<qint64> cardIds; // in card order
    QHash<QString, DemoChip> chips; // by code
};

// Ids are given, so that both files hold the same ones.
DemoCards writeCards(CollectionBuilder& builder)
{
    DemoCards cards;
    int pageIndex = 0;
    qint64 rowId = 0;
    for (int segment = 1; segment <= SegmentCount; ++segment) {
        const int hue = (segment - 1) * HueStep;
        for (int card = 0; card < CardsPerSegment; ++card) {
            const int saturation = saturationOf(card);
            CollectionBuilder::Page page;
            page.pageIndex = ++pageIndex;
            page.id = pageIndex;
            page.segment = segment;
            page.exterior = (segment + card) % 3 == 0;
            page.mood = moodOf(segment, card);
            page.names = namesOf(segment, card);
            const qint64 pageId = builder.addPage(page);
            cards.cardIds << pageId;
            builder.mapPage(DemoCollectionId, pageId);
            for (int chip = 1; chip <= chipCountOf(pageIndex); ++chip) {
                const QColor colour = QColor::fromHsv(hue, saturation, 255 - (chip - 1) * ChipBrightnessStep);
                const Quarel::ColorLAB lab = Quarel::ColorManager::fromRgb(colour);
                CollectionBuilder::Row row;
                row.id = ++rowId;
                row.pageId = pageId;
                row.rowIndex = chip;
                row.code = QStringLiteral("ZV %1-%2").arg(pageIndex, 3, 10, QLatin1Char('0')).arg(chip);
                row.segment = segment;
                row.red = colour.red();
                row.green = colour.green();
                row.blue = colour.blue();
                row.L = lab.L;
                row.A = lab.a;
                row.B = lab.b;
                row.mood = page.mood;
                row.neutral = page.mood == 6;
                row.white = page.mood == 5 && chip == 1;
                row.extras = { page.exterior ? InteriorAndExterior : InteriorOnly };
                row.names = { QStringLiteral("%1 %2%3")
                                  .arg(QLatin1String(HueNames[segment - 1]))
                                  .arg(card + 1)
                                  .arg(QChar('A' + chip - 1)) };
                builder.addRow(row);
                cards.chips.insert(row.code, { row.names.first(), colour });
            }
        }
    }
    return cards;
}

void addCollectionRecord(CollectionBuilder& builder, const QString& enabledValue)
{
    builder.addCollection(
        DemoCollectionId, DemoCollectionUuid, QStringLiteral("Demo Colours"), 1, QStringLiteral("DEMO"));
    builder.enableCollection(DemoCollectionId, enabledValue);
}

void addDeviceSettings(CollectionBuilder& builder)
{
    builder.addSetting(DemoCollectionId, QStringLiteral("capsure.enabled"), 1);
    builder.addSetting(DemoCollectionId, QStringLiteral("capsure.priority"), DevicePriority);
}

bool writeSystemWide(const QString& path)
{
    CollectionBuilder builder(path);
    builder.begin();
    builder.addSystemWideCollection();
    if (!addTexts(builder, 0))
        return false;
    builder.addTheme(0, QLatin1String(Quarel::Theme::KeyOfWidgetMainBackgroundImage), demoBackgroundImage());
    builder.addTheme(0, QLatin1String(Quarel::Theme::KeyOfPreferredFontFaces), QByteArray("DejaVu Sans,10"));
    builder.addTheme(
        0, QLatin1String(Quarel::Theme::KeyOfCollectionSelectorTextColor), QByteArray("255,255,255"));
    builder.addTheme(0, QLatin1String(Quarel::Theme::KeyOfHeaderImage), demoBannerImage());
    builder.addTheme(0, QLatin1String(Quarel::Theme::KeyOfAboutBoxLogoImage), demoLogoImage());
    for (const auto& [key, image] : demoPanelThemeImages())
        builder.addTheme(0, key, image);
    for (const auto& [key, image] : demoSchemeThemeImages())
        builder.addTheme(0, key, image);
    for (const auto& [key, image] : demoTrendGroupImages())
        builder.addTheme(0, key, image);
    builder.addSetting(0, QStringLiteral("has.textures.page"), 1);
    builder.addSetting(0, QStringLiteral("texture.size"), QStringLiteral("128,128"));
    addCollectionRecord(builder, EnabledForLookupsOnly);
    // What the device search reads of the demo collection.
    addDeviceSettings(builder);
    writeCards(builder);
    addPastelCardsForLookups(builder, EnabledForLookupsOnly);
    builder.commit();
    if (!builder.isOk())
        std::fprintf(stderr, "%s\n", qPrintable(builder.lastError()));
    return builder.isOk();
}

bool writeDemo(const QString& path, const QString& deviceFolder, const QString& headerLink)
{
    CollectionBuilder builder(path);
    builder.begin();
    addCollectionRecord(builder, QStringLiteral("1"));
    addDemoSettings(builder, DemoCollectionId,
        {
            { "num.of.segments", SegmentCount },
            { "card.type", QStringLiteral("normal") },
            { "max.chips.on.a.page", ChipsOnASchemesPage },
        });
    addDemoNameOrders(builder, DemoCollectionId);
    addDemoSettings(builder, DemoCollectionId,
        {
            { "save.palette.text.format", 1 },
            { "has.exterior.filter", 1 },
            { "first.segment.angle", 0 },
            { "segment.increment.orientation", QStringLiteral("CCW") },
        });
    addDemoCommonSettings(builder, DemoCollectionId, headerLink);
    addDeviceSettings(builder);
    builder.addSetting(DemoCollectionId, QStringLiteral("capsure.folder.to.watch.macos"), deviceFolder);
    builder.addSetting(DemoCollectionId, QStringLiteral("capsure.filename.to.watch"), DeviceFileName);
    if (!addTexts(builder, DemoCollectionId))
        return false;
    builder.addTheme(DemoCollectionId, QLatin1String(Quarel::Theme::KeyOfHeaderImage), demoBannerImage());
    builder.addTheme(DemoCollectionId, QLatin1String(Quarel::Theme::KeyOfAboutBoxLogoImage), demoLogoImage());
    const DemoCards cards = writeCards(builder);
    addDemoTrendsAndTextures(builder, DemoCollectionId, cards.cardIds, cards.chips);
    addDemoColorToColorSchemes(builder, DemoCollectionId, SegmentCount);
    builder.commit();
    if (!builder.isOk())
        std::fprintf(stderr, "%s\n", qPrintable(builder.lastError()));
    return builder.isOk();
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication::setAttribute(Qt::AA_Use96Dpi);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: make-demo-collection <data folder> <device folder> <bundle folder>\n");
        return 2;
    }
    const QString resources = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/Contents/Resources");
    const QString deviceFolder = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    // The banner opens the bundle's help page.
    const QString headerLink
        = QUrl::fromLocalFile(QDir(QString::fromLocal8Bit(argv[3])).absoluteFilePath(HelpPage)).toString();
    for (const QString& folder : { resources, deviceFolder }) {
        if (!QDir().mkpath(folder)) {
            std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
            return 1;
        }
    }
    const bool ok = writeSystemWide(resources + QStringLiteral("/systemwide.db"))
        && writeDemo(resources + QStringLiteral("/demo.db"), deviceFolder, headerLink)
        && writePastelDemo(resources + QStringLiteral("/pastels.db"), headerLink);
    return ok ? 0 : 1;
}
