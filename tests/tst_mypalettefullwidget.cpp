/*
 * Checks MyPaletteFullWidget, which shows the stored palette as a grid of six by four cells on a
 * grey that the user sets by slider. initTestCase adds one coloured chip to the fixture's
 * database, and init puts it into column 2, row 1 of an otherwise empty palette. The tests compare
 * geometry and grabbed pixels at a fixed window size. They also follow the switch between the grid
 * and a single swatch: a press on a chip opens it, and any further press or the back button closes
 * it.
 */
#include "config/CurrentCollection.h"
#include "config/Settings.h"
#include "extension/Global.h"
#include "palette/MyPaletteFullWidget.h"
#include "widgets/ImageButton.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/PickerFixture.h"
#include "support/PixelChecks.h"

#include <QDir>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

using namespace Quarel;
using Quarel::Tools::CollectionBuilder;

namespace {

const QColor ChipColour(200, 40, 90);
constexpr qint64 ChipId = 501;
constexpr qint64 CardId = 50;

// 800 x 600 with the 30-pixel placeholder bar: cells 112 x 62, grid QRect(64, 190, 672, 248).
constexpr QSize ViewSize(800, 600);
// Six cells of 112 make the width of 672 and four of 62 the height of 248; 64 pixels stay free on
// either side.
const QRect Grid(64, 190, 672, 248);
constexpr QSize Cell(112, 62);

// Cell (2, 1), where the chip lies, gives 64 + 224 + 56 = 344 and 190 + 62 + 31 = 283.
QPoint centreOf(int column, int row)
{
    return Grid.topLeft()
        + QPoint(column * Cell.width() + Cell.width() / 2, row * Cell.height() + Cell.height() / 2);
}

// Holds ids and no colour, so they must match the row written in initTestCase for the view to find
// ChipColour.
DB::ItemIndex chipItem()
{
    DB::ItemIndex item;
    item.collection = PickerFixture::CollectionA;
    item.pageId = CardId;
    item.rowId = ChipId;
    return item;
}

} // namespace

class TestMyPaletteFullWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void geometry();
    void pointToCoord_data();
    void pointToCoord();
    void painting();
    void greyLevelFollowsTheSlider();
    void storedGreyOutOfRange();
    void pressShowsSwatchAndAnyPressReturns();
    void backButtonLeavesTheGridForNextTime();
    void tooNarrowHasNoCells();

private:
    PickerFixture m_fixture;
};

// Collection A gets one card with chip 501 in ChipColour.
void TestMyPaletteFullWidget::initTestCase()
{
    QVERIFY(m_fixture.isValid());
    {
        // The enclosing block ends the builder's life before InitializePrerequisites gets the same
        // data folder.
        CollectionBuilder builder(
            QDir(m_fixture.dataFolder()).filePath(QStringLiteral("Contents/Resources/b-collections.db")),
            CollectionBuilder::OpenExisting);
        CollectionBuilder::Page page;
        page.id = CardId;
        builder.addPage(page);
        builder.mapPage(1, CardId);
        CollectionBuilder::Row row;
        row.id = ChipId;
        row.pageId = CardId;
        row.code = QStringLiteral("P-1");
        row.red = ChipColour.red();
        row.green = ChipColour.green();
        row.blue = ChipColour.blue();
        builder.addRow(row);
        QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
    }
    QCOMPARE(Global::InitializePrerequisites(QString(), m_fixture.dataFolder()), 0);
}

void TestMyPaletteFullWidget::init()
{
    CurrentCollection::makeCurrent(PickerFixture::CollectionA);
    Settings::setMyPaletteFullBackgroundGray(176);
    // Palette entries are stored settings that outlast a view, so all 24 cells are emptied before
    // the one chip is set.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 6; ++column)
            Settings::setMyPaletteEntry(QPoint(column, row), DB::ItemIndex());
    Settings::setMyPaletteEntry(QPoint(2, 1), chipItem());
}

void TestMyPaletteFullWidget::geometry()
{
    MyPaletteFullWidget view(nullptr);
    view.resize(ViewSize);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Back button: 16 x 16 placeholder image plus 2, as far from the left as from the top.
    QCOMPARE(view.findChild<ImageButton*>()->geometry(), QRect(6, 6, 18, 18));
    auto* slider = view.findChild<QSlider*>();
    QCOMPARE(slider->x(), 620);
    QCOMPARE(slider->width(), 128);
    QCOMPARE(slider->y(), (30 - slider->height()) / 2);
    // High values lie at the left, next to the white mark, and 0 at the right, next to the black
    // one.
    QVERIFY(slider->invertedAppearance());
    QCOMPARE(slider->maximum(), 255);
    QCOMPARE(slider->pageStep(), 10);
}

void TestMyPaletteFullWidget::pointToCoord_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QPoint>("cell");
    QTest::newRow("first cell's corner") << Grid.topLeft() << QPoint(0, 0);
    // QRect::bottomRight() is the last pixel inside, 671 right of and 247 below the corner: 671 /
    // 112 = 5 and 247 / 62 = 3. One pixel further down is already outside.
    QTest::newRow("last cell's corner") << Grid.bottomRight() << QPoint(5, 3);
    QTest::newRow("second column starts") << Grid.topLeft() + QPoint(112, 62) << QPoint(1, 1);
    QTest::newRow("left of the grid") << Grid.topLeft() - QPoint(1, 0) << QPoint(-1, -1);
    QTest::newRow("below the grid") << Grid.bottomLeft() + QPoint(0, 1) << QPoint(-1, -1);
    QTest::newRow("on the bar") << QPoint(400, 5) << QPoint(-1, -1);
}

void TestMyPaletteFullWidget::pointToCoord()
{
    QFETCH(QPoint, point);
    MyPaletteFullWidget view(nullptr);
    view.resize(ViewSize);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTEST(view.pointToCoord(point), "cell");
}

void TestMyPaletteFullWidget::painting()
{
    MyPaletteFullWidget view(nullptr);
    view.resize(ViewSize);
    const QImage image = grabbed(view);
    const QColor background(176, 176, 176);
    QVERIFY(colourNear(image.pixelColor(10, 590), background, 0)); // background, below the grid
    QVERIFY(colourNear(image.pixelColor(605, 14), Qt::white, 0)); // white mark (600, 9) inside its outline
    QVERIFY(colourNear(image.pixelColor(760, 14), Qt::black, 0)); // black mark (755, 9)
    QVERIFY(colourNear(image.pixelColor(755, 9), background, 0)); // its outline
    QVERIFY(colourNear(image.pixelColor(centreOf(0, 0)), Qt::white, 0)); // empty cell
    QVERIFY(colourNear(image.pixelColor(centreOf(2, 1)), ChipColour, 0)); // the stored chip
    // The first pixel of the second column belongs to the line between the cells, which shows the
    // background grey.
    QVERIFY(
        colourNear(image.pixelColor(Grid.topLeft() + QPoint(112, 20)), background, 0)); // shared cell line
    QVERIFY(colourNear(image.pixelColor(Grid.bottomRight() + QPoint(1, 1)), background, 0)); // last line
}

void TestMyPaletteFullWidget::greyLevelFollowsTheSlider()
{
    MyPaletteFullWidget view(nullptr);
    view.resize(ViewSize);
    auto* slider = view.findChild<QSlider*>();
    QCOMPARE(slider->value(), 176);
    // Ends with 0 on purpose: the page step after the loop starts from there and must store 0 + 10
    // = 10.
    for (int level : { 200, 255, 0 }) {
        slider->setValue(level);
        QCOMPARE(Settings::myPaletteFullBackgroundGray(), level);
        QVERIFY(colourNear(grabbed(view).pixelColor(10, 590), QColor(level, level, level), 0));
    }
    slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(Settings::myPaletteFullBackgroundGray(), 10);
}

void TestMyPaletteFullWidget::storedGreyOutOfRange()
{
    Settings::setMyPaletteFullBackgroundGray(300);
    MyPaletteFullWidget view(nullptr);
    // 300 is above the slider's maximum of 255, so the view falls back to 176 instead of clamping
    // to white.
    QCOMPARE(view.findChild<QSlider*>()->value(), 176);
    QCOMPARE(Settings::myPaletteFullBackgroundGray(), 300); // construction stores nothing
}

void TestMyPaletteFullWidget::pressShowsSwatchAndAnyPressReturns()
{
    MyPaletteFullWidget view(nullptr);
    view.resize(ViewSize);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    QTest::mouseClick(&view, Qt::LeftButton, {}, centreOf(0, 0)); // an empty cell
    QVERIFY(colourNear(grabbed(view).pixelColor(centreOf(0, 0)), Qt::white, 0));

    // Also proves that the empty cell opened nothing: had it done so, this press would have closed
    // that swatch instead of opening the chip's. The right button works like the left.
    QTest::mouseClick(&view, Qt::RightButton, {}, centreOf(2, 1));
    QImage image = grabbed(view);
    // The swatch fills the whole grid area, lines and shadows included.
    QVERIFY(colourNear(image.pixelColor(centreOf(0, 0)), ChipColour, 0));
    QVERIFY(colourNear(image.pixelColor(Grid.topLeft()), ChipColour, 0));
    QVERIFY(colourNear(image.pixelColor(Grid.topLeft() + QPoint(112, 20)), ChipColour, 0));
    // One pixel outside the corner keeps the background, so the swatch ends exactly at the grid.
    QVERIFY(colourNear(image.pixelColor(Grid.topLeft() - QPoint(1, 1)), QColor(176, 176, 176), 0));

    // The press that closes the swatch need not hit the grid.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(400, 5)); // on the bar
    QVERIFY(colourNear(grabbed(view).pixelColor(centreOf(0, 0)), Qt::white, 0));
}

void TestMyPaletteFullWidget::backButtonLeavesTheGridForNextTime()
{
    MyPaletteFullWidget view(nullptr);
    view.resize(ViewSize);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy back(&view, &MyPaletteFullWidget::backButtonClicked);
    QTest::mouseClick(&view, Qt::LeftButton, {}, centreOf(2, 1));
    QVERIFY(colourNear(grabbed(view).pixelColor(centreOf(0, 0)), ChipColour, 0));
    view.findChild<ImageButton*>()->click();
    QCOMPARE(back.count(), 1);
    // The view itself must return to the grid when it is left, or it would open with the old
    // swatch the next time it is shown.
    QVERIFY(colourNear(grabbed(view).pixelColor(centreOf(0, 0)), Qt::white, 0));
}

// Narrower than 134 pixels: cells of no width, hit by nothing.
void TestMyPaletteFullWidget::tooNarrowHasNoCells()
{
    MyPaletteFullWidget view(nullptr);
    view.resize(100, 80);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(!grabbed(view).isNull());
    // The first pixel, one in the middle and the last one inside a 100 x 80 view.
    for (const QPoint& p : { QPoint(0, 0), QPoint(64, 40), QPoint(99, 79) })
        QCOMPARE(view.pointToCoord(p), QPoint(-1, -1));
    // Nothing to compare here: the press just has to get through without a cell to look up.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(64, 40));
}

QTEST_MAIN(TestMyPaletteFullWidget)
#include "tst_mypalettefullwidget.moc"
