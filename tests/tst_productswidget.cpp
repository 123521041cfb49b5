/*
 * Tests the products widget against a small database built once before the other tests run. Each
 * test writes the current collection, page index and row index through CurrentCollection and
 * Settings, creates a fresh widget, and then triggers loading by calling a slot or showing it. The
 * results are read from the child label and list, found by type. Collection and settings state
 * outlives a single test, so each test sets what it depends on first. The last test also checks
 * geometry, colours and the piece of background painted behind the list.
 */
#include "config/CurrentCollection.h"
#include "config/Settings.h"
#include "database/DBManager.h"
#include "pages/ProductsWidget.h"
#include "widgets/VelkCustomStyle.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/LookupFolderScope.h"
#include "support/TestInstallation.h"

#include <QBuffer>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>

using namespace Quarel;
using Quarel::Tools::CollectionBuilder;

namespace {

// Two collections over the same card: Products mode and group mode.
const QUuid ProductsMode(QStringLiteral("{9d000000-0000-0000-0000-0000000000a1}"));
const QUuid GroupsMode(QStringLiteral("{9d000000-0000-0000-0000-0000000000a2}"));
// The builder addresses collections by these numbers, while the tests select them by the QUuid
// values above; addCollection ties each pair together.
constexpr qint64 ProductsModeId = 1;
constexpr qint64 GroupsModeId = 2;

// Card 4 holds chips "C-1" (two products, one group), "C-2" (none) and "C-3" (forty products).
constexpr int CardIndex = 4;
constexpr int ManyProducts = 40;

// Background whose pixel at (x, y) is (x % 256, y % 256, 77): a piece shows where it was cut.
QByteArray positionalBackground()
{
    // The same size as the main widget in layoutAndColours, so a pixel's coordinates can be
    // compared directly with a position in that widget.
    QImage image(800, 600, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor(x % 256, y % 256, 77));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // PNG is lossless, so the exact colour values survive encoding; a lossy format would break the
    // pixel comparison.
    image.save(&buffer, "PNG");
    return bytes;
}

QStringList itemsOf(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

} // namespace

class TestProductsWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void contents_data();
    void contents();
    void refillsOnShowAndCollectionChange();
    void manyNamesWrapIntoColumns();
    void layoutAndColours();

private:
    // Members are destroyed in reverse order, so the lookup scope ends before the installation
    // whose folder it was given.
    TestInstallation m_installation;
    LookupFolderScope m_lookup;
};

void TestProductsWidget::initTestCase()
{
    CollectionBuilder builder(m_installation.databasePath(QStringLiteral("products.db")));
    TestInstallation::addSystemWide(builder);
    builder.addTheme(0, QStringLiteral("image.widget.main.background"), positionalBackground());
    builder.addCollection(ProductsModeId, ProductsMode, QStringLiteral("Products"), 1);
    builder.enableCollection(ProductsModeId);
    builder.addSetting(ProductsModeId, QStringLiteral("product.groups.mode"), QStringLiteral("products"));
    builder.addCollection(GroupsModeId, GroupsMode, QStringLiteral("Groups"), 2);
    builder.enableCollection(GroupsModeId);
    builder.addSetting(GroupsModeId, QStringLiteral("product.groups.mode"), QStringLiteral("Groups"));

    CollectionBuilder::Page page;
    page.pageIndex = CardIndex;
    const qint64 card = builder.addPage(page);
    // Both collections share this one card, so differing results for the same chip come from the
    // collection's mode setting.
    builder.mapPage(ProductsModeId, card);
    builder.mapPage(GroupsModeId, card);
    QList<qint64> chips;
    for (int row = 3; row >= 1; --row) { // inserted against row order
        CollectionBuilder::Row chip;
        chip.pageId = card;
        chip.rowIndex = row;
        chip.code = QStringLiteral("C-%1").arg(row);
        // Prepending undoes the reversed insertion: chips.at(0) is row 1 ("C-1") and chips.at(2)
        // is row 3 ("C-3").
        chips.prepend(builder.addRow(chip));
    }
    // The expected lists name "Wall paint" before "Floor lacquer", so they follow this insertion
    // order and not the alphabet.
    builder.mapRowProduct(chips.at(0), builder.addProduct(QStringLiteral("Wall paint")));
    builder.mapRowProduct(chips.at(0), builder.addProduct(QStringLiteral("Floor lacquer")));
    builder.mapRowProductGroup(chips.at(0), builder.addProductGroup(QStringLiteral("Interior")));
    // "C-3" gets products but no group, which the "chip without groups" case relies on.
    for (int i = 1; i <= ManyProducts; ++i)
        builder.mapRowProduct(chips.at(2), builder.addProduct(QStringLiteral("Exterior product %1").arg(i)));
    QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
    m_lookup.set(m_installation.dataFolder());
}

void TestProductsWidget::contents_data()
{
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("names");
    const QStringList products { "Wall paint", "Floor lacquer" };
    QTest::newRow("products") << ProductsMode << CardIndex << 1 << "C-1" << products;
    QTest::newRow("product groups") << GroupsMode << CardIndex << 1 << "C-1" << QStringList { "Interior" };
    QTest::newRow("chip without products") << ProductsMode << CardIndex << 2 << "C-2" << QStringList();
    QTest::newRow("chip without groups") << GroupsMode << CardIndex << 3 << "C-3" << QStringList();
    // Rows run from 1 to 3 and the only card is 4, so these three cases select no chip. The label
    // must then hold exactly one space, not an empty string.
    QTest::newRow("row 0") << ProductsMode << CardIndex << 0 << " " << QStringList();
    QTest::newRow("row past the card") << ProductsMode << CardIndex << 4 << " " << QStringList();
    QTest::newRow("no such card") << ProductsMode << 9 << 1 << " " << QStringList();
}

void TestProductsWidget::contents()
{
    QFETCH(QUuid, collection);
    QFETCH(int, page);
    QFETCH(int, row);
    QFETCH(QString, code);
    QFETCH(QStringList, names);
    CurrentCollection::makeCurrent(collection);
    Settings::setPageIndex(collection, page);
    Settings::setRowIndex(collection, row);
    ProductsWidget widget(nullptr);
    // The widget is not shown here, so this direct call is what loads the label and list.
    widget.selectedColorChanged();
    QCOMPARE(widget.findChild<QLabel*>()->text(), code);
    QCOMPARE(itemsOf(widget.findChild<QListWidget*>()), names);
}

void TestProductsWidget::refillsOnShowAndCollectionChange()
{
    CurrentCollection::makeCurrent(ProductsMode);
    Settings::setPageIndex(ProductsMode, CardIndex);
    Settings::setRowIndex(ProductsMode, 1);
    // Indexes are stored per collection, so the second one needs its own selection before the
    // switch below.
    Settings::setPageIndex(GroupsMode, CardIndex);
    Settings::setRowIndex(GroupsMode, 1);
    ProductsWidget widget(nullptr);
    // The pointer is kept across the collection change, so the widget has to refill this same list
    // object.
    auto* list = widget.findChild<QListWidget*>();
    QCOMPARE(list->count(), 0); // nothing is loaded before the first show
    widget.show();
    QCOMPARE(itemsOf(list), QStringList({ "Wall paint", "Floor lacquer" }));

    CurrentCollection::makeCurrent(GroupsMode);
    // The slot is called by hand after the current collection has been changed, so both agree when
    // the list refills.
    widget.selectedCollectionChanged(GroupsMode);
    QCOMPARE(itemsOf(list), QStringList { "Interior" });
    QCOMPARE(list->selectionMode(), QAbstractItemView::NoSelection);
    QCOMPARE(list->focusPolicy(), Qt::NoFocus);
}

void TestProductsWidget::manyNamesWrapIntoColumns()
{
    CurrentCollection::makeCurrent(ProductsMode);
    Settings::setPageIndex(ProductsMode, CardIndex);
    Settings::setRowIndex(ProductsMode, 3);
    ProductsWidget widget(nullptr);
    widget.resize(565, 226);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    auto* list = widget.findChild<QListWidget*>();
    QCOMPARE(list->count(), ManyProducts);
    const QRect first = list->visualItemRect(list->item(0));
    const QRect second = list->visualItemRect(list->item(1));
    const QRect last = list->visualItemRect(list->item(ManyProducts - 1));
    QCOMPARE(second.left(), first.left()); // down the first column
    QVERIFY(second.top() > first.top());
    QVERIFY(last.left() > first.left()); // continued in further columns
    // Retries for a while, because the scroll bar may appear only after further events are
    // processed.
    QTRY_VERIFY(list->horizontalScrollBar()->isVisible());
    QVERIFY(qobject_cast<VelkCustomStyle*>(list->horizontalScrollBar()->style())); // the program's own
}

void TestProductsWidget::layoutAndColours()
{
    CurrentCollection::makeCurrent(ProductsMode);
    QWidget mainWidget;
    mainWidget.resize(800, 600);
    // The main widget owns this one and deletes it when it leaves scope.
    auto* widget = new ProductsWidget(&mainWidget);
    widget->setGeometry(235, 101, 565, 226);
    mainWidget.show(); // the layout follows the page's resize event
    QVERIFY(QTest::qWaitForWindowExposed(&mainWidget));

    const int line = QFontMetrics(widget->font()).size(0, QStringLiteral("\u00c1g")).height();
    auto* label = widget->findChild<QLabel*>();
    auto* list = widget->findChild<QListWidget*>();
    // 549 is the widget's width of 565 less a margin of 8 on either side.
    QCOMPARE(label->geometry(), QRect(8, 8, 549, line));
    // The corners are inclusive: the width is 556 - 8 + 1 = 549, and the bottom edge 217 leaves 8
    // pixels of the 226. The top is the margin, the label's height and a gap of 8.
    QCOMPARE(list->geometry(), QRect(QPoint(8, 16 + line), QPoint(556, 217)));

    QCOMPARE(widget->palette().color(QPalette::WindowText), QColor(228, 228, 228));
    QCOMPARE(list->palette().color(QPalette::Text), QColor(189, 189, 189));
    // Base: the main background under the list, cut at the list's place in the main widget.
    const QImage piece = list->palette().brush(QPalette::Base).textureImage();
    QCOMPARE(piece.size(), list->size());
    // The list starts at x = 235 + 8 = 243 and y = 101 + 16 + line in the main widget. With a line
    // height of 17, the first pixel would be (243, 134, 77).
    QCOMPARE(piece.pixelColor(0, 0), QColor(243 % 256, (117 + line) % 256, 77));
}

// Widgets need a QApplication, which this macro creates before running the tests.
QTEST_MAIN(TestProductsWidget)
#include "tst_productswidget.moc"
