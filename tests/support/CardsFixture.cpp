/*
 * Writes cards.db with the system-wide collection and three collections whose cards are given as
 * short CardSpec lists. addCollection() writes a collection's record, settings and texts, then
 * addCards() turns each spec into a page and its chip rows. Ids, codes and colours are computed
 * from the collection id, page index and row index. The public cardId() and chipColor() follow the
 * same formulas, so a test can work out what to expect without reading the file; a change to the
 * id scheme has to be made in both places.
 */
#include "support/CardsFixture.h"
#include "support/TestImages.h"

#include "collectionbuilder/CollectionBuilder.h"

using Quarel::Tools::CollectionBuilder;

const QUuid CardsFixture::Cards(QStringLiteral("{c1c1c1c1-0000-4000-8000-000000000001}"));
const QUuid CardsFixture::Pellund(QStringLiteral("{c2c2c2c2-0000-4000-8000-000000000002}"));
const QUuid CardsFixture::Second(QStringLiteral("{c3c3c3c3-0000-4000-8000-000000000003}"));
const QUuid CardsFixture::NotInstalled(QStringLiteral("{c4c4c4c4-0000-4000-8000-000000000004}"));
const QString CardsFixture::LongName = QStringLiteral("A card name far too long for any card of the roller");
const QColor CardsFixture::MtoColor(0, 160, 0);
const QColor CardsFixture::BackgroundColor(10, 20, 30);

namespace {

constexpr qint64 CardsId = 1;
constexpr qint64 PellundId = 2;
constexpr qint64 SecondId = 3;

struct CardSpec
{
    int pageIndex;
    int segment;
    int mood;
    bool exterior;
    int chips;
    QString name;
    // A row index, not a position in the list; 0 marks no chip, as the row indexes in use start at
    // 1.
    int mtoRow = 0;
    QList<int> rowIndexes = {}; // the chips' row indexes when not 1 to chips
};

// Page ids are unique over the file: collection id * 100 + page index (+ 1000 for the system-wide one).
void addCards(CollectionBuilder& builder, qint64 collectionId, const QList<CardSpec>& cards)
{
    for (const CardSpec& spec : cards) {
        CollectionBuilder::Page page;
        // Card 5 of collection 1 gets id 105, the system-wide card 1 gets 1001. Page indexes must
        // stay below 100: index 100 of collection 1 would give 200, which falls in the range of
        // collection 2.
        page.id = (collectionId == 0 ? 1000 : collectionId * 100) + spec.pageIndex;
        page.pageIndex = spec.pageIndex;
        page.segment = spec.segment;
        page.mood = spec.mood;
        page.exterior = spec.exterior;
        if (!spec.name.isEmpty())
            page.names = QStringList { spec.name };
        builder.addPage(page);
        builder.mapPage(collectionId, page.id);
        QList<int> rowIndexes = spec.rowIndexes;
        // Fills up to `chips` entries, counting from 1: an empty list with 3 chips becomes 1, 2,
        // 3, while { 2, 5, 9 } with 3 chips stays as it is. Give such a list whole: { 1 } with 2
        // chips would become 1, 1 and yield the same row id twice.
        for (int rowIndex = 1; rowIndexes.size() < spec.chips; ++rowIndex)
            rowIndexes << rowIndex;
        for (const int rowIndex : qAsConst(rowIndexes)) {
            const QColor colour = CardsFixture::chipColor(spec.pageIndex, rowIndex);
            CollectionBuilder::Row row;
            // Chip 8 of card 105 becomes 10508, so row indexes too must stay below 100.
            row.id = page.id * 100 + rowIndex;
            row.pageId = page.id;
            row.rowIndex = rowIndex;
            row.code = QStringLiteral("P%1-%2").arg(spec.pageIndex).arg(rowIndex);
            row.segment = spec.segment;
            row.red = colour.red();
            row.green = colour.green();
            row.blue = colour.blue();
            row.mood = spec.mood;
            row.isMto = rowIndex == spec.mtoRow;
            row.names = QStringList { QStringLiteral("Chip %1 of %2").arg(rowIndex).arg(spec.pageIndex) };
            builder.addRow(row);
        }
    }
}

// The name orders all point to slot 0, the slot addCards() fills. The two palette texts start with
// the collection's name, so a test can tell which collection a shown text came from.
void addCollection(CollectionBuilder& builder, qint64 id, const QUuid& uuid, const QString& name, int order,
    const QString& cardType)
{
    builder.addCollection(id, uuid, name, order);
    builder.enableCollection(id);
    builder.addSetting(id, QStringLiteral("card.type"), cardType);
    for (const char* key : { "page.name.display.order", "page.name.search.order", "row.name.search.order",
             "row.name.display.order" })
        builder.addSetting(id, QLatin1String(key), 0);
    builder.addText(id, QStringLiteral("mypalette.palette.save"), name + QStringLiteral(" save"));
    builder.addText(id, QStringLiteral("mypalette.palette.load"), name + QStringLiteral(" load"));
}

} // namespace

QColor CardsFixture::chipColor(int page, int row)
{
    // Page 5, row 8 gives hue (235 + 104) % 360 = 339 and value 240. Row 9 reaches value 255, the
    // largest fromHsv() accepts, so a higher row index needs another formula. The way through
    // rgb() turns the HSV colour into an 8-bit RGB one; without it a comparison with a colour
    // rebuilt from the stored red, green and blue would fail, as QColor also compares the colour
    // model.
    return QColor(QColor::fromHsv((page * 47 + row * 13) % 360, 200, 120 + row * 15).rgb());
}

qint64 CardsFixture::cardId(const QUuid& collection, int page)
{
    if (collection == Cards)
        return CardsId * 100 + page;
    if (collection == Pellund)
        return PellundId * 100 + page;
    if (collection == Second)
        return SecondId * 100 + page;
    // Any other id, NotInstalled included, gets the system-wide numbering.
    return 1000 + page;
}

CardsFixture::CardsFixture()
{
    CollectionBuilder builder(databasePath(QStringLiteral("cards.db")));
    builder.begin();
    addSystemWide(builder, BackgroundColor);

    addCollection(builder, CardsId, Cards, QStringLiteral("Cards"), 1, QStringLiteral("normal"));
    addCards(builder, CardsId,
        {
            { 1, 1, 3, false, 3, QStringLiteral("Dawn") },
            { 2, 1, 1, true, 7, QStringLiteral("Fern") },
            { 3, 3, 2, false, 1, QString() },
            { 4, 4, 6, false, 2, QStringLiteral("Stone") },
            { 5, 5, 3, true, 8, LongName },
            { 6, 6, 4, false, 0, QStringLiteral("Empty") },
        });

    addCollection(builder, PellundId, Pellund, QStringLiteral("Pellund"), 2, QStringLiteral("pellund"));
    // Pellund alone gets its own mark image, a plain 96 x 50 area that a test can find by
    // MtoColor.
    builder.addTheme(PellundId, QStringLiteral("image.mto"), encodedPng(QSize(96, 50), MtoColor));
    addCards(builder, PellundId,
        {
            { 1, 1, 1, false, 3, QStringLiteral("Moss"), 2 },
            { 2, 2, 3, false, 2, QStringLiteral("Tide") },
        });

    addCollection(builder, SecondId, Second, QStringLiteral("Second"), 3, QStringLiteral("normal"));
    addCards(builder, SecondId,
        {
            { 1, 1, 1, false, 2, QStringLiteral("Bud") },
            { 2, 2, 2, false, 3, QStringLiteral("Ember"), 2 },
            { 3, 3, 3, false, 3, QStringLiteral("Gaps"), 0, { 2, 5, 9 } },
        });
    // A card of the system-wide collection's own, which no switch may reach.
    addCards(builder, 0, { { 1, 3, 1, false, 2, QStringLiteral("Hidden") } });
    builder.commit();
    m_ok = builder.isOk();
}
