/*
 * Fills one database, schemes.db, with six collections that cover different cases of colour
 * schemes: partners stored chip by chip, partners stored card by card, missing or unusual
 * settings, and a pellund card type. The helpers add chips, partners and texts, and hand back row
 * ids that later steps use as scheme sources and partners. Order therefore matters: the Tones
 * chips are created first, because the Zero and Pellund collections store partners that point at
 * them. The ids and lists kept in members let tests compare what they find with what was stored.
 */
#include "support/SchemeFixture.h"
#include "support/TestCards.h"
#include "support/TestImages.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/ChipColour.h"

using Quarel::Tools::CollectionBuilder;

const QUuid SchemeFixture::Tones(QStringLiteral("{5c4e0000-0000-4000-8000-000000000001}"));
const QUuid SchemeFixture::Cards(QStringLiteral("{5c4e0000-0000-4000-8000-000000000002}"));
const QUuid SchemeFixture::Plain(QStringLiteral("{5c4e0000-0000-4000-8000-000000000003}"));
const QUuid SchemeFixture::Single(QStringLiteral("{5c4e0000-0000-4000-8000-000000000004}"));
const QUuid SchemeFixture::Zero(QStringLiteral("{5c4e0000-0000-4000-8000-000000000005}"));
const QUuid SchemeFixture::Pellund(QStringLiteral("{5c4e0000-0000-4000-8000-000000000006}"));
// The four colours lie far apart, at least one channel differing by 190 or more in each pair, so a
// pixel check with a small tolerance cannot confuse them.
const QColor SchemeFixture::NormalIcon(60, 60, 60);
const QColor SchemeFixture::SelectedIcon(250, 250, 0);
const QColor SchemeFixture::NormalMarker(0, 255, 255);
const QColor SchemeFixture::SelectedMarker(255, 0, 255);

namespace {

// Numbered from 1 to 6 in declaration order. The same number is also passed to addCollection() as
// its last argument, so reordering these names changes both.
enum CollectionId : qint64 { TonesId = 1, CardsId, PlainId, SingleId, ZeroId, PellundId };

// The code is made from the card's id and the row index, and the name from the code: card 3, row 2
// gives "K-3-2" and "Chip K-3-2". Codes stay distinct as long as a row index is not repeated on a
// card. The returned row id is what the scheme rows refer to.
qint64 addChip(
    CollectionBuilder& builder, qint64 card, int rowIndex, int segment, const QColor& colour, int mood = 0)
{
    CollectionBuilder::Row row;
    row.pageId = card;
    row.rowIndex = rowIndex;
    row.segment = segment;
    row.code = QStringLiteral("K-%1-%2").arg(card).arg(rowIndex);
    setChipColour(row, colour);
    row.mood = mood;
    row.names = { QStringLiteral("Chip %1").arg(row.code) };
    return builder.addRow(row);
}

// Row indexes start at 1 but `colour` gets the index from 0, so the first chip has row 1 and
// colour(0). The ids come back in row order, and a count of 0 gives an empty list.
QList<qint64> addChips(CollectionBuilder& builder, qint64 card, int segment, int count, QColor (*colour)(int))
{
    QList<qint64> ids;
    for (int chip = 0; chip < count; ++chip)
        ids << addChip(builder, card, chip + 1, segment, colour(chip));
    return ids;
}

// Each inner list is one group. Groups count from 0 and positions within a group from 1: with {
// greens, yellows }, greens.at(0) is stored as group 0, position 1, and the sixth yellow as group
// 1, position 6.
void addPartners(CollectionBuilder& builder, qint64 collection, qint64 source, int scheme,
    const QList<QList<qint64>>& groups)
{
    for (int group = 0; group < groups.size(); ++group)
        for (int i = 0; i < groups.at(group).size(); ++i)
            builder.addRowScheme(collection, source, scheme, groups.at(group).at(i), group, i + 1);
}

// The prefix goes only before the scheme names, so "C-Harmonic" shows that a caption came from the
// Cards collection; the tips and the drag message are the same wherever this is called. The
// dynamic scheme gets a name but no tip.
void addSchemeTexts(CollectionBuilder& builder, qint64 collection, const QString& prefix)
{
    const QList<QPair<const char*, QString>> texts {
        { "harmonizer.palette.scheme.harmonic", prefix + QStringLiteral("Harmonic") },
        { "harmonizer.palette.scheme.contrast", prefix + QStringLiteral("Contrast") },
        { "harmonizer.palette.scheme.wide.contrast", prefix + QStringLiteral("Wide") },
        { "harmonizer.palette.scheme.dynamic", prefix + QStringLiteral("Dynamic") },
        { "harmonizer.palette.scheme.tonal.neutral", prefix + QStringLiteral("Tonal") },
        { "harmonizer.palette.scheme.complementary.neutral", prefix + QStringLiteral("Complementary") },
        { "harmonizer.drag.drop.message", QStringLiteral("Drag a chip") },
        { "tiptext.harmonizer.palette.scheme.harmonic", QStringLiteral("Side by side\non the wheel") },
        { "tiptext.harmonizer.palette.scheme.tonal.neutral", QStringLiteral("Tonal tip") },
        { "tiptext.harmonizer.palette.scheme.complementary.neutral", QStringLiteral("Complementary tip") },
        { "tiptext.harmonizer.palette.scheme.wide.contrast", QStringLiteral("Wide tip") },
        { "tiptext.harmonizer.palette.scheme.contrast", QStringLiteral("Contrast tip") },
    };
    for (const auto& [key, text] : texts)
        builder.addText(collection, QLatin1String(key), text);
}

// Chip tooltips show the code and the name.
void addToolTipFlags(CollectionBuilder& builder, qint64 collection)
{
    builder.addSetting(collection, QStringLiteral("color.tooltip.show.row.code"), 1);
    builder.addSetting(collection, QStringLiteral("color.tooltip.show.row.name"), 1);
}

// Shared set-up for the collections that have a schemes page. Plain and Pellund are set up by hand
// in the constructor because they leave out some of these settings.
void addSchemesCollection(CollectionBuilder& builder, qint64 id, const QUuid& uuid, const QString& name,
    const char* mode, const QStringList& schemes)
{
    builder.addCollection(id, uuid, name, int(id));
    builder.enableCollection(id);
    builder.addSetting(id, QStringLiteral("has.color.schemes.page"), 1);
    builder.addSetting(id, QStringLiteral("mode.card"), QLatin1String(mode));
    builder.addSetting(id, QStringLiteral("card.type"), QStringLiteral("normal"));
    builder.addSettingValues(id, QStringLiteral("schemes"), schemes);
    addToolTipFlags(builder, id);
}

} // namespace

SchemeFixture::SchemeFixture()
{
    CollectionBuilder builder(databasePath(QStringLiteral("schemes.db")));
    builder.begin();
    addSystemWide(builder);
    // All six kinds share the same two colours, so an icon's colour tells whether it is selected
    // but not which scheme it belongs to.
    for (const char* kind :
        { "harmonising", "contrasting", "wide.contrast", "dynamic", "dramatic", "tonal.neutral" }) {
        builder.addTheme(0, QStringLiteral("image.scheme.%1.normal").arg(QLatin1String(kind)),
            encodedPng(QSize(44, 44), NormalIcon));
        builder.addTheme(0, QStringLiteral("image.scheme.%1.selected").arg(QLatin1String(kind)),
            encodedPng(QSize(44, 44), SelectedIcon));
    }
    builder.addTheme(0, QStringLiteral("image.complementary.neutral.marker.normal"),
        encodedPng(QSize(9, 9), NormalMarker));
    builder.addTheme(0, QStringLiteral("image.complementary.neutral.marker.selected"),
        encodedPng(QSize(9, 9), SelectedMarker));

    // Tones.
    addSchemesCollection(builder, TonesId, Tones, QStringLiteral("Tones"), "ModeColorToColor",
        { "harmonic", "contrast", "wide contrast", "dynamic", "neutral" });
    builder.addSetting(TonesId, QStringLiteral("max.chips.on.a.page"), 6);
    addSchemeTexts(builder, TonesId, QString());
    const qint64 sourceCard = addCard(builder, TonesId, NewCardId, 1, QStringLiteral("Card 1"), 1);
    // The only chip in the fixture with a mood other than 0, and the source of all partners stored
    // for Tones.
    tonesSource = addChip(builder, sourceCard, 1, 1, QColor(250, 0, 0), 4);
    // Never used as a source, so it stands for a chip without any partners.
    addChip(builder, sourceCard, 2, 1, QColor(0, 0, 250));
    greens = addChips(builder, addCard(builder, TonesId, NewCardId, 2, QStringLiteral("Card 2"), 2), 2, 6,
        &SchemeFixture::green);
    yellows = addChips(builder, addCard(builder, TonesId, NewCardId, 3, QStringLiteral("Card 3"), 3), 3, 6,
        &SchemeFixture::yellow);
    greys = addChips(builder, addCard(builder, TonesId, NewCardId, 4, QStringLiteral("Card 4"), 4), 4, 6,
        &SchemeFixture::grey);
    // Card 5 shares segment 2 with card 2, so the greens and magentas differ in card and colour
    // but not in segment.
    magentas = addChips(builder, addCard(builder, TonesId, NewCardId, 5, QStringLiteral("Card 5"), 2), 2, 6,
        &SchemeFixture::magenta);
    addPartners(builder, TonesId, tonesSource, 1, { greens, yellows });
    addPartners(builder, TonesId, tonesSource, 2, { yellows });
    // The second group has five chips where the others have six, one fewer than the
    // max.chips.on.a.page value set above.
    addPartners(builder, TonesId, tonesSource, 3, { greens, yellows.mid(0, 5) });
    addPartners(builder, TonesId, tonesSource, 4, { greens, magentas });
    addPartners(builder, TonesId, tonesSource, 7, { greys });
    addPartners(builder, TonesId, tonesSource, 8, { magentas });

    // Cards.
    addSchemesCollection(
        builder, CardsId, Cards, QStringLiteral("Cards"), "ModeCardToCard", { "harmonic", "neutral" });
    addSchemeTexts(builder, CardsId, QStringLiteral("C-"));
    QHash<int, qint64> cards;
    // Each pair is a page index and its number of chips; the index doubles as the segment. Card 12
    // is deliberately left without chips. The card ids are kept by page index for the page schemes
    // below.
    for (const auto& [pageIndex, chips] : QList<QPair<int, int>> {
             { 1, 2 }, { 2, 4 }, { 3, 6 }, { 4, 3 }, { 5, 5 }, { 10, 1 }, { 11, 1 }, { 12, 0 } }) {
        cards[pageIndex] = addCard(
            builder, CardsId, NewCardId, pageIndex, QStringLiteral("Card %1").arg(pageIndex), pageIndex);
        addChips(builder, cards[pageIndex], pageIndex, chips, &SchemeFixture::grey);
    }
    // Two calls with the same source and scheme give card 1 two partner cards under scheme 1, with
    // 4 and 6 chips.
    builder.addPageScheme(cards[1], 1, cards[2]);
    builder.addPageScheme(cards[1], 1, cards[3]);
    builder.addPageScheme(cards[1], 7, cards[4]);
    builder.addPageScheme(cards[1], 8, cards[5]);
    // Card 10 has a partner under scheme 7 but none under 8, unlike card 1, which has both.
    builder.addPageScheme(cards[10], 7, cards[4]);
    // The only partner of card 11 is the card with no chips.
    builder.addPageScheme(cards[11], 1, cards[12]);

    // Plain: no schemes page of its own.
    builder.addCollection(PlainId, Plain, QStringLiteral("Plain"), PlainId);
    builder.enableCollection(PlainId);
    builder.addSetting(PlainId, QStringLiteral("mode.card"), QStringLiteral("ModeColorToColor"));
    // "bogus" matches no scheme name used elsewhere here, and it sits between two that do, so the
    // name after it is covered too.
    builder.addSettingValues(PlainId, QStringLiteral("schemes"), { "harmonic", "bogus", "contrast" });
    addSchemeTexts(builder, PlainId, QStringLiteral("P-"));
    builder.addText(PlainId, QStringLiteral("tiptext.harmonizer.palette.scheme.contrast"), QString());
    // Neither chip on this card gets partners.
    const qint64 plainCard = addCard(builder, PlainId, NewCardId, 1, QStringLiteral("Card 1"), 1);
    addChip(builder, plainCard, 1, 1, QColor(255, 0, 0));
    addChip(builder, plainCard, 2, 1, QColor(0, 0, 255));

    // Single and Zero.
    addSchemesCollection(
        builder, SingleId, Single, QStringLiteral("Single"), "ModeColorToColor", { "dynamic" });
    builder.addSetting(SingleId, QStringLiteral("max.chips.on.a.page"), 6);
    // Zero adds no card of its own: it maps the source card of Tones and reuses that collection's
    // chips. Unlike Tones and Single, it leaves max.chips.on.a.page unset.
    addSchemesCollection(builder, ZeroId, Zero, QStringLiteral("Zero"), "ModeColorToColor", { "harmonic" });
    builder.mapPage(ZeroId, sourceCard);
    // Partners are stored per collection, so the same source chip has six schemes in Tones but
    // only scheme 1 here.
    addPartners(builder, ZeroId, tonesSource, 1, { greens, yellows });

    // Pellund.
    builder.addCollection(PellundId, Pellund, QStringLiteral("Pellund"), PellundId);
    builder.enableCollection(PellundId);
    builder.addSetting(PellundId, QStringLiteral("card.type"), QStringLiteral("pellund"));
    addToolTipFlags(builder, PellundId);
    builder.addText(
        PellundId, QStringLiteral("harmonizer.palette.scheme.wide.contrast"), QStringLiteral("Far"));
    builder.addText(PellundId, QStringLiteral("harmonizer.palette.scheme.contrast"), QStringLiteral("Near"));
    builder.addText(PellundId, QStringLiteral("harmonizer.drag.drop.message"), QStringLiteral("Drag a chip"));
    builder.addText(PellundId, QStringLiteral("tiptext.harmonizer.palette.scheme.contrast"),
        QStringLiteral("Near tip\nsecond line"));
    const qint64 pellundCard = addCard(builder, PellundId, NewCardId, 1, QStringLiteral("Card 1"), 1);
    const qint64 pellundSource = addChip(builder, pellundCard, 1, 1, QColor(250, 0, 0));
    const qint64 pellundShort = addChip(builder, pellundCard, 2, 1, QColor(0, 0, 250));
    // Listed in ranked order: the green is wide contrast group 0, the yellow contrast group 0 and
    // the magenta wide contrast group 1. The rows for pellundSource are inserted in exactly the
    // reverse order, so a reader that keeps insertion order would not match this list.
    pellundPartners = { greens.at(0), yellows.at(0), magentas.at(0) };
    // Stored out of box order: the service ranks wide contrast 0, contrast 0, wide contrast 1.
    builder.addRowScheme(PellundId, pellundSource, 3, magentas.at(0), 1, 1);
    builder.addRowScheme(PellundId, pellundSource, 2, yellows.at(0), 0, 1);
    builder.addRowScheme(PellundId, pellundSource, 3, greens.at(0), 0, 1);
    // Two partners only: this chip has no second wide contrast group.
    builder.addRowScheme(PellundId, pellundShort, 3, greens.at(1), 0, 1);
    builder.addRowScheme(PellundId, pellundShort, 2, yellows.at(1), 0, 1);
    // Four partners, one more than pellundSource, because its contrast group holds two chips at
    // positions 1 and 2.
    const qint64 pellundLong = addChip(builder, pellundCard, 3, 1, QColor(0, 250, 0));
    builder.addRowScheme(PellundId, pellundLong, 3, greens.at(2), 0, 1);
    builder.addRowScheme(PellundId, pellundLong, 2, yellows.at(2), 0, 1);
    builder.addRowScheme(PellundId, pellundLong, 2, yellows.at(3), 0, 2);
    builder.addRowScheme(PellundId, pellundLong, 3, magentas.at(2), 1, 1);

    builder.commit();
    // Read after commit(), so that the result covers the whole build; the log line names the
    // cause, which m_ok alone cannot.
    m_ok = builder.isOk();
    if (!m_ok)
        qWarning("%s", qPrintable(builder.lastError()));
}
