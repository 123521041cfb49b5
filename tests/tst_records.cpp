/*
 * Checks how the database record types fill themselves from a QSqlRecord, what they hold when
 * default-constructed, and how their validity, lookup and ordering behave. Most tests build a row
 * in memory with makeRow, pass it to a record constructor and compare the resulting fields, so no
 * database is needed. The last test instead writes a real SQLite file through CollectionBuilder
 * and reads it back with a join, because clashing column names only arise there. Tests share no
 * state, so they can run singly or in another order.
 */
#include "database/Collection.h"
#include "database/ColorEntry.h"
#include "database/ColorPage.h"
#include "database/ColorTrendoraGroup.h"
#include "database/DBManager.h"
#include "database/DBStructure.h"
#include "database/Texture.h"
#include "database/TextureMap.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/DebugLog.h"
#include "support/TestFolder.h"
#include "support/TestImages.h"

#include <QImage>
#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlQuery>
#include <QTest>

using namespace Quarel;
using namespace Quarel::DB;

namespace {

using Columns = QList<QPair<QString, QVariant>>;

// Takes each field's type from its QVariant, so a typed null such as
// QVariant(QMetaType::fromType<int>()) becomes a NULL int column rather than a missing one.
// Columns keep the order of the list, and a column left out of the list is truly absent from the
// record; several tests depend on that difference.
QSqlRecord makeRow(const Columns& columns)
{
    QSqlRecord row;
    for (const auto& [name, value] : columns) {
        QSqlField field(name, value.metaType());
        field.setValue(value);
        row.append(field);
    }
    return row;
}

} // namespace

// Qt Test finds the tests through the private slots, so a new test must be declared here to run. A
// slot ending in _data is not a test itself: it supplies the rows for the slot of the same name
// without the suffix, which then runs once per row.
class TestRecords : public QObject
{
    Q_OBJECT

private slots:
    void toMood_data();
    void toMood();
    void chipMood_data();
    void chipMood();
    void emptyDefaults();
    void chipColumnRule();
    void chipWithoutCollectionSaysOopsOnce();
    void chipRefilledKeepsNothingOfEarlier();
    void chipCopyKeepsSlots();
    void cardValidity_data();
    void cardValidity();
    void collectionUuid_data();
    void collectionUuid();
    void texture();
    void textureMap();
    void trendEntryChannels();
    void trendGroupEntryById();
    void trendOrdering();
    void chipReadThroughJoinIsTheChipsOwn();
};

void TestRecords::toMood_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("mood");
    // Values 1 to 6 map to themselves. The rows after the loop take one value just below, one just
    // above and one negative, and all of them must fall back to 0.
    for (int v = 1; v <= 6; ++v)
        QTest::addRow("%d", v) << v << v;
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("7") << 7 << 0;
    QTest::newRow("-2") << -2 << 0;
}

void TestRecords::toMood()
{
    QFETCH(int, value);
    QFETCH(int, mood);
    QCOMPARE(int(DBManager::toMood(value)), mood);
}

void TestRecords::chipMood_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("mood");
    QTest::newRow("3") << QVariant(3) << 3;
    QTest::newRow("7") << QVariant(7) << 0;
    QTest::newRow("0") << QVariant(0) << 0;
    QTest::newRow("-2") << QVariant(-2) << 0;
    // A number stored as text still counts, since the value is converted before the range is
    // applied: "4" gives mood 4.
    QTest::newRow("text 4") << QVariant(QStringLiteral("4")) << 4;
}

void TestRecords::chipMood()
{
    QFETCH(QVariant, value);
    QFETCH(int, mood);
    // The same row feeds both record types, so chips and cards must agree on how MOOD is read.
    const QSqlRecord row = makeRow({ { "COLLECTION_ID", 1 }, { "MOOD", value } });
    QCOMPARE(int(ColorEntry(row).mood), mood);
    QCOMPARE(int(ColorPage(row).mood), mood);
}

void TestRecords::emptyDefaults()
{
    const ColorEntry chip;
    QCOMPARE(chip.id, -1);
    QCOMPARE(chip.collectionId, -1);
    QCOMPARE(chip.pageId, -1);
    QCOMPARE(chip.rowIndex, -1);
    QVERIFY(chip.code.isEmpty());
    QCOMPARE(chip.red, -1);
    QCOMPARE(chip.schemePos, -1);
    QCOMPARE(chip.nSchemePos, -1);
    QCOMPARE(chip.isMto, false);
    QCOMPARE(int(chip.mood), 0);
    QVERIFY(chip.names.isEmpty());
    // Validity does not follow one pattern across the types: an empty chip with id -1 and an empty
    // texture with id 0 are valid, while an empty card is not.
    QVERIFY(chip.isValid());

    const ColorPage card;
    QCOMPARE(card.id, 0);
    QCOMPARE(card.pageIndex, -1);
    QCOMPARE(card.segment, -1);
    QVERIFY(!card.isValid());

    const Texture texture;
    QCOMPARE(texture.id, 0);
    QVERIFY(texture.name.isEmpty());
    QVERIFY(texture.image.isNull());
    QVERIFY(texture.isValid());

    const ColorTrendoraGroup group;
    QCOMPARE(group.id, 0);
    QVERIFY(group.name.isEmpty());
    QCOMPARE(group.defaultOpen, false);
    QVERIFY(group.entries.isEmpty());

    const ColorTrendoraEntry entry;
    QCOMPARE(entry.id, 0);
    QCOMPARE(entry.rowId, -1);
    QVERIFY(!entry.color.isValid());
}

void TestRecords::chipColumnRule()
{
    // Mixes the cases a column can be in. Present but unconvertible text and NULL both end as 0,
    // overwriting the default of -1, while an absent column such as SEGMENT leaves -1 in place.
    // IS_MTO is true for 2, so any test against exactly 1 would fail here.
    const QSqlRecord row = makeRow({
        { "ID", QStringLiteral("not a number") },
        { "COLLECTION_ID", 4 },
        { "RED", QStringLiteral("abc") },
        { "GREEN", QVariant(QMetaType::fromType<int>()) },
        { "BLUE", 17 },
        { "L", 51.25 },
        { "IS_MTO", 2 },
        { "NAME0", QStringLiteral("first") },
        { "NAME9", QStringLiteral("last") },
        { "EXTRA3", QStringLiteral("extra") },
    });
    const ColorEntry chip(row);
    QCOMPARE(chip.id, 0); // converts by type, not by content
    QCOMPARE(chip.collectionId, 4);
    QCOMPARE(chip.red, 0);
    QCOMPARE(chip.green, 0); // NULL
    QCOMPARE(chip.blue, 17);
    QCOMPARE(chip.L, 51.25);
    QCOMPARE(chip.isMto, true);
    QCOMPARE(chip.segment, -1); // absent: unchanged
    // Only NAME0, NAME9 and EXTRA3 are in the row, yet both lists have all ten slots, so an index
    // always matches its column number. An unfilled slot and an index outside 0 to 9 both read as
    // an empty string.
    QCOMPARE(chip.names.size(), 10);
    QCOMPARE(chip.extras.size(), 10);
    QCOMPARE(chip.name(0), QStringLiteral("first"));
    QCOMPARE(chip.name(9), QStringLiteral("last"));
    QCOMPARE(chip.name(5), QString());
    QCOMPARE(chip.name(10), QString());
    QCOMPARE(chip.name(-1), QString());
    QCOMPARE(chip.extra(3), QStringLiteral("extra"));
}

void TestRecords::chipWithoutCollectionSaysOopsOnce()
{
    DebugLog log;
    const ColorEntry chip(makeRow({ { "ID", 5 }, { "CODE", QStringLiteral("AB-1") }, { "RED", 9 } }));
    // The counts are cumulative over one log: the chip without COLLECTION_ID brings it to 1, the
    // texture to 2, and the chip that has the column leaves it at 2. The missing column is only
    // reported; the other fields are still read.
    QCOMPARE(log.messages().count(QStringLiteral("Oops.")), 1);
    QCOMPARE(chip.collectionId, -1);
    QCOMPARE(chip.id, 5);
    QCOMPARE(chip.code, QStringLiteral("AB-1"));
    QCOMPARE(chip.red, 9);

    const Texture texture(makeRow({ { "ID", 2 }, { "NAME", QStringLiteral("linen") } }));
    QCOMPARE(log.messages().count(QStringLiteral("Oops.")), 2);
    QCOMPARE(texture.name, QStringLiteral("linen"));

    ColorEntry withCollection(makeRow({ { "COLLECTION_ID", 3 } }));
    QCOMPARE(log.messages().count(QStringLiteral("Oops.")), 2);
}

void TestRecords::chipRefilledKeepsNothingOfEarlier()
{
    ColorEntry chip(makeRow({ { "ID", 1 }, { "COLLECTION_ID", 2 }, { "CODE", QStringLiteral("X") },
        { "IS_MTO", 1 }, { "SCHEME_POS", 4 }, { "NAME1", QStringLiteral("n") } }));
    QCOMPARE(chip.isMto, true);
    // The second row lacks CODE, IS_MTO, SCHEME_POS and NAME1. As absent columns leave a field
    // untouched, refilling has to restore the defaults first, or the values of chip 1 would show
    // up in chip 8.
    chip.fromSqlRecord(makeRow({ { "ID", 8 }, { "COLLECTION_ID", 2 } }));
    QCOMPARE(chip.id, 8);
    QVERIFY(chip.code.isEmpty());
    QCOMPARE(chip.isMto, false);
    QCOMPARE(chip.schemePos, -1);
    QCOMPARE(chip.names.size(), 10);
    QVERIFY(chip.name(1).isEmpty());
}

void TestRecords::chipCopyKeepsSlots()
{
    Columns columns { { "COLLECTION_ID", 1 } };
    for (int i = 0; i < 10; ++i)
        columns.append({ QStringLiteral("EXTRA%1").arg(i), QStringLiteral("e%1").arg(i) });
    const ColorEntry chip(makeRow(columns));
    const ColorEntry copy = chip;
    QCOMPARE(copy.extras, chip.extras);
    QCOMPARE(copy.extra(7), QStringLiteral("e7"));
}

void TestRecords::cardValidity_data()
{
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<int>("segment");
    QTest::addColumn<bool>("valid");
    // Both numbers must be above zero for a card to be valid; each of the first two rows breaks
    // just one of them. The id is read either way.
    QTest::newRow("index 0") << 0 << 1 << false;
    QTest::newRow("segment 0") << 1 << 0 << false;
    QTest::newRow("1, 1") << 1 << 1 << true;
    QTest::newRow("empty") << -1 << -1 << false;
}

void TestRecords::cardValidity()
{
    QFETCH(int, pageIndex);
    QFETCH(int, segment);
    QFETCH(bool, valid);
    const ColorPage card(makeRow({ { "ID", 3 }, { "PAGE_INDEX", pageIndex }, { "SEGMENT", segment } }));
    QCOMPARE(card.isValid(), valid);
    QCOMPARE(card.id, 3);
}

void TestRecords::collectionUuid_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QUuid>("uuid");
    QTest::newRow("system wide") << QStringLiteral("{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}")
                                 << DBStructure::SystemWideCollectionUuid;
    // QUuid compares by value, so the letter case of the stored text does not matter.
    QTest::newRow("lower case") << QStringLiteral("{6f1c2a8e-3b4d-4e5f-8a9b-0c1d2e3f4a5b}")
                                << QUuid(QStringLiteral("{6F1C2A8E-3B4D-4E5F-8A9B-0C1D2E3F4A5B}"));
    // Text that cannot be parsed yields a null QUuid.
    QTest::newRow("no uuid") << QStringLiteral("not a uuid") << QUuid();
}

void TestRecords::collectionUuid()
{
    QFETCH(QString, text);
    QFETCH(QUuid, uuid);
    const Collection collection(makeRow({ { "ID", 2 }, { "UUID", text }, { "SYSTEMID", QStringLiteral("S") },
        { "VERSION", 3 }, { "NAME", QStringLiteral("N") }, { "ORDER", 5 } }));
    QCOMPARE(collection.uuid, uuid);
    QCOMPARE(collection.id, 2);
    QCOMPARE(collection.systemId, QStringLiteral("S"));
    QCOMPARE(collection.version, 3);
    QCOMPARE(collection.name, QStringLiteral("N"));
    QCOMPARE(collection.order, 5);
}

void TestRecords::texture()
{
    const QByteArray png = encodedPng(QSize(4, 3));

    const Texture decoded(makeRow({ { "ID", 7 }, { "COLLECTION_ID", 0 }, { "NAME", QStringLiteral("wood") },
        { "BASE_ALPHA", 0.5 }, { "IMAGE", png } }));
    QCOMPARE(decoded.id, 7);
    QCOMPARE(decoded.collectionId, 0);
    QCOMPARE(decoded.baseAlpha, 0.5);
    QCOMPARE(decoded.image.size(), QSize(4, 3));

    // Undecodable bytes leave a null image. The id is -1 here because the row has no ID column,
    // unlike the 0 of a default-constructed texture, and that makes the record invalid.
    const Texture broken(makeRow({ { "COLLECTION_ID", 1 }, { "IMAGE", QByteArray("no image") } }));
    QVERIFY(broken.image.isNull());
    QCOMPARE(broken.id, -1);
    QVERIFY(!broken.isValid());
}

void TestRecords::textureMap()
{
    const TextureMap map(makeRow(
        { { "TEXTURE_ID", 4 }, { "PAGE_ID", 9 }, { "ALPHA", 0.25 }, { "NAME", QStringLiteral("stucco") } }));
    QCOMPARE(map.textureId, 4);
    QCOMPARE(map.pageId, 9);
    QCOMPARE(map.alpha, 0.25);
    QCOMPARE(map.name, QStringLiteral("stucco"));
}

void TestRecords::trendEntryChannels()
{
    // One channel is enough to make the colour valid; the missing ones count as 0, so RED 200
    // alone gives (200, 0, 0). With no channel at all the colour stays invalid instead of turning
    // black.
    const ColorTrendoraEntry redOnly(makeRow({ { "ID", 1 }, { "RED", 200 } }));
    QVERIFY(redOnly.color.isValid());
    QCOMPARE(redOnly.color, QColor(200, 0, 0));
    QCOMPARE(redOnly.color.alpha(), 255);

    const ColorTrendoraEntry none(
        makeRow({ { "ID", 2 }, { "ROW_ID", 33 }, { "NAME_1", QStringLiteral("a") } }));
    QVERIFY(!none.color.isValid());
    QCOMPARE(none.rowId, 33);
    QCOMPARE(none.firstName, QStringLiteral("a"));

    const ColorTrendoraEntry noId(makeRow({ { "RED", 1 } }));
    QCOMPARE(noId.id, -1);
    QVERIFY(!noId.isValid());
}

void TestRecords::trendGroupEntryById()
{
    ColorTrendoraGroup group(makeRow(
        { { "ID", 1 }, { "NAME", QStringLiteral("Spring") }, { "DEFAULT_OPEN", 1 }, { "ORDER", 2 } }));
    QCOMPARE(group.defaultOpen, true);
    // A miss returns a reference to an entry that lives outside the group's list. That is why it
    // can be held across the appends below, and why its address is the same for later misses, even
    // from a different group.
    const ColorTrendoraEntry& miss = group.entryById(5);
    QCOMPARE(miss.rowId, -1);
    QVERIFY(!miss.color.isValid());

    group.entries.append(ColorTrendoraEntry(makeRow({ { "ID", 5 }, { "ROW_ID", 50 } })));
    group.entries.append(ColorTrendoraEntry(makeRow({ { "ID", 5 }, { "ROW_ID", 51 } })));
    // With duplicate ids the first entry in list order wins, so row 50 is found and not 51.
    QCOMPARE(group.entryById(5).rowId, 50);
    QCOMPARE(&group.entryById(6), &miss);
    QCOMPARE(&ColorTrendoraGroup().entryById(1), &miss);
}

void TestRecords::trendOrdering()
{
    const ColorTrendoraGroup two(makeRow({ { "ID", 1 }, { "ORDER", 2 } }));
    const ColorTrendoraGroup five(makeRow({ { "ID", 2 }, { "ORDER", 5 } }));
    const ColorTrendoraGroup alsoTwo(makeRow({ { "ID", 3 }, { "ORDER", 2 } }));
    QVERIFY(two < five);
    QVERIFY(!(five < two));
    // Equal ORDER values compare as equivalent in both directions, even though the ids differ.
    // Sorting needs this strict ordering; a "less or equal" comparison would break it.
    QVERIFY(!(two < alsoTwo));
    QVERIFY(!(alsoTwo < two));
}

void TestRecords::chipReadThroughJoinIsTheChipsOwn()
{
    TestFolder folder;
    const QString path = folder.databasePath(QStringLiteral("join.db"));
    {
        // The inner block destroys the builder before the test opens its own connection to the
        // same file.
        Tools::CollectionBuilder builder(path);
        builder.addCollection(3, QUuid::createUuid(), QStringLiteral("Join"), 1);
        Tools::CollectionBuilder::Page page;
        page.id = 11;
        page.segment = 20;
        // Segment and mood differ from those of the chip below (20 and 2 against 4 and 5), so a
        // value taken from the wrong table is noticed.
        page.mood = 2;
        page.names = { QStringLiteral("card name") };
        builder.addPage(page);
        builder.mapPage(3, 11);
        Tools::CollectionBuilder::Row row;
        row.id = 101;
        row.pageId = 11;
        row.segment = 4;
        row.mood = 5;
        row.names = { QStringLiteral("chip name") };
        builder.addRow(row);
        QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
    }
    {
        // The connection handle and the query must both be gone before removeDatabase is called,
        // as Qt warns about a connection still in use; the block ends their lifetime.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("join"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        // SELECT * returns columns in the order of the FROM list, and a QSqlRecord lookup by name
        // finds the first match. With the chip table first, its ID 101 is found before the page's
        // 11. Putting PAGE first would give the chip the page's values.
        QVERIFY(query.exec(QStringLiteral("SELECT * FROM \"ROW\" R, PAGE P, COLLECTION_PAGE_MAP M "
                                          "WHERE R.PAGE_ID = P.ID AND M.PAGE_ID = P.ID")));
        QVERIFY(query.next());
        const ColorEntry chip(query.record());
        QCOMPARE(chip.id, 101);
        QCOMPARE(chip.segment, 4);
        QCOMPARE(int(chip.mood), 5);
        QCOMPARE(chip.name(0), QStringLiteral("chip name"));
        QCOMPARE(chip.pageId, 11);
        QCOMPARE(chip.collectionId, 3);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("join"));
}

// The guiless main creates a QCoreApplication, which is enough for QImage and QColor, so no
// display is required. The moc file has to be included because the Q_OBJECT class is defined in
// this source file.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
