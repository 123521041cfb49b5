/*
 * Gives a demo collection its trend groups and textures, and draws the two icons of a trend
 * group's header. Everything is written through the CollectionBuilder, whose returned ids tie the
 * records together: a group is added before its trends, and the textures before the maps that
 * offer them on cards. The texture images are painted in memory by the draw functions, encoded as
 * PNG and handed over as bytes. The trends come from two sources, the fixed table in trendGroups()
 * and the chips passed in by the caller.
 */
#include "DemoTrendsTextures.h"

#include "config/Theme.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QRandomGenerator>

#include <cmath>
#include <functional>

using Quarel::Tools::CollectionBuilder;

namespace {

// Textures are drawn light: the page multiplies them with the chip's colour.
constexpr QSize TextureSize(128, 128);
constexpr QSize IconSize(16, 16);
const QColor IconColour(235, 238, 242);
// Seed of the grain: the demo files come out the same in every build.
constexpr quint32 GrainSeed = 2027;

using Drawing = std::function<void(QPainter&, QRandomGenerator&)>;

// Writes the PNG through a QBuffer straight into the byte array, so nothing touches the disk. PNG
// is lossless and keeps the alpha channel, which the icons need for their transparent ground.
QByteArray encode(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Fills the image with the base colour and lets the draw function paint over it, so the base shows
// wherever that function leaves gaps, such as the joints between bricks.
QByteArray drawnTexture(const QColor& base, const Drawing& draw)
{
    QImage image(TextureSize, QImage::Format_RGB32);
    image.fill(base);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Each texture starts a generator of its own from the same seed, so adding, removing or
    // reordering textures leaves the grain of the others alone.
    QRandomGenerator grain(GrainSeed);
    draw(painter, grain);
    // Painting has to be finished before the image is read for encoding.
    painter.end();
    return encode(image);
}

// Lays eight rows of bricks, each brick in a grey of its own with a value from 215 to 249, since
// bounded(35) yields 0 to 34.
void drawBricks(QPainter& painter, QRandomGenerator& grain)
{
    constexpr int BrickWidth = 32;
    constexpr int BrickHeight = 16;
    painter.setPen(Qt::NoPen);
    for (int row = 0; row * BrickHeight < TextureSize.height(); ++row) {
        // Odd rows move left by half a brick: they start at x = -16 and run to 112, five bricks
        // with the outer two cut by the image edge, where even rows hold four from 0 to 96.
        const int shift = row % 2 == 0 ? 0 : BrickWidth / 2;
        for (int x = -shift; x < TextureSize.width(); x += BrickWidth) {
            painter.setBrush(QColor::fromHsv(0, 0, 215 + int(grain.bounded(35))));
            // One pixel is left free on every side, which makes a joint two pixels wide between
            // neighbours.
            painter.drawRect(x + 1, row * BrickHeight + 1, BrickWidth - 2, BrickHeight - 2);
        }
    }
}

// Draws one vertical and one horizontal thread per step. The single counter serves both
// directions, which relies on the texture being square.
void drawLinen(QPainter& painter, QRandomGenerator& grain)
{
    for (int i = 0; i < TextureSize.width(); ++i) {
        painter.setPen(QColor::fromHsv(0, 0, 215 + int(grain.bounded(40))));
        painter.drawLine(i, 0, i, TextureSize.height());
        // The horizontal threads are white with an alpha of 60 to 119, so the vertical ones shine
        // through.
        painter.setPen(QColor(255, 255, 255, 60 + int(grain.bounded(60))));
        painter.drawLine(0, i, TextureSize.width(), i);
    }
}

void drawWoodGrain(QPainter& painter, QRandomGenerator& grain)
{
    painter.setBrush(Qt::NoBrush);
    for (int ring = 0; ring < 24; ++ring) {
        painter.setPen(QPen(QColor::fromHsv(0, 0, 190 + int(grain.bounded(50))), 1.5));
        // Lines lie 6 pixels apart plus a random 0 to 3, so two neighbours start between 3 and 9
        // pixels apart and keep their order.
        const double y = ring * 6.0 + grain.bounded(3.0);
        // Points every 8 pixels, both edges included, follow a sine wave 3 pixels high; ring * 11
        // shifts its phase, so neighbouring lines bend differently.
        QPolygonF line;
        for (int x = 0; x <= TextureSize.width(); x += 8)
            line << QPointF(x, y + 3.0 * std::sin((x + ring * 11) / 19.0));
        painter.drawPolyline(line);
    }
}

void drawStucco(QPainter& painter, QRandomGenerator& grain)
{
    painter.setPen(Qt::NoPen);
    for (int dab = 0; dab < 900; ++dab) {
        // The alpha of 120 lets overlapping dabs build up uneven tones instead of hiding each
        // other.
        painter.setBrush(QColor::fromHsv(0, 0, 205 + int(grain.bounded(50)), 120));
        const double radius = 1.0 + grain.bounded(4.0);
        painter.drawEllipse(QPointF(grain.bounded(128.0), grain.bounded(128.0)), radius, radius);
    }
}

void drawTerrazzo(QPainter& painter, QRandomGenerator& grain)
{
    painter.setPen(Qt::NoPen);
    for (int chip = 0; chip < 140; ++chip) {
        painter.setBrush(QColor::fromHsv(0, 0, 160 + int(grain.bounded(95))));
        const QPointF centre(grain.bounded(128.0), grain.bounded(128.0));
        QPolygonF stone;
        // Five corners, each at most 4.5 pixels from the centre along either axis. They are joined
        // in the order drawn, so a stone may be irregular or cross itself.
        for (int corner = 0; corner < 5; ++corner)
            stone << centre + QPointF(grain.bounded(9.0) - 4.5, grain.bounded(9.0) - 4.5);
        painter.drawPolygon(stone);
    }
}

void drawSlate(QPainter& painter, QRandomGenerator& grain)
{
    painter.setPen(Qt::NoPen);
    for (int y = 0; y < TextureSize.height(); y += 4) {
        painter.setBrush(QColor::fromHsv(0, 0, 185 + int(grain.bounded(60))));
        // Bands start every 4 pixels and are 2 to 5 high: a band of 2.5 leaves 1.5 pixels of the
        // base colour, and one taller than 4 is partly covered by the next.
        painter.drawRect(QRectF(0, y, TextureSize.width(), 2.0 + grain.bounded(3.0)));
    }
}

struct DemoTexture
{
    const char* name;
    QColor base;
    Drawing draw;
};

// Either text may be empty: "Meadow" has no second text, and "TR 108" has no first one.
struct DemoTrend
{
    const char* first;
    const char* second;
    QColor colour;
};

struct DemoTrendGroup
{
    const char* name;
    bool open;
    int order;
    QList<DemoTrend> trends;
};

const QList<DemoTrendGroup>& trendGroups()
{
    // "Coastline" and "Studio neutrals" share an order: both are listed, by id.
    static const QList<DemoTrendGroup> groups {
        { "Spring awakening", true, 1,
            { { "Sea glass", "TR 101", QColor(163, 206, 196) }, { "Pollen", "TR 102", QColor(240, 214, 120) },
                { "Blossom", "TR 103", QColor(238, 176, 190) },
                { "Young fern", "TR 104", QColor(150, 190, 110) },
                { "Rain cloud", "TR 105", QColor(150, 160, 175) },
                { "Lilac", "TR 106", QColor(190, 170, 215) }, { "Meadow", "", QColor(120, 170, 90) },
                { "", "TR 108", QColor(250, 235, 210) } } },
        { "Coastline", true, 2,
            { { "Driftwood", "TR 201", QColor(170, 150, 125) },
                { "Harbour blue", "TR 202", QColor(45, 90, 140) },
                { "Sandbar", "TR 203", QColor(225, 205, 165) }, { "Kelp", "TR 204", QColor(80, 100, 60) },
                { "Foam", "TR 205", QColor(240, 244, 240) },
                { "Pier rust", "TR 206", QColor(160, 80, 50) } } },
        { "Studio neutrals", false, 2,
            { { "Chalk", "TR 301", QColor(236, 234, 226) }, { "Putty", "TR 302", QColor(200, 190, 170) },
                { "Graphite", "TR 303", QColor(70, 72, 76) }, { "Oat", "TR 304", QColor(215, 200, 170) },
                { "Concrete", "TR 305", QColor(160, 160, 155) } } },
        { "Bold accents", true, 3,
            { { "Signal red", "TR 401", QColor(200, 40, 40) }, { "Saffron", "TR 402", QColor(240, 160, 20) },
                { "Ultramarine", "TR 403", QColor(40, 60, 170) },
                { "Emerald", "TR 404", QColor(20, 140, 90) }, { "Magenta", "TR 405", QColor(190, 30, 130) },
                { "Ink", "TR 406", QColor(30, 30, 50) }, { "Tangerine", "TR 407", QColor(245, 120, 40) } } },
    };
    return groups;
}

// The first group lists colours that lead to demo chips: dropped on the card roller, each moves
// the picker to its chip. The first ones name a chip by its code and show a colour of their own
// (the code decides), one of them a chip of "Pastel Colours"; the others have a chip's exact
// colour and its name, which is no code.
const char* const ChipTrendGroup = "From the demo cards";
// Codes in this list and in TrendsByColour must be keys of the `chips` passed in; value() would
// answer an unknown code with an empty name and an invalid colour.
const QStringList TrendsByCode { QStringLiteral("ZV 054-3"), QStringLiteral("ZV 010-2") };
// Written out in full, because the chips passed in belong to the demo collection and this one does
// not.
const char* const PastelTrendCode = "PS 007-3";
const char* const PastelTrendName = "Pastel Colours";
const QColor PastelTrendColour(238, 200, 214);
const QStringList TrendsByColour { QStringLiteral("ZV 081-1"), QStringLiteral("ZV 019-2") };
// A percentage for QColor::lighter(): 115 raises the HSV value by 15%, for example from 200 to
// 230.
constexpr int OwnColourLighter = 115;

void addTrend(CollectionBuilder& builder, qint64 groupId, const QString& first, const QString& second,
    const QColor& colour, int order)
{
    builder.addTrendEntry(
        groupId, QVariant(), first, second, colour.red(), colour.green(), colour.blue(), order);
}

// The group gets order 0, ahead of the 1 to 3 used in trendGroups(). Its trends are numbered 1 to
// 5 by the pre-increment: two by code, the pastel one, then two by colour.
void addChipTrends(CollectionBuilder& builder, qint64 collectionId, const QHash<QString, DemoChip>& chips)
{
    const qint64 groupId = builder.addTrendGroup(collectionId, QLatin1String(ChipTrendGroup), true, 0);
    int order = 0;
    for (const QString& code : TrendsByCode) {
        const DemoChip chip = chips.value(code);
        addTrend(builder, groupId, code, chip.name, chip.colour.lighter(OwnColourLighter), ++order);
    }
    addTrend(builder, groupId, QLatin1String(PastelTrendCode), QLatin1String(PastelTrendName),
        PastelTrendColour, ++order);
    for (const QString& code : TrendsByColour) {
        const DemoChip chip = chips.value(code);
        // The name takes the place of the code here and the colour is passed on unchanged, because
        // the colour has to lead to the chip.
        addTrend(builder, groupId, chip.name, QString(), chip.colour, ++order);
    }
}

QByteArray drawnIcon(bool open)
{
    QImage image(IconSize, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared before the arrow is painted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(IconColour);
    // The open arrow has its tip at the bottom (8, 12), the closed one at the right (12, 8).
    const QPolygonF arrow = open ? QPolygonF({ QPointF(3, 5), QPointF(13, 5), QPointF(8, 12) })
                                 : QPolygonF({ QPointF(5, 3), QPointF(12, 8), QPointF(5, 13) });
    painter.drawPolygon(arrow);
    painter.end();
    return encode(image);
}

} // namespace

void addDemoTrendsAndTextures(CollectionBuilder& builder, qint64 collectionId, const QList<qint64>& cardIds,
    const QHash<QString, DemoChip>& chips)
{
    builder.addSetting(collectionId, QStringLiteral("has.color.trendora.page"), 1);
    builder.addSetting(collectionId, QStringLiteral("has.textures.page"), 1);
    addChipTrends(builder, collectionId, chips);
    for (const DemoTrendGroup& group : trendGroups()) {
        const qint64 groupId
            = builder.addTrendGroup(collectionId, QLatin1String(group.name), group.open, group.order);
        int order = 0;
        for (const DemoTrend& trend : group.trends)
            addTrend(builder, groupId, QLatin1String(trend.first), QLatin1String(trend.second), trend.colour,
                ++order);
    }

    const QList<DemoTexture> textures {
        { "Brick", QColor(200, 200, 200), drawBricks },
        { "Linen", QColor(235, 235, 235), drawLinen },
        { "Wood grain", QColor(225, 225, 225), drawWoodGrain },
        { "Stucco", QColor(230, 230, 230), drawStucco },
        { "Terrazzo", QColor(240, 240, 240), drawTerrazzo },
        { "Slate", QColor(200, 200, 200), drawSlate },
    };
    // Runs parallel to `textures`: the same index means the same texture in both lists, which the
    // loop over the cards relies on.
    QList<qint64> textureIds;
    for (const DemoTexture& texture : textures)
        textureIds << builder.addTexture(
            collectionId, QLatin1String(texture.name), drawnTexture(texture.base, texture.draw), 1.0);
    // Each card offers three to six textures, starting at a different one.
    for (int card = 0; card < cardIds.size(); ++card) {
        // Cards 0 to 3 get 3, 4, 5 and 6 textures, and card 4 starts again with 3.
        const int count = 3 + card % 4;
        for (int i = 0; i < count; ++i) {
            // The index wraps around: card 4 gets textures 4, 5 and 0, that is Terrazzo, Slate and
            // Brick. The largest count equals the six textures, so no card gets one twice; with
            // fewer textures that would change.
            const int texture = (card + i) % int(textureIds.size());
            // Alpha climbs from 0.45 to 0.75 over four textures; the fifth and sixth start again
            // at 0.45 and 0.55.
            const double alpha = 0.45 + 0.1 * (i % 4);
            builder.addTextureMap(
                textureIds.at(texture), cardIds.at(card), alpha, QLatin1String(textures.at(texture).name));
        }
    }
}

QList<std::pair<QString, QByteArray>> demoTrendGroupImages()
{
    return {
        { QLatin1String(Quarel::Theme::KeyOfColorTrendoraGroupOpenImage), drawnIcon(true) },
        { QLatin1String(Quarel::Theme::KeyOfColorTrendoraGroupClosedImage), drawnIcon(false) },
    };
}
