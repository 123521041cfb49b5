/*
 * Generates a pastel colour collection and writes it through a CollectionBuilder. The cards come
 * from nested loops over segments, cards and chips, with names, codes and colours worked out from
 * the loop counters, so each run gives the same data. writePastelDemo makes a complete file with
 * settings, texts, theme images and schemes, while addPastelCardsForLookups puts just the record
 * and the cards into a builder the caller supplies. Both go through writeCards, which keeps the
 * requested ids the same in either place.
 */
#include "DemoPastelCollection.h"

#include "DemoImages.h"
#include "DemoPanelImages.h"
#include "DemoSchemes.h"
#include "DemoSettings.h"
#include "DemoTexts.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "colour/ColorManager.h"
#include "config/Theme.h"

#include <QColor>
#include <QUuid>

#include <cstdio>

using Quarel::Tools::CollectionBuilder;

namespace {

const QUuid PastelCollectionUuid(QStringLiteral("{9e4d2a71-3c58-4f0b-8d16-7a2c5e90b4f3}"));
constexpr qint64 PastelCollectionId = 2;
constexpr int SegmentCount = 12;
constexpr int FirstSegmentAngle = 90;
constexpr int CardsPerSegment = 2;
constexpr int ChipsPerCard = 7;
// The last two chips of every card are made to order.
constexpr int FirstMadeToOrderChip = 6;
// Integer division: 12 segments give exactly 30 degrees. A count that does not divide 360 would
// leave the segments short of a full turn.
constexpr int SegmentDegrees = 360 / SegmentCount;
// Card and chip ids lie apart from the demo collection's: the system-wide file holds the cards of
// both under the ids of their own files.
constexpr qint64 FirstCardId = 1000;
// Counters are raised before use, so cards are numbered 1001 to 1024 and chips 10001 to 10168 (24
// cards of 7 chips).
constexpr qint64 FirstChipId = 10000;

// Named after the hue of the segment's angle, from 90 degrees down in steps of 30.
const char* const PastelNames[SegmentCount] = {
    "Pistachio",
    "Buttercup",
    "Apricot",
    "Blush",
    "Rose Quartz",
    "Orchid Mist",
    "Lilac",
    "Periwinkle",
    "Powder",
    "Seafoam",
    "Mint",
    "Celery",
};

// Segments run clockwise from twelve o'clock; each takes the hue the wheel shows at its angle.
int hueOf(int segment)
{
    // Segment 1 gives 90 and segment 4 gives 0; segment 5 gives -30, which the next line turns
    // into 330. In C++ the remainder of a negative number is negative, hence the added 360,
    // without which fromHsv would get an invalid hue.
    const int angle = FirstSegmentAngle - (segment - 1) * SegmentDegrees;
    return (angle % 360 + 360) % 360;
}

void writeCards(CollectionBuilder& builder)
{
    // Page index and chip id run on across segments instead of restarting, so both stay unique in
    // the collection. The second card of segment 3 is page 6.
    int pageIndex = 0;
    qint64 chipId = FirstChipId;
    for (int segment = 1; segment <= SegmentCount; ++segment) {
        for (int card = 0; card < CardsPerSegment; ++card) {
            CollectionBuilder::Page page;
            page.pageIndex = ++pageIndex;
            page.id = FirstCardId + pageIndex;
            page.segment = segment;
            // Moods cycle through 1 to 4: segment 1 gets 2 and 3 for its two cards. Moods 5 and 6,
            // which the scheme queries treat as pale, do not occur here.
            page.mood = 1 + (segment + card) % 4;
            page.names
                = { QStringLiteral("%1 %2").arg(QLatin1String(PastelNames[segment - 1])).arg(card + 1) };
            // The id that addPage returns, not the requested one, links the page to the collection
            // and the chips to the page.
            const qint64 pageId = builder.addPage(page);
            builder.mapPage(PastelCollectionId, pageId);
            for (int chip = 1; chip <= ChipsPerCard; ++chip) {
                // Chips grow stronger and darker down the card. The first chip of a first card has
                // saturation 46 and value 242; the last chip of a second card has 112 and 194.
                // More cards or chips must keep both within 0 to 255.
                const QColor colour
                    = QColor::fromHsv(hueOf(segment), 40 + card * 30 + chip * 6, 250 - chip * 8);
                const Quarel::ColorLAB lab = Quarel::ColorManager::fromRgb(colour);
                CollectionBuilder::Row row;
                row.id = ++chipId;
                row.pageId = pageId;
                row.rowIndex = chip;
                // The page index is padded to three digits: chip 5 of page 3 becomes "PS 003-5".
                row.code = QStringLiteral("PS %1-%2").arg(pageIndex, 3, 10, QLatin1Char('0')).arg(chip);
                row.segment = segment;
                row.red = colour.red();
                row.green = colour.green();
                row.blue = colour.blue();
                row.L = lab.L;
                row.A = lab.a;
                row.B = lab.b;
                row.mood = page.mood;
                row.isMto = chip >= FirstMadeToOrderChip;
                if (row.isMto)
                    row.extras = { QStringLiteral("Made to order") };
                // The letter follows the chip number, A to G for chips 1 to 7, so the third chip
                // on the second card of segment 3 is "Apricot 2C".
                row.names = { QStringLiteral("%1 %2%3")
                                  .arg(QLatin1String(PastelNames[segment - 1]))
                                  .arg(card + 1)
                                  .arg(QChar('A' + chip - 1)) };
                builder.addRow(row);
            }
        }
    }
}

void addCollectionRecord(CollectionBuilder& builder, const QString& enabledValue)
{
    builder.addCollection(PastelCollectionId, PastelCollectionUuid, QStringLiteral("Pastel Colours"), 2,
        QStringLiteral("PASTEL"));
    builder.enableCollection(PastelCollectionId, enabledValue);
}

} // namespace

void addPastelCardsForLookups(CollectionBuilder& builder, const QString& enabledValue)
{
    // Neither begin nor commit is called here; both are left to the owner of the builder, who can
    // add other collections alongside.
    addCollectionRecord(builder, enabledValue);
    writeCards(builder);
}

bool writePastelDemo(const QString& path, const QString& headerLink)
{
    CollectionBuilder builder(path);
    builder.begin();
    addCollectionRecord(builder, QStringLiteral("1"));
    // Segment count, first angle and clockwise direction must agree with hueOf and writeCards, or
    // chips would land in segments whose wheel hue differs from theirs. The shared constants cover
    // the first two; the direction is fixed by the minus sign in hueOf.
    addDemoSettings(builder, PastelCollectionId,
        {
            { "num.of.segments", SegmentCount },
            { "first.segment.angle", FirstSegmentAngle },
            { "segment.increment.orientation", QStringLiteral("CW") },
            { "card.type", QStringLiteral("pellund") },
            { "has.exterior.filter", 0 },
            { "max.chips.on.a.page", ChipsPerCard },
        });
    addDemoNameOrders(builder, PastelCollectionId);
    addDemoSettings(builder, PastelCollectionId,
        {
            // No trends, textures or measuring device; the three-column schemes page, products.
            { "has.color.trendora.page", 0 },
            { "has.textures.page", 0 },
            { "capsure.enabled", 0 },
            { "has.color.schemes.page", 0 },
            { "product.groups.mode", QStringLiteral("GroupsWithProductTooltip") },
        });
    builder.addSettingValues(PastelCollectionId, QStringLiteral("tab.bar.page"),
        { QStringLiteral("PageOfColorSchemes"), QStringLiteral("PageOfProducts") });
    builder.addSettingValues(PastelCollectionId, QStringLiteral("schemes"),
        { QStringLiteral("wide contrast"), QStringLiteral("contrast") });
    addDemoCommonSettings(builder, PastelCollectionId, headerLink);
    for (const auto& [key, text] : demoInterfaceTexts())
        builder.addText(PastelCollectionId, key, text);
    builder.addTheme(PastelCollectionId, QLatin1String(Quarel::Theme::KeyOfHeaderImage), demoBannerImage());
    builder.addTheme(PastelCollectionId, QLatin1String(Quarel::Theme::KeyOfMtoImage), demoMadeToOrderImage());
    // Cards go in before the schemes, because addDemoPellundSchemes finds partners and products by
    // querying the stored chips. In the other order those queries would match nothing.
    writeCards(builder);
    addDemoPellundSchemes(builder, PastelCollectionId, SegmentCount);
    builder.commit();
    // The calls above are not checked one by one; success is judged once, from the builder's state
    // after the commit.
    if (!builder.isOk())
        std::fprintf(stderr, "%s\n", qPrintable(builder.lastError()));
    return builder.isOk();
}
