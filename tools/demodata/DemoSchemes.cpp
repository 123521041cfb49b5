/*
 * Draws the icons of the colour schemes and fills the scheme and product tables of a collection.
 * The links are not computed chip by chip in C++: INSERT ... SELECT statements derive them from
 * the chips already stored, so cards, chips and the page map must be written first. One public
 * function picks partners by rank within a segment, separating strong and pale cards; the other
 * takes the chip at the same place in the partner segment. Both treat segments as a circle
 * numbered from 1 and end by adding products.
 */
#include "DemoSchemes.h"

#include "collectionbuilder/CollectionBuilder.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QtMath>

using Quarel::Tools::CollectionBuilder;

namespace {

constexpr int IconSize = 44;
constexpr int MarkerSize = 9;
// An upper limit: a segment with fewer matching chips gives fewer partners, and an empty one gives
// none.
constexpr int PartnersPerSegment = 6;

QByteArray encode(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A colour wheel ring with dots at the scheme's hues (degrees; a negative value is a grey dot
// in the centre). Selected icons are bright and coloured, normal ones grey.
QByteArray schemeIcon(const QList<int>& hues, bool selected)
{
    QImage image(IconSize, IconSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The ring of radius 17 with its 2 pixel pen reaches 18 from the centre at 22, so it fits the
    // 44 pixel icon. Its inner edge at 16 is also where the dots end, 11 out with a radius of 5.
    const QPointF centre(IconSize / 2.0, IconSize / 2.0);
    painter.setPen(QPen(selected ? QColor(255, 255, 255) : QColor(150, 150, 150), 2.0));
    painter.setBrush(selected ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 40));
    painter.drawEllipse(centre, 17.0, 17.0);
    painter.setPen(Qt::NoPen);
    // Later hues are painted over earlier ones. It shows where hues are 30 degrees apart, as in
    // 330, 0, 30, because those dots overlap.
    for (const int hue : hues) {
        const QColor colour = hue < 0 ? QColor(160, 160, 160) : QColor::fromHsv(hue, 200, 240);
        // A normal icon keeps a trace of each colour's brightness: a hue dot of value 240 becomes
        // grey 180, and the centre dot of value 160 becomes grey 160.
        painter.setBrush(selected
                ? colour
                : QColor(120 + colour.value() / 4, 120 + colour.value() / 4, 120 + colour.value() / 4));
        // Subtracting 90 puts hue 0 at twelve o'clock, and since y grows downwards the angles then
        // run clockwise: hue 90 is at three o'clock. The result is unused for a negative hue,
        // which stays in the centre.
        const double angle = qDegreesToRadians(double(hue) - 90.0);
        const QPointF at = hue < 0 ? centre : centre + QPointF(std::cos(angle), std::sin(angle)) * 11.0;
        painter.drawEllipse(at, 5.0, 5.0);
    }
    painter.end();
    return encode(image);
}

QByteArray marker(const QColor& colour)
{
    QImage image(MarkerSize, MarkerSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // A triangle pointing right, kept 1 pixel off the edges so that its smoothed sides are not
    // cut.
    painter.drawPolygon(QPolygonF({ QPointF(1, 1), QPointF(8, 4.5), QPointF(1, 8) }));
    painter.end();
    return encode(image);
}

// Chips of strong cards (or pale ones), numbered per segment in card and row order.
QString chipsOfCollection(bool pale)
{
    // Pale means mood 5 or 6. The filter applies before the numbering, so N restarts at 1 in each
    // segment and counts chips of the wanted kind alone. The text is used as a subquery, and its
    // ?1 is bound to the collection id by the statement round it.
    return QStringLiteral(
        "SELECT R.ID AS ID, R.SEGMENT AS SEG, "
        "ROW_NUMBER() OVER (PARTITION BY R.SEGMENT ORDER BY P.PAGE_INDEX, R.ROW_INDEX) AS N "
        "FROM \"ROW\" R JOIN PAGE P ON R.PAGE_ID = P.ID "
        "JOIN COLLECTION_PAGE_MAP M ON M.PAGE_ID = P.ID "
        "WHERE M.COLLECTION_ID = ?1 AND P.MOOD %1 (5, 6)")
        .arg(pale ? QStringLiteral("IN") : QStringLiteral("NOT IN"));
}

// Every chip of the collection gets, under `scheme`, the first six chips of the segments
// at the given offsets (one partner group per offset, in that order).
void addPartners(CollectionBuilder& builder, qint64 collectionId, int segmentCount, int scheme,
    const QList<int>& offsets, bool paleSources, bool palePartners)
{
    // One statement per offset, with the position in the list stored as PAGE_ORDER and the
    // partner's rank as ROW_ORDER. Segments are shifted to start at 0 for the modulo and back
    // again: of 12 segments, segment 12 with offset 1 gives (11 + 1) % 12 + 1 = 1. A step back is
    // passed as segmentCount - 1, which keeps the sum from going negative: segment 1 with offset
    // 11 gives 12.
    for (int group = 0; group < offsets.size(); ++group) {
        builder.exec(
            QStringLiteral("WITH SOURCE AS (%1), PARTNER AS (%2) "
                           "INSERT INTO ROW_SCHEME_MAP (COLLECTION_ID, ROW_ID, SCHEME_ID, SCHEME_ROW_ID, "
                           "PAGE_ORDER, ROW_ORDER) "
                           "SELECT ?1, S.ID, ?2, T.ID, ?3, T.N FROM SOURCE S JOIN PARTNER T "
                           "ON T.SEG = ((S.SEG - 1 + ?4) % ?5) + 1 AND T.N <= ?6")
                .arg(chipsOfCollection(paleSources), chipsOfCollection(palePartners)),
            { collectionId, scheme, group, offsets.at(group), segmentCount, PartnersPerSegment });
    }
}

// Products: every chip is made in a handful of them; a few chips in many, so that the
// list runs into a second column.
void addProducts(CollectionBuilder& builder, qint64 collectionId)
{
    const QStringList products { "Matt emulsion", "Silk emulsion", "Kitchen and bath", "Masonry paint",
        "Wood stain", "Gloss enamel", "Satin enamel", "Floor paint", "Metal primer", "Ceiling white",
        "Exterior satin", "Fence and shed", "Radiator enamel", "Tile paint", "Primer undercoat",
        "Chalk finish" };
    const QStringList groups { "Interior walls", "Exterior walls", "Wood and metal", "Floors" };
    // Products and groups must exist before the statements below, which join the chips with
    // whatever those tables hold.
    for (const QString& name : products)
        builder.addProduct(name);
    for (const QString& name : groups)
        builder.addProductGroup(name);
    const QString chips = QStringLiteral("SELECT R.ID FROM \"ROW\" R JOIN COLLECTION_PAGE_MAP M "
                                         "ON M.PAGE_ID = R.PAGE_ID WHERE M.COLLECTION_ID = ?1");
    // Divisibility spreads the products without a hand-written table. Chip 10 gets the products
    // with ids 2, 5, 8 and so on, because the sum must divide by 3, while chip 14 divides by 7 and
    // gets them all. The ORDER BY fixes the order of insertion.
    builder.exec(QStringLiteral("INSERT INTO ROW_PRODUCT_MAP (ROW_ID, PRODUCT_ID) "
                                "SELECT C.ID, P.ID FROM (%1) C JOIN PRODUCT P "
                                "ON (C.ID + P.ID) % 3 = 0 OR C.ID % 7 = 0 ORDER BY C.ID, P.ID")
                     .arg(chips),
        { collectionId });
    // An odd chip id pairs with odd group ids and an even one with even ids, so neighbouring chips
    // show different groups.
    builder.exec(QStringLiteral("INSERT INTO ROW_PRODUCT_GROUP_MAP (ROW_ID, PRODUCT_GROUP_ID) "
                                "SELECT C.ID, G.ID FROM (%1) C JOIN PRODUCT_GROUP G "
                                "ON (C.ID + G.ID) % 2 = 0 ORDER BY C.ID, G.ID")
                     .arg(chips),
        { collectionId });
    builder.addSetting(collectionId, QStringLiteral("has.product.groups.page"), 1);
}

} // namespace

QList<QPair<QString, QByteArray>> demoSchemeThemeImages()
{
    // Hues are in degrees, with -1 for the grey centre dot. The names become part of the theme
    // keys: "wide.contrast" gives "image.scheme.wide.contrast.normal" and its selected twin.
    const QList<QPair<const char*, QList<int>>> icons {
        { "harmonising", { 330, 0, 30 } },
        { "contrasting", { 0, 180 } },
        { "wide.contrast", { 0, 150, 210 } },
        { "dynamic", { 0, 120, 240 } },
        { "dramatic", { -1, 0, 180 } },
        { "tonal.neutral", { -1, 60 } },
    };
    QList<QPair<QString, QByteArray>> images;
    for (const auto& [name, hues] : icons) {
        images.append(
            { QStringLiteral("image.scheme.%1.normal").arg(QLatin1String(name)), schemeIcon(hues, false) });
        images.append(
            { QStringLiteral("image.scheme.%1.selected").arg(QLatin1String(name)), schemeIcon(hues, true) });
    }
    images.append(
        { QStringLiteral("image.complementary.neutral.marker.normal"), marker(QColor(150, 150, 150)) });
    images.append(
        { QStringLiteral("image.complementary.neutral.marker.selected"), marker(QColor(255, 255, 255)) });
    return images;
}

void addDemoColorToColorSchemes(CollectionBuilder& builder, qint64 collectionId, int segmentCount)
{
    builder.addSetting(collectionId, QStringLiteral("has.color.schemes.page"), 1);
    builder.addSetting(collectionId, QStringLiteral("mode.card"), QStringLiteral("ModeColorToColor"));
    builder.addSetting(collectionId, QStringLiteral("mode.mood"), QStringLiteral("MoodModeNormal"));
    builder.addSettingValues(collectionId, QStringLiteral("schemes"),
        { "harmonic", "contrast", "wide contrast", "dynamic", "dramatic", "neutral" });
    builder.addSettingValues(collectionId, QStringLiteral("tab.bar.page"),
        { "PageOfColorSchemes", "PageOfProducts", "PageOfColorTrendora", "PageOfTextures" });
    builder.addSetting(collectionId, QStringLiteral("product.groups.mode"), QStringLiteral("Products"));

    // Integer divisions, exact when the segment count is a multiple of 12. With 24 segments they
    // are 12, 8, 4 and 2; with other counts the offsets drift from the angles they stand for.
    const int half = segmentCount / 2;
    const int third = segmentCount / 3;
    const int sixth = segmentCount / 6;
    const int twelfth = segmentCount / 12;
    // Neighbours, the opposite, both sides of the opposite, the triad, and the two
    // quarter turns for pale (neutral and white) sources.
    addPartners(builder, collectionId, segmentCount, 1, { segmentCount - 1, 1 }, false, false);
    // The two flags choose pale sources and pale partners, in that order. Most schemes need one
    // call per kind of source, since a single call links strong or pale chips but not both.
    addPartners(builder, collectionId, segmentCount, 1, { segmentCount - 1, 1 }, true, false);
    addPartners(builder, collectionId, segmentCount, 2, { half }, false, false);
    addPartners(builder, collectionId, segmentCount, 2, { half }, true, false);
    addPartners(
        builder, collectionId, segmentCount, 3, { half - twelfth * 2, half + twelfth * 2 }, false, false);
    addPartners(
        builder, collectionId, segmentCount, 3, { half - twelfth * 2, half + twelfth * 2 }, true, false);
    addPartners(builder, collectionId, segmentCount, 4, { third, 2 * third }, false, false);
    addPartners(builder, collectionId, segmentCount, 4, { third, 2 * third }, true, false);
    // A sixth plus half a sixth is a quarter turn: with 24 segments the offsets are 4 + 2 = 6 and
    // 12 + 4 + 2 = 18.
    addPartners(
        builder, collectionId, segmentCount, 5, { sixth + sixth / 2, half + sixth + sixth / 2 }, true, false);
    // Scheme 7 stays in the chip's own segment, offset 0, and takes pale partners for both kinds
    // of source. Scheme 8 takes them from the opposite segment, for strong sources.
    addPartners(builder, collectionId, segmentCount, 7, { 0 }, false, true);
    addPartners(builder, collectionId, segmentCount, 7, { 0 }, true, true);
    addPartners(builder, collectionId, segmentCount, 8, { half }, false, true);
    addProducts(builder, collectionId);
}

void addDemoPellundSchemes(CollectionBuilder& builder, qint64 collectionId, int segmentCount)
{
    const int half = segmentCount / 2;
    // CARD ranks the cards of a segment separately for each row index. It equals the card's place
    // in the segment as long as the cards before it also have a chip in that row; a gap would
    // shift the later ranks and pair different cards.
    const QString chips = QStringLiteral(
        "SELECT R.ID AS ID, R.SEGMENT AS SEG, R.ROW_INDEX AS RI, "
        "ROW_NUMBER() OVER (PARTITION BY R.SEGMENT, R.ROW_INDEX ORDER BY P.PAGE_INDEX) AS CARD "
        "FROM \"ROW\" R JOIN PAGE P ON R.PAGE_ID = P.ID JOIN COLLECTION_PAGE_MAP M ON M.PAGE_ID = P.ID "
        "WHERE M.COLLECTION_ID = ?1");
    // The chip at the same place on the same card of the partner segment.
    const QList<QPair<int, QPair<int, int>>> partners { { 3, { 0, half - 1 } }, { 2, { 0, half } },
        { 3, { 1, half + 1 } } };
    // Each entry is a scheme, its group number and its segment offset. Scheme 3 comes twice, as
    // groups 0 and 1, for the segments either side of the opposite. With 12 segments the offsets
    // are 5, 6 and 7, so segment 10 is paired with 3, 4 and 5. A group holds one partner per chip,
    // hence the fixed ROW_ORDER of 1, and a chip without a counterpart gets no link.
    for (const auto& [scheme, groupAndOffset] : partners) {
        builder.exec(
            QStringLiteral("WITH CHIP AS (%1) "
                           "INSERT INTO ROW_SCHEME_MAP (COLLECTION_ID, ROW_ID, SCHEME_ID, SCHEME_ROW_ID, "
                           "PAGE_ORDER, ROW_ORDER) "
                           "SELECT ?1, S.ID, ?2, T.ID, ?3, 1 FROM CHIP S JOIN CHIP T "
                           "ON T.SEG = ((S.SEG - 1 + ?4) % ?5) + 1 AND T.RI = S.RI AND T.CARD = S.CARD")
                .arg(chips),
            { collectionId, scheme, groupAndOffset.first, groupAndOffset.second, segmentCount });
    }
    addProducts(builder, collectionId);
}
