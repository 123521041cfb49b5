/*
 * Checks the tooltip text that DBManager builds for a color chip, in plain and rich form, against
 * one database whose collections differ only in id, name and settings. initTestCase writes that
 * database, points the lookup folder at it and selects the current collection, in that order,
 * before the tests ask for tooltips. The data-driven test compares both forms for each row. The
 * last test switches the current collection for one call and puts it back, because the selection
 * is kept by DBManager and outlives a test function.
 */
#include "config/CollectionSettings.h"
#include "database/DBManager.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/LookupFolderScope.h"
#include "support/TestFolder.h"

#include <QTest>

using Quarel::DBManager;
using Quarel::Tools::CollectionBuilder;

namespace {

// Selected in initTestCase. It has slot orders but no tooltip flags, while Full has flags but no
// orders, so mixing up the two sources would change the expected text.
const QUuid Current(QStringLiteral("{a1000000-0000-0000-0000-0000000000a1}"));
const QUuid Full(QStringLiteral("{b2000000-0000-0000-0000-0000000000b2}"));
const QUuid Silent(QStringLiteral("{c3000000-0000-0000-0000-0000000000c3}"));
const QUuid Indexes(QStringLiteral("{d4000000-0000-0000-0000-0000000000d4}"));
const QUuid Unnamed(QStringLiteral("{e5000000-0000-0000-0000-0000000000e5}"));
const QUuid OtherOrders(QStringLiteral("{f6000000-0000-0000-0000-0000000000f6}"));
// Never written to the database, so it serves as a collection that is not installed.
const QUuid Missing(QStringLiteral("{07000000-0000-0000-0000-000000000007}"));

constexpr qint64 NamedChip = 101; // card 7, row 3, every kind of text
constexpr qint64 SparseChip = 102; // card 8, row 1, empty code and slots
constexpr qint64 CardlessChip = 103; // its card does not exist

const QStringList AllFlags { "color.tooltip.show.collection.name", "color.tooltip.show.page.name",
    "color.tooltip.show.row.code", "color.tooltip.show.row.name", "color.tooltip.show.row.auxiliary.info",
    "color.tooltip.show.page.index", "color.tooltip.show.row.row.index" };

// Builds the expected rich form: 7 and 3 become one div with a single line break between them.
QString rich(const QStringList& parts)
{
    return QStringLiteral("<div style=\"margin:2px;\">%1</div>").arg(parts.join(QStringLiteral("<br/>")));
}

} // namespace

class TestChipTooltip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tooltip_data();
    void tooltip();
    void namesFollowTheCurrentCollectionsOrders();

private:
    void buildCollections(const QString& path);

    // Declared before m_lookup: members are destroyed in reverse order, so the lookup scope ends
    // before the folder object does.
    TestFolder m_folder;
    LookupFolderScope m_lookup;
};

void TestChipTooltip::buildCollections(const QString& path)
{
    CollectionBuilder builder(path);
    builder.addSystemWideCollection();
    const QList<std::tuple<qint64, QUuid, QString, QStringList>> collections {
        { 1, Current, "Current", {} },
        { 2, Full, "Full Collection", AllFlags },
        { 3, Silent, "Silent", {} },
        { 4, Indexes, "Indexes", { "color.tooltip.show.page.index", "color.tooltip.show.row.row.index" } },
        { 5, Unnamed, "", { "color.tooltip.show.collection.name", "color.tooltip.show.row.code" } },
        { 6, OtherOrders, "Other orders", {} },
    };
    CollectionBuilder::Page namedCard;
    namedCard.pageIndex = 7;
    // Slot 1 is in no page order below, so its text must not turn up in a result.
    namedCard.names = QStringList { "Ash", "Not shown", "Coral" };
    const qint64 namedCardId = builder.addPage(namedCard);
    CollectionBuilder::Page sparseCard;
    sparseCard.pageIndex = 8;
    // Slot 2 comes first in the page order but is empty here, which leaves just Ash.
    sparseCard.names = QStringList { "Ash", "Not shown", "" };
    const qint64 sparseCardId = builder.addPage(sparseCard);
    for (const auto& [id, uuid, name, flags] : collections) {
        builder.addCollection(id, uuid, name, int(id));
        builder.enableCollection(id);
        for (const QString& flag : flags)
            builder.addSetting(id, flag, QStringLiteral("1"));
        builder.mapPage(id, namedCardId);
        builder.mapPage(id, sparseCardId);
    }
    // A slot listed that no column has (12) adds nothing.
    builder.addSettingValues(1, QStringLiteral("page.name.display.order"), { "2", "0" });
    // Slots count from 0, so 1 before 0 puts Secondary ahead of Primary.
    builder.addSettingValues(1, QStringLiteral("row.name.display.order"), { "1", "12", "0" });
    // Slot 0 is listed twice and its text is expected twice; slot 3 exists but is empty, so it
    // adds no line.
    builder.addSettingValues(1, QStringLiteral("row.extra.display.order"), { "0", "3", "0" });
    // Collection 6 gets no order for page names or extras, so those parts disappear while it is
    // the current one.
    builder.addSettingValues(6, QStringLiteral("row.name.display.order"), { "0" });

    CollectionBuilder::Row row;
    row.id = NamedChip;
    row.pageId = namedCardId;
    row.rowIndex = 3;
    row.code = QStringLiteral("AB-1");
    row.names = QStringList { "Primary", "Secondary" };
    row.extras = QStringList { "Exterior", "Not shown", "Not shown", "" };
    builder.addRow(row);
    // Cleared so that no code, name or extra of the previous chip carries over.
    row = {};
    row.id = SparseChip;
    row.pageId = sparseCardId;
    row.rowIndex = 1;
    row.names = QStringList { QString(), "Only" };
    builder.addRow(row);
    row = {};
    row.id = CardlessChip;
    // Neither page added above is meant to have this id, so the chip has no page names and no page
    // index to show.
    row.pageId = 999;
    row.rowIndex = 2;
    row.code = QStringLiteral("C-3");
    builder.addRow(row);
    QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
}

void TestChipTooltip::initTestCase()
{
    buildCollections(m_folder.databasePath(QStringLiteral("tooltip.db")));
    m_lookup.set(m_folder.root());
    QCOMPARE(DBManager::HasInstalledCollections(), 1);
    DBManager::selectedCollectionChanged(Current);
}

void TestChipTooltip::tooltip_data()
{
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<qint64>("rowId");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("richText");

    // Auxiliary texts are the one kind of part expected in italics; the others go into the frame
    // as they are.
    const QString italicExterior = QStringLiteral("<span style=\"font-style:italic;\">Exterior</span>");
    // Flags from the chip's collection, name slots from the current collection's orders.
    QTest::newRow("every part")
        << Full << NamedChip
        << "Full Collection\nCoral\nAsh\nAB-1\nSecondary\nPrimary\nExterior\nExterior\n7\n3"
        << rich({ "Full Collection", "Coral", "Ash", "AB-1", "Secondary", "Primary", italicExterior,
               italicExterior, "7", "3" });
    QTest::newRow("empty texts leave no part") << Full << SparseChip << "Full Collection\nAsh\nOnly\n8\n1"
                                               << rich({ "Full Collection", "Ash", "Only", "8", "1" });
    QTest::newRow("card not found") << Full << CardlessChip << "Full Collection\nC-3\n2"
                                    << rich({ "Full Collection", "C-3", "2" });
    // Nothing to show: the empty text in both forms, no frame (an empty tooltip box otherwise).
    QTest::newRow("no flags") << Silent << NamedChip << ""
                              << "";
    QTest::newRow("indexes only") << Indexes << NamedChip << "7\n3" << rich({ "7", "3" });
    QTest::newRow("empty collection name is a part")
        << Unnamed << NamedChip << "\nAB-1" << rich({ "", "AB-1" });
    // The empty collection name is the only part left, so the joined text is empty and the frame
    // goes too. In the row above, AB-1 stands beside it and the frame stays.
    QTest::newRow("empty code and empty collection name") << Unnamed << SparseChip << ""
                                                          << "";
    // The cast is needed because test data must have exactly the type of its column, here qint64.
    QTest::newRow("no such chip") << Full << qint64(4242) << ""
                                  << "";
    QTest::newRow("not installed") << Missing << NamedChip << ""
                                   << "";
    QTest::newRow("null uuid") << QUuid() << NamedChip << ""
                               << "";
}

void TestChipTooltip::tooltip()
{
    QFETCH(QUuid, collection);
    QFETCH(qint64, rowId);
    QFETCH(QString, plain);
    QFETCH(QString, richText);

    QCOMPARE(DBManager::BuildToolTipForColorEntry(collection, rowId, false), plain);
    QCOMPARE(DBManager::BuildToolTipForColorEntry(collection, rowId, true), richText);
}

// Repeats the first data row's chip under another current collection. Listing only slot 0 for row
// names drops Secondary, while the flags of Full still bring the code and both indexes.
void TestChipTooltip::namesFollowTheCurrentCollectionsOrders()
{
    DBManager::selectedCollectionChanged(OtherOrders);
    const QString tooltip = DBManager::BuildToolTipForColorEntry(Full, NamedChip, false);
    // Put back before the comparison: a failing QCOMPARE returns at once and would leave the wrong
    // collection selected for later tests.
    DBManager::selectedCollectionChanged(Current);
    QCOMPARE(tooltip, QStringLiteral("Full Collection\nAB-1\nPrimary\n7\n3"));
}

QTEST_GUILESS_MAIN(TestChipTooltip)
#include "tst_chiptooltip.moc"
