/*
 * Checks the picker's tab bar: which tabs a collection gets and in what order, how they are drawn,
 * and how clicks and key chords choose one. initTestCase() writes one collection per row of
 * TabCases into a database, and init() makes row 1 current before each test, with the schemes page
 * stored; tests that need four tabs switch to row 2. Tab rectangles come into being with painting,
 * so tests grab or show the bar before they use tabRect() or expect a click to hit. A choice
 * leaves the bar as the signal tabPageSelected, and the tests themselves store pages through
 * Settings.
 */
#include "config/CurrentCollection.h"
#include "config/Settings.h"
#include "database/DBManager.h"
#include "picker/TabBarWidget.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/LookupFolderScope.h"
#include "support/TestImages.h"
#include "support/TestInstallation.h"

#include <QAction>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>

using namespace Quarel;
using Quarel::Tools::CollectionBuilder;

namespace {

// With no red and some blue, the tile makes the blend over it easy to work out in
// geometryAndPainting().
const QColor BarColour(0, 0, 100);

// One collection per row of the tab table: which pages it has and its "tab.bar.page" values.
struct TabCase
{
    const char* name;
    QStringList hasPages; // "has.*.page" settings set to 1
    QStringList order; // "tab.bar.page" values; empty: no setting
    QVector<int> tabs; // expected tabs, in display order
};

// The tab numbers are the page values: 1 schemes, 2 products, 4 trends, 8 textures, so mask 9 is
// schemes plus textures. Schemes come first in each row, whatever the order says. Words match
// regardless of case and surrounding blanks, and an empty value among them discards the order
// given. The position of a row sets its collection's id, and tests refer to rows 1 and 2 by
// number, so add new rows at the end.
const QList<TabCase> TabCases {
    { "no order: schemes only", { "has.product.groups.page", "has.textures.page" }, {}, { 1 } },
    { "textures and schemes only (mask 9)", { "has.textures.page" },
        { "PageOfColorSchemes", "PageOfProducts", "PageOfTextures" }, { 1, 8 } },
    { "collection's own order", { "has.product.groups.page", "has.textures.page", "has.color.trendora.page" },
        { "PageOfTextures", "pageofcolortrendora", " PageOfProducts " }, { 1, 8, 4, 2 } },
    { "unknown word gives no tab", { "has.product.groups.page" }, { "Bogus", "PageOfProducts" }, { 1, 2 } },
    { "empty value: natural order",
        { "has.product.groups.page", "has.textures.page", "has.color.trendora.page" },
        { "PageOfTextures", "" }, { 1, 2, 4, 8 } },
    { "unavailable pages are hidden", {}, { "PageOfTextures", "PageOfProducts" }, { 1 } },
};

// The row becomes the last two digits, padded with zero: row 2 ends in 02. The UUID keeps its
// proper length for rows 0 to 99.
QUuid collectionOf(int row)
{
    return QUuid(QStringLiteral("{7ab00000-0000-0000-0000-0000000000%1}").arg(row, 2, 10, QLatin1Char('0')));
}

// Captions of every collection: "Schemes", "Products", "Trends", "Textures".
void addCaptions(CollectionBuilder& builder, qint64 id)
{
    builder.addText(id, QStringLiteral("tab.bar.color.schemes.caption"), QStringLiteral("Schemes"));
    builder.addText(id, QStringLiteral("tab.bar.products.caption"), QStringLiteral("Products"));
    builder.addText(id, QStringLiteral("tab.bar.color.trendora.caption"), QStringLiteral("Trends"));
    builder.addText(id, QStringLiteral("tab.bar.textures.caption"), QStringLiteral("Textures"));
}

// The slots of the chords Ctrl+T, Ctrl+1 .. Ctrl+4.
using Slot = void (TabBarWidget::*)();
// The slot of digit n sits at index n - 1, which both tests that use the array rely on.
const Slot NamedSlots[] { &TabBarWidget::switchToTab1, &TabBarWidget::switchToTab2,
    &TabBarWidget::switchToTab3, &TabBarWidget::switchToTab4 };

} // namespace

class TestTabBarWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void tabs_data();
    void tabs();
    void geometryAndPainting();
    void clicks();
    void cursor();
    void chords();
    void chordsOfFourTabs_data();
    void chordsOfFourTabs();
    void chordActionsTriggerTheNamedSlots();
    void collectionChangeClearsRectangles();

private:
    // The collection of row 1, with the tabs schemes and textures, which init() makes current.
    QUuid masked() const { return collectionOf(1); }

    // Declared before m_lookup and therefore destroyed after it, so the lookup scope ends while
    // the installation still exists.
    TestInstallation m_installation;
    LookupFolderScope m_lookup;
};

void TestTabBarWidget::initTestCase()
{
    CollectionBuilder builder(m_installation.databasePath(QStringLiteral("tabs.db")));
    TestInstallation::addSystemWide(builder);
    // Textures are switched on under id 0 too, yet the last row of TabCases expects no textures
    // tab: a collection has to switch the page on itself.
    builder.addSetting(0, QStringLiteral("has.textures.page"), 1);
    // The tile is as high as the bar in the tests but just 7 pixels wide, so it must be repeated
    // to fill the bar.
    builder.addTheme(0, QStringLiteral("image.widget.bar.background"), encodedPng(QSize(7, 30), BarColour));
    for (int row = 0; row < TabCases.size(); ++row) {
        const TabCase& tabCase = TabCases.at(row);
        // Ids start at 1 because 0 is taken by the entries above.
        const qint64 id = row + 1;
        builder.addCollection(id, collectionOf(row), QString::fromLatin1(tabCase.name), row + 1);
        builder.enableCollection(id);
        for (const QString& key : tabCase.hasPages)
            builder.addSetting(id, key, 1);
        // An empty list means that the setting is absent, which differs from a setting with an
        // empty value, as in the natural order row.
        if (!tabCase.order.isEmpty())
            builder.addSettingValues(id, QStringLiteral("tab.bar.page"), tabCase.order);
        addCaptions(builder, id);
    }
    // The builder's state is checked once, after all the writing and before lookups are pointed at
    // the folder.
    QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
    m_lookup.set(m_installation.dataFolder());
}

void TestTabBarWidget::init()
{
    // QTest calls this before each test function and each data row, which undoes the current
    // collection and stored page that the previous one left.
    CurrentCollection::makeCurrent(masked());
    Settings::setTabPage(masked(), PageOfColorSchemes);
}

void TestTabBarWidget::tabs_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QVector<int>>("expected");
    for (int row = 0; row < TabCases.size(); ++row)
        QTest::newRow(TabCases.at(row).name) << row << TabCases.at(row).tabs;
}

void TestTabBarWidget::tabs()
{
    QFETCH(int, row);
    QFETCH(QVector<int>, expected);
    // Has to come before the bar is constructed, because the tabs are read right after
    // construction without any further call.
    CurrentCollection::makeCurrent(collectionOf(row));
    TabBarWidget bar(nullptr);
    QVector<int> shown;
    for (const TabBarPage page : bar.tabPages())
        shown << int(page);
    QCOMPARE(shown, expected);

    // The same list after a collection change from elsewhere.
    bar.prepareForCollection(masked());
    bar.selectedCollectionChanged(collectionOf(row));
    QCOMPARE(bar.tabPages().size(), expected.size());
}

void TestTabBarWidget::geometryAndPainting()
{
    CurrentCollection::makeCurrent(collectionOf(2)); // tabs 1, 8, 4, 2
    // The current page is the second tab, so the fill can't be confused with a special look of the
    // first one.
    Settings::setTabPage(collectionOf(2), PageOfTextures);
    TabBarWidget bar(nullptr);
    bar.resize(566, 30);
    // grab() paints the hidden bar at once, and that also sets the rectangles read below.
    const QImage image = bar.grab().toImage();

    const QFontMetrics metrics(bar.font());
    // Measuring with the bar's own font keeps the expected widths independent of the fonts on the
    // machine.
    const auto widthOf = [&](const char* caption) {
        return metrics.size(Qt::TextSingleLine, QLatin1String(caption)).width();
    };
    // Each tab is its caption plus 32 pixels wide, right column (the separator) included.
    int left = 1;
    // The list follows the display order. Both corners of a QRect made from two points are
    // inclusive, hence 31 rather than 32: a 50-pixel caption at 1 ends at 82, and the next tab
    // starts at 83. Column 0 belongs to the edge line.
    for (const auto& [page, caption] : QList<QPair<TabBarPage, const char*>> {
             { PageOfColorSchemes, "Schemes" }, { PageOfTextures, "Textures" },
             { PageOfColorTrendora, "Trends" }, { PageOfProducts, "Products" } }) {
        const QRect expected(QPoint(left, 0), QPoint(left + widthOf(caption) + 31, 29));
        QCOMPARE(bar.tabRect(page), expected);
        QCOMPARE(image.pixelColor(expected.right(), 15), QColor(188, 188, 188)); // separator
        left = expected.right() + 1;
    }
    QCOMPARE(image.pixelColor(0, 15), QColor(188, 188, 188)); // left edge line
    const QRect textures = bar.tabRect(PageOfTextures);
    const QRect schemes = bar.tabRect(PageOfColorSchemes);
    // The current tab is filled with white at alpha 178 over the bar; the others show the bar.
    const QColor fill = image.pixelColor(textures.left() + 2, 2);
    // Red is 0 + 178 = 178, and blue is 100 * 77 / 255 + 178, about 208. The tolerance of 1 allows
    // for rounding in the blend.
    QVERIFY2(qAbs(fill.red() - 178) <= 1 && qAbs(fill.blue() - 208) <= 1, qPrintable(fill.name()));
    QCOMPARE(image.pixelColor(schemes.left() + 2, 2), BarColour);
    QCOMPARE(image.pixelColor(560, 15), BarColour); // right of the last tab: tiled bar
}

void TestTabBarWidget::clicks()
{
    TabBarWidget bar(nullptr); // tabs 1, 8; schemes stored
    bar.resize(400, 30);
    QSignalSpy spy(&bar, &TabBarWidget::tabPageSelected);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(5, 10));
    QCOMPARE(spy.count(), 0); // nothing is hit before the first paint

    bar.grab();
    const QRect schemes = bar.tabRect(PageOfColorSchemes);
    const QRect textures = bar.tabRect(PageOfTextures);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, schemes.center());
    // The right button chooses a tab as well, and the separator column at the right edge still
    // belongs to its tab.
    QTest::mouseClick(&bar, Qt::RightButton, {}, textures.topRight());
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(textures.right() + 5, 10));
    // Three clicks but two signals: the one 5 pixels beyond the last tab hits nothing.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).value<TabBarPage>(), PageOfColorSchemes); // the current page too
    QCOMPARE(spy.at(1).at(0).value<TabBarPage>(), PageOfTextures);
    QCOMPARE(Settings::tabPage(masked()), PageOfColorSchemes); // the bar stores nothing
}

void TestTabBarWidget::cursor()
{
    TabBarWidget bar(nullptr);
    bar.resize(400, 30);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // An exposed window may not have been painted yet, so this waits until painting has set the
    // rectangles.
    QTRY_VERIFY(!bar.tabRect(PageOfColorSchemes).isNull());
    QTest::mouseMove(&bar, bar.tabRect(PageOfColorSchemes).center()); // current tab
    QCOMPARE(bar.cursor().shape(), Qt::PointingHandCursor);
    // Leaving the tabs in between proves that the arrow returns, and that the hand below is set
    // afresh instead of being left over.
    QTest::mouseMove(&bar, QPoint(390, 10));
    QCOMPARE(bar.cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(&bar, bar.tabRect(PageOfTextures).center());
    QCOMPARE(bar.cursor().shape(), Qt::PointingHandCursor);
}

void TestTabBarWidget::chords()
{
    QMainWindow window;
    auto* bar = new TabBarWidget(&window); // tabs 1, 8; schemes stored
    window.setCentralWidget(bar);
    QSignalSpy spy(bar, &TabBarWidget::tabPageSelected);
    bar->switchToNthTab(2);
    QCOMPARE(spy.count(), 0); // hidden: no chord acts

    window.show();
    // Shortcuts are matched for the active window, so the chords would do nothing without this and
    // the wait below.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The two strokes form one key sequence: Ctrl+T is a partial match, and the digit completes
    // it. They go to the window, since a shortcut doesn't need the bar to have the focus.
    const auto chord = [&](Qt::Key digit) {
        QTest::keyClick(&window, Qt::Key_T, Qt::ControlModifier);
        QTest::keyClick(&window, digit, Qt::ControlModifier);
    };
    chord(Qt::Key_3); // no third tab
    chord(Qt::Key_1); // the current tab
    QCOMPARE(spy.count(), 0);
    chord(Qt::Key_2);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<TabBarPage>(), PageOfTextures);

    // Makes textures the current page, so the chord for tab 1, which was silent above, now has
    // something to choose.
    Settings::setTabPage(masked(), PageOfTextures);
    chord(Qt::Key_1);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).value<TabBarPage>(), PageOfColorSchemes);
}

void TestTabBarWidget::chordsOfFourTabs_data()
{
    QTest::addColumn<int>("digit");
    QTest::addColumn<int>("expected"); // the page chosen; 0: none (the current tab)
    QTest::newRow("Ctrl+T, Ctrl+1: the current tab") << 1 << 0;
    // Digits count positions on the bar and not page values: 4 chooses products, whose value is 2.
    QTest::newRow("Ctrl+T, Ctrl+2") << 2 << int(PageOfTextures);
    QTest::newRow("Ctrl+T, Ctrl+3") << 3 << int(PageOfColorTrendora);
    QTest::newRow("Ctrl+T, Ctrl+4") << 4 << int(PageOfProducts);
}

// The collection's own order gives four tabs: schemes, textures, trends, products.
void TestTabBarWidget::chordsOfFourTabs()
{
    QFETCH(int, digit);
    QFETCH(int, expected);
    const QUuid fourTabs = collectionOf(2);
    CurrentCollection::makeCurrent(fourTabs);
    Settings::setTabPage(fourTabs, PageOfColorSchemes);
    QMainWindow window;
    auto* bar = new TabBarWidget(&window);
    QCOMPARE(bar->tabPages().size(), 4);
    window.setCentralWidget(bar);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy spy(bar, &TabBarWidget::tabPageSelected);
    QTest::keyClick(&window, Qt::Key_T, Qt::ControlModifier);
    // The digit keys have consecutive codes, so Key_0 + 3 is Key_3.
    QTest::keyClick(&window, Qt::Key(Qt::Key_0 + digit), Qt::ControlModifier);
    QCOMPARE(spy.count(), expected == 0 ? 0 : 1);
    if (expected != 0)
        QCOMPARE(int(spy.at(0).at(0).value<TabBarPage>()), expected);

    // The slot of the digit does what its chord does.
    (bar->*NamedSlots[digit - 1])();
    // The spy still holds the chord's signal, hence 2. Nothing stored the chosen page in between,
    // so the same tab isn't current yet and is announced again.
    QCOMPARE(spy.count(), expected == 0 ? 0 : 2);
    if (expected != 0)
        QCOMPARE(int(spy.at(1).at(0).value<TabBarPage>()), expected);
}

// Each chord's action is connected to the slot of its digit (disconnecting finds the connection).
void TestTabBarWidget::chordActionsTriggerTheNamedSlots()
{
    TabBarWidget bar(nullptr);
    const QList<QAction*> actions = bar.actions();
    // The bar may have more actions, but the first four must be the chords in the order of their
    // digits.
    QVERIFY(actions.size() >= 4);
    for (int n = 1; n <= 4; ++n) {
        QAction* action = actions.at(n - 1);
        QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T, Qt::CTRL | Qt::Key(Qt::Key_0 + n)));
        // disconnect() returns true just when there was such a connection. It also removes it,
        // which does no harm because the bar is local to this test.
        QVERIFY2(QObject::disconnect(action, &QAction::triggered, &bar, NamedSlots[n - 1]),
            qPrintable(QStringLiteral("Ctrl+%1 is not connected to switchToTab%1()").arg(n)));
    }
}

void TestTabBarWidget::collectionChangeClearsRectangles()
{
    TabBarWidget bar(nullptr);
    bar.resize(400, 30);
    bar.grab();
    QVERIFY(!bar.tabRect(PageOfColorSchemes).isNull());
    bar.selectedCollectionChanged(collectionOf(2));
    // The old rectangles go at once, without waiting for a repaint, or a click in between could
    // choose a tab of the previous collection.
    QVERIFY(bar.tabRect(PageOfColorSchemes).isNull());
    QSignalSpy spy(&bar, &TabBarWidget::tabPageSelected);
    // This point lay inside the first tab before the change: that tab starts at column 1 and is
    // more than 32 pixels wide.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(5, 10));
    QCOMPARE(spy.count(), 0);
}

QTEST_MAIN(TestTabBarWidget)
#include "tst_tabbarwidget.moc"
