/*
 * Checks a page of colour chips arranged in named groups that open and close: display order, flow
 * layout, painted pixels, stored toggles, drag payloads and cursor shapes. initTestCase() writes
 * two collections into a database and then initialises Global from the folder around it; init()
 * puts the current collection and the stored open states back, because tests change both. The
 * tests build a fresh page, trigger its layout by hand or by showing it, and read the areas its
 * viewport reports. Expected positions are derived from Theme's font metrics, so no text height is
 * written down as a number.
 */
#include "config/CurrentCollection.h"
#include "config/Settings.h"
#include "config/Theme.h"
#include "extension/Global.h"
#include "pages/ColorTrendoraViewport.h"
#include "pages/ColorTrendoraWidget.h"
#include "palette/core/DragDropHelper.h"
#include "picker/MainWidget.h"
#include "widgets/VelkCustomStyle.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/PaintCounter.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"
#include "support/TestInstallation.h"

#include <QMimeData>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

using namespace Quarel;
using Quarel::Tools::CollectionBuilder;

namespace {

const QUuid Trends(QStringLiteral("{7d000000-0000-0000-0000-0000000000a1}"));
const QUuid Plain(QStringLiteral("{7d000000-0000-0000-0000-0000000000a2}"));
constexpr qint64 TrendsId = 1;
constexpr qint64 PlainId = 2;
// Has to agree with the chip width and height settings that initTestCase() stores for Trends,
// since the expected rectangles are built from it.
constexpr QSize ChipSize(40, 30);
const QColor OpenIconColour(0, 200, 0);
const QColor ClosedIconColour(200, 0, 200);
constexpr int ChipStep = 40 + 4;
const QString LongName = QStringLiteral("A rather long first name");

// Groups of Trends, as inserted (ids ascending):
//   "Late"   order 2, closed by default, 2 chips
//   "Spring" order 1, open by default, 5 chips without names, colours (10 * i, 100, 150)
//   "Early"  order 2, open by default: chip "Named" with both names, chip with only a second name,
//            chip with a long first name, chip without names
struct Fixture
{
    // Ids handed out by the builder in initTestCase(); -1 until then. Insertion order makes late <
    // spring < early, which the tie between Late and Early depends on.
    qint64 late = -1;
    qint64 spring = -1;
    qint64 early = -1;
    QList<qint64> springEntries;
    QList<qint64> earlyEntries;
};

// Only red varies with i, so a chip drawn in the wrong place shows up as a wrong colour: i = 1
// gives (10, 100, 150), i = 5 gives (50, 100, 150).
QColor springColour(int i)
{
    return QColor(10 * i, 100, 150);
}

int nameLineHeight(const QString& text = QString())
{
    return QFontMetrics(Theme::italicFont(Theme::FontSizeNormal)).size(Qt::TextSingleLine, text).height();
}

// The header is as high as the taller of the 16 pixel icon and the name in the normal font, so a
// small font cannot make it lower than its icon.
int headerHeight(const QString& name)
{
    return qMax(
        16, QFontMetrics(Theme::normalFont(Theme::FontSizeNormal)).size(Qt::TextSingleLine, name).height());
}

// A chip with its two (empty) name lines, the first starting 5 below the square's last row.
int nameless()
{
    return ChipSize.height() + 4 + 2 * nameLineHeight();
}

// The viewport maps rectangles to group ids, so this searches backwards by value. An id that is
// not listed gives a null QRect, not an error, and then shows only in the comparisons that use it.
QRect groupArea(const ColorTrendoraViewport* viewport, qint64 groupId)
{
    return viewport->groupAreas().key(groupId);
}

// Chip squares by position, top to bottom and left to right.
QList<QRect> chipsOf(const ColorTrendoraViewport* viewport, qint64 groupId)
{
    QList<QRect> chips = viewport->chipAreas(groupId).keys();
    // The map's keys come in no useful order. Comparing (top, left) pairs puts a chip at top 25,
    // left 88 before one at top 99, left 0, so an index into the result is the chip's place in
    // reading order.
    std::sort(chips.begin(), chips.end(), [](const QRect& a, const QRect& b) {
        return std::make_pair(a.top(), a.left()) < std::make_pair(b.top(), b.left());
    });
    return chips;
}

// The 16 x 16 icon sits in the top left corner of the group's area, so (8, 8) from there is inside
// it for open and closed groups alike.
QPoint iconCentre(const ColorTrendoraViewport* viewport, qint64 groupId)
{
    return groupArea(viewport, groupId).topLeft() + QPoint(8, 8);
}

} // namespace

// Qt Test calls initTestCase() once and init() before each test function and each data row. The
// database is therefore shared by the tests, while settings they change are put back in between.
class TestColorTrendoraWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void equalOrdersAreAllListedByGroupId();
    void flowLayout_data();
    void flowLayout();
    void groupsStackUnderEachOther();
    void painting();
    void toggleIsStoredAndRepaints();
    void pressOnHeaderOutsideTheIcon();
    void dragPayloadOfAnEntry_data();
    void dragPayloadOfAnEntry();
    void cursorOverIconsAndChips();
    void collectionWithoutGroups();
    void placedInTheMainWidget();

private:
    // Supplies both the path the builder writes to and the folder Global is initialised from; it
    // is a member so that it lives as long as the tests that use them.
    TestInstallation m_installation;
    Fixture m_fixture;
};

void TestColorTrendoraWidget::initTestCase()
{
    CollectionBuilder builder(m_installation.databasePath(QStringLiteral("trends.db")));
    TestInstallation::addSystemWide(builder, QColor(10, 20, 30));
    // Two plain images in different colours let painting() tell an open icon from a closed one by
    // a single pixel.
    builder.addTheme(
        0, QStringLiteral("image.color.trendora.group.open"), encodedPng(QSize(16, 16), OpenIconColour));
    builder.addTheme(
        0, QStringLiteral("image.color.trendora.group.closed"), encodedPng(QSize(16, 16), ClosedIconColour));
    builder.addCollection(TrendsId, Trends, QStringLiteral("Trends"), 1);
    builder.enableCollection(TrendsId);
    builder.addSetting(TrendsId, QStringLiteral("widget.color.trendora.chip.width"), 40);
    builder.addSetting(TrendsId, QStringLiteral("widget.color.trendora.chip.height"), 30);
    builder.addCollection(PlainId, Plain, QStringLiteral("Plain"), 2);
    builder.enableCollection(PlainId);

    // Ids rise as Late, Spring, Early while the orders are 2, 1, 2. The display must follow order
    // first and id second: Spring, Late, Early.
    m_fixture.late = builder.addTrendGroup(TrendsId, QStringLiteral("Late"), false, 2);
    builder.addTrendEntry(m_fixture.late, QVariant(), QStringLiteral("L1"), QString(), 1, 2, 3, 1);
    builder.addTrendEntry(m_fixture.late, QVariant(), QStringLiteral("L2"), QString(), 4, 5, 6, 2);
    m_fixture.spring = builder.addTrendGroup(TrendsId, QStringLiteral("Spring"), true, 1);
    // Ids fall while the order rises from 1 to 5, so a page that listed chips by id would show
    // them reversed and fail the colour check in painting(). Prepending brings the list of ids
    // back into display order.
    for (int i = 5; i >= 1; --i) // inserted against their order
        m_fixture.springEntries.prepend(builder.addTrendEntry(m_fixture.spring, QVariant(), QString(),
            QString(), springColour(i).red(), springColour(i).green(), springColour(i).blue(), i));
    m_fixture.early = builder.addTrendGroup(TrendsId, QStringLiteral("Early"), true, 2);
    // The orders 1 to 4 become the chip indices 0 to 3 that the layout test and the drag rows use,
    // so a new chip in between would shift both.
    m_fixture.earlyEntries << builder.addTrendEntry(
        m_fixture.early, 17, QStringLiteral("Named"), QStringLiteral("Second"), 250, 200, 100, 1);
    m_fixture.earlyEntries << builder.addTrendEntry(
        m_fixture.early, QVariant(), QString(), QStringLiteral("Only second"), 90, 80, 70, 2);
    m_fixture.earlyEntries << builder.addTrendEntry(
        m_fixture.early, QVariant(), LongName, QString(), 1, 1, 1, 3);
    m_fixture.earlyEntries << builder.addTrendEntry(
        m_fixture.early, QVariant(), QString(), QString(), 2, 2, 2, 4);
    // The builder is asked once, after the last insert, so a failed row stops the run here with
    // its message instead of surfacing as an odd layout later.
    QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
    QCOMPARE(Global::InitializePrerequisites(QString(), m_installation.dataFolder()), 0);
}

// toggleIsStoredAndRepaints() leaves Late open and Spring closed in the settings, and
// collectionWithoutGroups() works on another collection. Without this reset the result of a test
// would depend on which ones ran before it.
void TestColorTrendoraWidget::init()
{
    CurrentCollection::makeCurrent(Trends);
    // The comparison yields false for Late and true for the other two, the same states the groups
    // were given in the database.
    for (const qint64 group : { m_fixture.late, m_fixture.spring, m_fixture.early })
        Settings::setTrendoraGroupOpen(Trends, group, group != m_fixture.late);
}

void TestColorTrendoraWidget::equalOrdersAreAllListedByGroupId()
{
    // The second pass loads the groups into a new page, so the order of the tie has to hold from
    // one load to the next.
    for (int run = 0; run < 2; ++run) {
        ColorTrendoraWidget page(nullptr);
        // "Late" and "Early" share order 2: both listed, the lower id first.
        QCOMPARE(page.viewportContent()->displayOrder(),
            QList<qint64>({ m_fixture.spring, m_fixture.late, m_fixture.early }));
    }
}

void TestColorTrendoraWidget::flowLayout_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<QPoint>>("cells");
    // Cells of Spring's five nameless chips as (x, row); rows lie nameless() + 10 apart.
    // 150 wide: chips end at 39, 83, 127; a fourth would end at 171.
    QTest::newRow("three to a row") << 150
                                    << QList<QPoint> { { 0, 0 }, { 44, 0 }, { 88, 0 }, { 0, 1 }, { 44, 1 } };
    // A chip ending on the last column (x 175 ends at 215 = width - 1) starts a new row.
    QTest::newRow("ending on the last column")
        << 215 << QList<QPoint> { { 0, 0 }, { 44, 0 }, { 88, 0 }, { 132, 0 }, { 0, 1 } };
    // The fifth chip covers x 176 to 215, short of the last column 219, so all five stay on one
    // row.
    QTest::newRow("one past it") << 220
                                 << QList<QPoint> { { 0, 0 }, { 44, 0 }, { 88, 0 }, { 132, 0 }, { 176, 0 } };
    // Narrower than a chip: every chip on a row of its own, the first row left empty (as high as a chip).
    QTest::newRow("narrower than a chip")
        << 30 << QList<QPoint> { { 0, 1 }, { 0, 2 }, { 0, 3 }, { 0, 4 }, { 0, 5 } };
}

// Lays out the viewport at the row's width and compares Spring's chips with rectangles computed
// from the (x, row) cells. Spring is the first group shown, so its area starts at 0 and no other
// group affects the numbers.
void TestColorTrendoraWidget::flowLayout()
{
    QFETCH(int, width);
    QFETCH(QList<QPoint>, cells);
    ColorTrendoraWidget page(nullptr);
    ColorTrendoraViewport* viewport = page.viewportContent();
    // Only the width matters here; the layout sets the height to fit its content, as
    // groupsStackUnderEachOther() checks. The page is never shown, so the layout has to be asked
    // for.
    viewport->resize(width, 10);
    viewport->recalculateLayout();

    const QRect spring = groupArea(viewport, m_fixture.spring);
    QCOMPARE(spring.top(), 0);
    // The first row starts 10 below the header's last pixel row, hence the - 1: a header 16 high
    // ends at 15 and the chips start at 25.
    const int rowTop = spring.top() + headerHeight(QStringLiteral("Spring")) - 1 + 10;
    // An empty first row is as high as a chip; rows holding chips are as high as a chip with its names.
    const bool emptyFirstRow = cells.first().y() == 1;
    const auto rowTopOf = [&](int row) {
        return emptyFirstRow ? rowTop + ChipSize.height() + 10 + (row - 1) * (nameless() + 10)
                             : rowTop + row * (nameless() + 10);
    };
    QList<QRect> expected;
    for (const QPoint& cell : cells)
        expected << QRect(QPoint(cell.x(), rowTopOf(cell.y())), ChipSize);
    QCOMPARE(chipsOf(viewport, m_fixture.spring), expected);
    // The group ends below the tallest chip-with-names of its last row.
    QCOMPARE(spring.bottom(), rowTopOf(cells.last().y()) + nameless());
    // The area spans the whole viewport, not just the columns the chips take.
    QCOMPARE(spring.width(), width);
}

// 400 pixels must hold Early's four chips side by side, long name included, because the expected
// positions share one rowTop.
void TestColorTrendoraWidget::groupsStackUnderEachOther()
{
    ColorTrendoraWidget page(nullptr);
    ColorTrendoraViewport* viewport = page.viewportContent();
    viewport->resize(400, 10);
    viewport->recalculateLayout();
    const QRect spring = groupArea(viewport, m_fixture.spring);
    const QRect late = groupArea(viewport, m_fixture.late);
    const QRect early = groupArea(viewport, m_fixture.early);
    // A closed group takes only its header line; the next group starts 10 below.
    QCOMPARE(late, QRect(0, spring.bottom() + 10, 400, headerHeight(QStringLiteral("Late"))));
    // A closed group reports no chip areas at all, so chip lookups cannot find chips that are not
    // displayed.
    QVERIFY(viewport->chipAreas(m_fixture.late).isEmpty());
    QCOMPARE(early.top(), late.bottom() + 10);
    // Early: the long first name widens its chip's place; the chips follow at its width + 4.
    const QList<QRect> chips = chipsOf(viewport, m_fixture.early);
    // Has to come before the at() calls below, which need four entries.
    QCOMPARE(chips.size(), 4);
    const int rowTop = early.top() + headerHeight(QStringLiteral("Early")) - 1 + 10;
    const QFontMetrics names(Theme::italicFont(Theme::FontSizeNormal));
    const int longWidth = names.size(Qt::TextSingleLine, LongName).width();
    const int onlySecondWidth = names.size(Qt::TextSingleLine, QStringLiteral("Only second")).width();
    // The place of a chip is as wide as the widest of the square and its two names. If "Second"
    // measured 45, the next chip would start at 45 + 4 = 49; with both names under 40 it would
    // start at 44.
    const int namedWidth = qMax(ChipSize.width(),
        qMax(names.size(Qt::TextSingleLine, QStringLiteral("Named")).width(),
            names.size(Qt::TextSingleLine, QStringLiteral("Second")).width()));
    QCOMPARE(chips.at(0).topLeft(), QPoint(0, rowTop));
    QCOMPARE(chips.at(1).topLeft(), QPoint(namedWidth + 4, rowTop));
    QCOMPARE(chips.at(2).topLeft(), QPoint(chips.at(1).left() + qMax(40, onlySecondWidth) + 4, rowTop));
    QCOMPARE(chips.at(3).topLeft(), QPoint(chips.at(2).left() + qMax(40, longWidth) + 4, rowTop));
    // The content's last pixel row is the last group's bottom.
    QCOMPARE(viewport->height(), early.bottom() + 1);
}

// Samples single pixels of the grabbed viewport. recalculateLayout() is not called, so the areas
// read here come from the layout done on the way to being shown.
void TestColorTrendoraWidget::painting()
{
    ColorTrendoraWidget page(nullptr);
    page.resize(565, 226);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    ColorTrendoraViewport* viewport = page.viewportContent();
    const QImage image = grabbed(*viewport);
    const QRect spring = groupArea(viewport, m_fixture.spring);
    const QRect late = groupArea(viewport, m_fixture.late);
    QCOMPARE_PIXEL(image, spring.left() + 8, spring.top() + 8, OpenIconColour); // Spring's open icon
    QCOMPARE_PIXEL(image, late.left() + 8, late.top() + 8, ClosedIconColour); // Late's closed icon
    const QList<QRect> chips = chipsOf(viewport, m_fixture.spring);
    // Position i must show the entry of order i + 1, which ties the painted order to the stored
    // order and not to the ids.
    for (int i = 0; i < chips.size(); ++i)
        QCOMPARE_PIXEL(image, chips.at(i).center().x(), chips.at(i).center().y(), springColour(i + 1));
    QCOMPARE_PIXEL(image, chips.at(0).left(), chips.at(0).center().y(), QColor(64, 64, 64)); // outline
    // Group names are white text right of the icon.
    QVERIFY(!boundingBoxOf(image.copy(spring.left() + 24, spring.top(), 200, 16), Qt::white, 60).isEmpty());
}

void TestColorTrendoraWidget::toggleIsStoredAndRepaints()
{
    // Tall enough for every group open or closed: the toggle leaves the content's size as it was.
    ColorTrendoraWidget page(nullptr);
    page.resize(565, 900);
    ColorTrendoraViewport* viewport = page.viewportContent();
    // Attached before show(), so the first paints are counted and the number taken below is a true
    // starting point for the toggle.
    PaintCounter counter(viewport);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QSize contentSize = viewport->size();
    QTRY_VERIFY(counter.paints > 0); // shown before the toggle
    const int shownPaints = counter.paints;
    QVERIFY(!viewport->isGroupOpen(m_fixture.late));

    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, iconCentre(viewport, m_fixture.late));
    QVERIFY(viewport->isGroupOpen(m_fixture.late));
    QCOMPARE(viewport->chipAreas(m_fixture.late).size(), 2);
    // The last argument is the opposite of the expected answer, here and for Spring below, so the
    // result cannot be a mere echo of it.
    QVERIFY(Settings::trendoraGroupOpen(Trends, m_fixture.late, false));
    // With the size unchanged no resize can cause the next paint, so the toggle itself has to ask
    // for it.
    QCOMPARE(viewport->size(), contentSize);
    QTRY_VERIFY(counter.paints > shownPaints); // the new state shows at once
    const QRect firstLate = chipsOf(viewport, m_fixture.late).first();
    QCOMPARE_PIXEL(grabbed(*viewport), firstLate.center().x(), firstLate.center().y(), QColor(1, 2, 3));

    // A new page finds the stored state; closing it again is stored as well.
    ColorTrendoraWidget again(nullptr);
    again.resize(565, 226);
    again.viewportContent()->recalculateLayout();
    QVERIFY(again.viewportContent()->isGroupOpen(m_fixture.late));
    // This goes to the first page again and closes Spring, which was open, so storing is covered
    // in both directions. Spring stands above Late, so opening Late has not moved its icon.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, iconCentre(viewport, m_fixture.spring));
    QVERIFY(!Settings::trendoraGroupOpen(Trends, m_fixture.spring, true));
    QVERIFY(viewport->chipAreas(m_fixture.spring).isEmpty());
}

// The payload is armed by the press itself, before any movement, and is dropped by a release or by
// a press elsewhere.
void TestColorTrendoraWidget::pressOnHeaderOutsideTheIcon()
{
    ColorTrendoraWidget page(nullptr);
    page.resize(565, 226);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    ColorTrendoraViewport* viewport = page.viewportContent();
    const QRect firstChip = chipsOf(viewport, m_fixture.spring).first();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, firstChip.center());
    QVERIFY(!viewport->dragPayload().isEmpty());
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, firstChip.center());
    QVERIFY(viewport->dragPayload().isEmpty()); // a release disarms

    // The header right of the icon: neither a toggle nor a drag.
    const QPoint header = groupArea(viewport, m_fixture.spring).topLeft() + QPoint(100, 8);
    // No release follows this press, so a payload is still armed when the header is pressed; the
    // second press has to clear it.
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, firstChip.center());
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, header);
    QVERIFY(viewport->isGroupOpen(m_fixture.spring));
    QVERIFY(viewport->dragPayload().isEmpty()); // an earlier chip press no longer counts
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, header);
}

// chip is the index within Early. The label is the group's name followed by the names that are not
// empty, one to a line, so a missing first name leaves no blank line.
void TestColorTrendoraWidget::dragPayloadOfAnEntry_data()
{
    QTest::addColumn<int>("chip");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("name1");
    QTest::addColumn<QString>("name2");
    QTest::addColumn<QString>("label");
    QTest::newRow("both names") << 0 << QColor(250, 200, 100) << "Named"
                                << "Second"
                                << "Early\nNamed\nSecond";
    QTest::newRow("only the second") << 1 << QColor(90, 80, 70) << ""
                                     << "Only second"
                                     << "Early\nOnly second";
    QTest::newRow("no names") << 3 << QColor(2, 2, 2) << ""
                              << ""
                              << "Early";
}

// Presses a chip, then reads its payload back through DragDropHelper, so what the viewport writes
// is checked against the code that decodes it. No mouse move is sent in between.
void TestColorTrendoraWidget::dragPayloadOfAnEntry()
{
    QFETCH(int, chip);
    QFETCH(QColor, colour);
    QFETCH(QString, name1);
    QFETCH(QString, name2);
    QFETCH(QString, label);
    ColorTrendoraWidget page(nullptr);
    page.resize(565, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    ColorTrendoraViewport* viewport = page.viewportContent();
    const QRect square = chipsOf(viewport, m_fixture.early).at(chip);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, square.center());
    QCOMPARE(viewport->dragLabel(), label);

    QMimeData data;
    data.setData(QLatin1String(DragDropHelper::MimeType), viewport->dragPayload().toUtf8());
    QCOMPARE(DragDropHelper::extractDragSource(&data), int(DragSourceColorTrendora));
    QColor carried;
    QCOMPARE(DragDropHelper::extractColor(&data, carried), 0);
    // rgb() compares the 8 bit channels; comparing the QColor objects would also compare how each
    // of them is stored.
    QCOMPARE(carried.rgb(), colour.rgb());
    QString carried1;
    QString carried2;
    QCOMPARE(DragDropHelper::extractColorNames(&data, carried1, carried2), 0);
    QCOMPARE(carried1, name1);
    QCOMPARE(carried2, name2);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, square.center());
}

// The moves alternate between hand, arrow and hand, so each check needs a real change of cursor.
// The QTRY macros keep polling while events are processed.
void TestColorTrendoraWidget::cursorOverIconsAndChips()
{
    ColorTrendoraWidget page(nullptr);
    page.resize(565, 226);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    ColorTrendoraViewport* viewport = page.viewportContent();
    const QRect chip = chipsOf(viewport, m_fixture.spring).first();
    QTest::mouseMove(viewport, chip.center());
    QTRY_COMPARE(viewport->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(viewport, QPoint(chip.left() + 2, chip.bottom() + 8)); // the name lines
    QTRY_COMPARE(viewport->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(viewport, iconCentre(viewport, m_fixture.late));
    QTRY_COMPARE(viewport->cursor().shape(), Qt::PointingHandCursor);
}

// Without groups the viewport fills the page exactly, which leaves nothing to scroll.
void TestColorTrendoraWidget::collectionWithoutGroups()
{
    CurrentCollection::makeCurrent(Plain);
    ColorTrendoraWidget page(nullptr);
    page.resize(565, 226);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    ColorTrendoraViewport* viewport = page.viewportContent();
    QVERIFY(viewport->displayOrder().isEmpty());
    QCOMPARE(viewport->size(), page.maximumViewportSize());
    QCOMPARE(page.verticalScrollBar()->maximum(), 0);
    QVERIFY(qobject_cast<VelkCustomStyle*>(page.verticalScrollBar()->style()));

    // The collection switch reloads and lays out again.
    CurrentCollection::makeCurrent(Trends);
    // The test calls the page's slot itself after changing the current collection. The closed Late
    // group counts among the three as well.
    page.selectedCollectionChanged(Trends);
    QCOMPARE(viewport->displayOrder().size(), 3);
    QVERIFY(!viewport->chipAreas(m_fixture.spring).isEmpty());
}

void TestColorTrendoraWidget::placedInTheMainWidget()
{
    // Stored before MainWidget is built, because the window is expected to come up with this page
    // already chosen.
    Settings::setTabPage(Trends, PageOfColorTrendora);
    MainWidget mainWidget(Global::g_mainWidget, nullptr);
    auto* page = mainWidget.findChild<ColorTrendoraWidget*>();
    // isHidden() is used because the main widget is never shown: isVisible() would be false for
    // any page, whichever one is chosen.
    QVERIFY(!page->isHidden());
    QCOMPARE(page->geometry(), QRect(235, 101, 565, 226));
    QCOMPARE(page->viewportContent()->width(), page->maximumViewportSize().width());
    QVERIFY(!page->viewportContent()->groupAreas().isEmpty());
    mainWidget.displayTabPageFor(PageOfTextures);
    QVERIFY(page->isHidden());
}

// The class with Q_OBJECT lives in a .cpp file, so its moc file has to be included below for the
// slots to be found and linked.
QTEST_MAIN(TestColorTrendoraWidget)
#include "tst_colortrendorawidget.moc"
