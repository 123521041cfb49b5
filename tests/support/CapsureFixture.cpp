/*
 * Writes one collection file, collections.db, from the static chip table that tests also read
 * their expected values from, so table and file cannot drift apart. The constructor adds the
 * system-wide collection, then the three collections with their settings, and last walks the
 * table, adding a card before its first chip. One begin/commit pair encloses all the writes, and
 * isValid() reports the builder's state after it.
 */
#include "support/CapsureFixture.h"

#include "collectionbuilder/CollectionBuilder.h"

using Quarel::Tools::CollectionBuilder;

const QUuid CapsureFixture::Alpha(QStringLiteral("{ca000001-0000-4000-8000-000000000001}"));
const QUuid CapsureFixture::Beta(QStringLiteral("{ca000002-0000-4000-8000-000000000002}"));
const QUuid CapsureFixture::Gamma(QStringLiteral("{ca000003-0000-4000-8000-000000000003}"));

// The long names lie around 1,000 in two ways of counting, because U+1F3A8 takes two UTF-16 units
// in a QString. BE-4 has 600 code points but 1,200 units, BE-5 1,000 code points in 1,500 units,
// BE-6 1,001 in 1,501. "Red" occurs in all three collections and "Twin" on two cards of Alpha.
const QList<CapsureFixture::Chip> CapsureFixture::Chips {
    { 101, 1, 11, 1, 1, QStringLiteral("AL-1"), QStringLiteral("Red"), QColor(200, 30, 40) },
    { 102, 1, 11, 1, 2, QStringLiteral("AL-2"), QStringLiteral("Blue"), QColor(10, 120, 200) },
    { 103, 1, 11, 1, 3, QStringLiteral("AL-3"), QStringLiteral("Twin"), QColor(40, 160, 60) },
    { 104, 1, 12, 2, 1, QStringLiteral("AL-4"), QStringLiteral("Twin"), QColor(250, 240, 100) },
    { 201, 2, 21, 1, 1, QStringLiteral("BE-1"), QStringLiteral("Red"), QColor(90, 90, 100) },
    { 202, 2, 21, 1, 2, QStringLiteral("BE-2"), QString(1000, QLatin1Char('L')), QColor(30, 60, 90) },
    { 203, 2, 21, 1, 3, QStringLiteral("BE-3"), QString(1001, QLatin1Char('M')), QColor(60, 30, 90) },
    { 204, 2, 21, 1, 4, QStringLiteral("BE-4"), QStringLiteral("\U0001F3A8").repeated(600),
        QColor(90, 30, 60) },
    { 205, 2, 21, 1, 5, QStringLiteral("BE-5"),
        QStringLiteral("\U0001F3A8").repeated(500) + QString(500, QLatin1Char('Y')), QColor(30, 90, 60) },
    { 206, 2, 21, 1, 6, QStringLiteral("BE-6"),
        QStringLiteral("\U0001F3A8").repeated(500) + QString(501, QLatin1Char('Z')), QColor(60, 90, 30) },
    { 301, 3, 31, 1, 1, QStringLiteral("GA-1"), QStringLiteral("Red"), QColor(120, 0, 0) },
    { 302, 3, 31, 1, 2, QStringLiteral("GA-2"), QStringLiteral("Only Gamma"), QColor(0, 0, 120) },
};

// Answers a copy; an unknown id gives an empty chip with id 0, which no table entry has.
CapsureFixture::Chip CapsureFixture::chip(qint64 id)
{
    for (const Chip& chip : Chips)
        if (chip.id == id)
            return chip;
    return {};
}

CapsureFixture::CapsureFixture()
{
    CollectionBuilder builder(databasePath(QStringLiteral("collections.db")));
    builder.begin();
    addSystemWide(builder);
    // The priorities run against the ids on purpose of order: Beta (1) comes before Alpha (2),
    // though Alpha has the lower id and display order.
    const struct
    {
        qint64 id;
        QUuid uuid;
        const char* name;
        const char* enabled;
        int priority;
    } collections[]
        = { { 1, Alpha, "Alpha", "1", 2 }, { 2, Beta, "Beta", "1", 1 }, { 3, Gamma, "Gamma", "0", 3 } };
    for (const auto& collection : collections) {
        builder.addCollection(
            collection.id, collection.uuid, QLatin1String(collection.name), int(collection.id));
        builder.enableCollection(collection.id);
        // Gamma is enabled as a collection like the others; only this setting, "0", tells it
        // apart.
        builder.addSetting(
            collection.id, QStringLiteral("capsure.enabled"), QLatin1String(collection.enabled));
        builder.addSetting(collection.id, QStringLiteral("capsure.priority"), collection.priority);
        builder.addSettingValues(
            collection.id, QStringLiteral("row.name.search.order"), { QStringLiteral("0") });
    }
    builder.addText(1, QStringLiteral("capsure.dialog.caption"), QStringLiteral("Measured colours"));
    builder.addText(1, QStringLiteral("capsure.dialog.todo"), QStringLiteral("Choose a colour"));

    QList<qint64> cards;
    for (const Chip& chip : Chips) {
        // Chips 101 to 103 share card 11, so only 101 adds it, and 104 then adds card 12. The card
        // takes its index and segment from its first chip, so chips of one card must agree on
        // pageIndex.
        if (!cards.contains(chip.pageId)) {
            cards << chip.pageId;
            CollectionBuilder::Page page;
            page.id = chip.pageId;
            page.pageIndex = chip.pageIndex;
            page.segment = chip.pageIndex;
            builder.addPage(page);
            builder.mapPage(chip.collectionId, chip.pageId);
        }
        CollectionBuilder::Row row;
        row.id = chip.id;
        row.pageId = chip.pageId;
        row.rowIndex = chip.rowIndex;
        row.segment = chip.pageIndex;
        row.code = chip.code;
        row.names = { chip.name };
        row.red = chip.colour.red();
        row.green = chip.colour.green();
        row.blue = chip.colour.blue();
        builder.addRow(row);
    }
    builder.commit();
    // Taken after the commit; until here isValid() would answer false.
    m_ok = builder.isOk();
}
