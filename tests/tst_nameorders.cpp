// The name orders and the registry are process-wide: CTest runs each test
// function of this file in its own process.

#include "config/CurrentCollection.h"
#include "config/Settings.h"
#include "database/DBManager.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/LookupFolderScope.h"
#include "support/TestFolder.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using Quarel::CurrentCollection;
using Quarel::DBManager;
using Quarel::Settings;
using Quarel::Tools::CollectionBuilder;
using Slots = QVector<long long>;

namespace {

const QUuid Named(QStringLiteral("{1a000000-0000-0000-0000-00000000001a}"));
const QUuid Plain(QStringLiteral("{2b000000-0000-0000-0000-00000000002b}"));
// Unlike the other two, this collection lives in a database of its own, so its file can be deleted
// while the others stay readable.
const QUuid Vanishing(QStringLiteral("{3c000000-0000-0000-0000-00000000003c}"));

// Gathers the six static lists in a fixed sequence: page search, page display, page extra, row
// search, row display, row extra. The expected values in the tests follow this sequence, so a
// change here must be made there too.
QList<Slots> allOrders()
{
    return { DBManager::s_page_name_search_order, DBManager::s_page_name_display_order,
        DBManager::s_page_extrainfo_display_order, DBManager::s_row_name_search_order,
        DBManager::s_row_name_display_order, DBManager::s_row_extrainfo_display_order };
}

bool allEmpty()
{
    const QList<Slots> orders = allOrders();
    return std::all_of(orders.cbegin(), orders.cend(), [](const Slots& order) { return order.isEmpty(); });
}

} // namespace

// QtTest runs initTestCase before the chosen test function, so each process starts with both
// databases in place and no collection selected yet.
class TestNameOrders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loadsSixOrdersInValueOrder();
    void failureEmptiesEveryOrder();
    void makingCurrentLoadsTheOrders();

private:
    // Declared before the lookup scope, so it is destroyed after it.
    TestFolder m_folder;
    LookupFolderScope m_lookup;
};

void TestNameOrders::initTestCase()
{
    {
        CollectionBuilder builder(m_folder.databasePath(QStringLiteral("a.db")));
        builder.addSystemWideCollection();
        builder.addCollection(1, Named, QStringLiteral("Named"), 1);
        builder.enableCollection(1);
        builder.addCollection(2, Plain, QStringLiteral("Plain"), 2);
        builder.enableCollection(2);
        // Stored out of VALUE_INDEX order.
        builder.addSetting(1, QStringLiteral("page.name.search.order"), QStringLiteral("7"), 2);
        builder.addSetting(1, QStringLiteral("page.name.search.order"), QStringLiteral("3"), 0);
        builder.addSetting(1, QStringLiteral("page.name.search.order"), QStringLiteral("1"), 1);
        // The mixed-case key must still be found: the expected display order is { 2 }.
        builder.addSettingValues(1, QStringLiteral("PAGE.Name.Display.Order"), { QStringLiteral("2") });
        builder.addSettingValues(
            1, QStringLiteral("page.extra.display.order"), { QStringLiteral("4"), QStringLiteral("12") });
        // A value that is no number, or a null string, loads as 0 and keeps its place, which gives
        // { 5, 0, 0, 6 }.
        builder.addSettingValues(1, QStringLiteral("row.name.search.order"),
            { QStringLiteral("5"), QStringLiteral("name"), QString(), QStringLiteral("6") });
        // A null value also counts as 0 instead of being skipped, so this order becomes { 0, 9 }.
        builder.addSetting(1, QStringLiteral("row.name.display.order"), QVariant(), 0);
        builder.addSetting(1, QStringLiteral("row.name.display.order"), QStringLiteral("9"), 1);
        builder.addSettingValues(
            1, QStringLiteral("row.extra.display.order"), { QStringLiteral("0"), QStringLiteral("8") });
        // Another collection's values stay its own.
        builder.addSettingValues(2, QStringLiteral("row.name.display.order"), { QStringLiteral("1") });
        QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
    }
    {
        CollectionBuilder builder(m_folder.databasePath(QStringLiteral("b.db")));
        builder.addCollection(1, Vanishing, QStringLiteral("Vanishing"), 3);
        builder.enableCollection(1);
        QVERIFY(builder.isOk());
    }
    m_lookup.set(m_folder.root());
    // Three collections are enabled in two databases, yet the result is 1: it is not a count of
    // either.
    QCOMPARE(DBManager::HasInstalledCollections(), 1);
}

void TestNameOrders::loadsSixOrdersInValueOrder()
{
    QVERIFY(allEmpty());
    DBManager::selectedCollectionChanged(Named);
    // The first list was stored as 7, 3, 1 at indexes 2, 0, 1. Sorted by index it reads 3, 1, 7,
    // which neither insertion order nor numeric order would give.
    const QList<Slots> expected {
        { 3, 1, 7 },
        { 2 },
        { 4, 12 },
        { 5, 0, 0, 6 },
        { 0, 9 },
        { 0, 8 },
    };
    QCOMPARE(allOrders(), expected);

    // Switching straight from Named shows that lists without values in Plain are emptied, not left
    // over from before.
    DBManager::selectedCollectionChanged(Plain);
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    QCOMPARE(allOrders(), (QList<Slots> { {}, {}, {}, {}, { 1 }, {} }));
}

void TestNameOrders::failureEmptiesEveryOrder()
{
    // Removed only now, after initTestCase has set the lookup folder and queried the registry with
    // the file present.
    QVERIFY(QFile::remove(m_folder.databasePath(QStringLiteral("b.db"))));
    // A null id, an id that neither database holds, and an id whose database file is gone.
    const QList<QUuid> unusable {
        QUuid(),
        QUuid(QStringLiteral("{4d000000-0000-0000-0000-00000000004d}")),
        Vanishing,
    };
    for (const QUuid& collection : unusable) {
        // Named is loaded again in each round; otherwise the lists would already be empty from the
        // round before and the check would prove nothing.
        DBManager::selectedCollectionChanged(Named);
        QVERIFY(!allEmpty());
        DBManager::selectedCollectionChanged(collection);
        QVERIFY2(allEmpty(), qPrintable(collection.toString()));
    }
}

// The one call that makes a collection current stores it and loads its orders.
void TestNameOrders::makingCurrentLoadsTheOrders()
{
    QTemporaryDir settings;
    // This must come before the settings are first used, because setPath does not affect QSettings
    // objects that already exist.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    CurrentCollection::makeCurrent(Named);
    QCOMPARE(Settings::uuidOfLastUsedCollection(), Named);
    QCOMPARE(DBManager::s_row_name_display_order, Slots({ 0, 9 }));

    // A second call must replace both the stored id and all six lists.
    CurrentCollection::makeCurrent(Plain);
    QCOMPARE(Settings::uuidOfLastUsedCollection(), Plain);
    QCOMPARE(allOrders(), (QList<Slots> { {}, {}, {}, {}, { 1 }, {} }));
}

QTEST_GUILESS_MAIN(TestNameOrders)
#include "tst_nameorders.moc"
