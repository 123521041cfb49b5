/*
 * Checks ColorSchemerPellundeWidget: geometry of its three boxes and chips, label texts, painted
 * pixels, tooltips and drag payloads. The chip to show is not passed to the page: storeChip writes
 * it to the shared settings and the page picks it up from there, so a test stores a chip before it
 * builds its page. Tests that read chips() first size the page and grab it, because the chip list
 * follows the last painting. Expected colours and row ids come from SchemeFixture, whose data
 * folder initTestCase puts in place.
 */
#include "config/CurrentCollection.h"
#include "config/Settings.h"
#include "database/DBManager.h"
#include "pages/ColorSchemerPellundeWidget.h"
#include "palette/core/DragDropHelper.h"

#include "support/DragPayload.h"
#include "support/LookupFolderScope.h"
#include "support/PixelChecks.h"
#include "support/SchemeFixture.h"

#include <QMimeData>
#include <QTest>
#include <QToolTip>

using namespace Quarel;

namespace {

// Selects the given row on page 1 of the Pellund collection. No test resets these settings
// afterwards, so each one has to store its own chip.
void storeChip(int row)
{
    CurrentCollection::makeCurrent(SchemeFixture::Pellund);
    Settings::setPageIndex(SchemeFixture::Pellund, 1);
    Settings::setRowIndex(SchemeFixture::Pellund, row);
}

// Keeps the order of labelBoxes(), so the result compares directly with an expected list written
// from left to right.
QList<QRect> boxRects(const ColorSchemerPellundeWidget& page)
{
    QList<QRect> rects;
    for (const auto& box : page.labelBoxes())
        rects << box.first;
    return rects;
}

} // namespace

class TestColorSchemerPellundeWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void layout_data();
    void layout();
    void boxTextsFollowTheCollection();
    void painting();
    void noChipsUnlessThreePartners_data();
    void noChipsUnlessThreePartners();
    void toolTips();
    void drags();

private:
    // Declared before m_lookup and therefore destroyed after it: the lookup scope ends while the
    // fixture still exists.
    SchemeFixture m_fixture;
    LookupFolderScope m_lookup;
};

void TestColorSchemerPellundeWidget::initTestCase()
{
    // A failure here makes Qt Test skip all the other tests, which could not work without the
    // fixture's data.
    QVERIFY(m_fixture.isValid());
    m_lookup.set(m_fixture.dataFolder());
}

void TestColorSchemerPellundeWidget::layout_data()
{
    // Columns start at x 12 and are q + 4 apart: 12, 193 and 374 for q = 177. A box is the font
    // height plus 6, so 21 high, with its top at 12 + s. Chips start 20 pixels under the boxes, 34
    // + 21 + 20 = 75, and are q wide and k high, k being half of q rounded down.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<QRect>>("boxes");
    QTest::addColumn<QList<QRect>>("chipRects");
    // Font 15 pixels high. 565 x 226: q = 177, k = 88, s = 22.
    QTest::newRow("picker size") << QSize(
        565, 226) << QList<QRect> { QRect(12, 34, 177, 21), QRect(193, 34, 177, 21), QRect(374, 34, 177, 21) }
                                 << QList<QRect> { QRect(12, 75, 177, 88), QRect(193, 75, 177, 88),
                                        QRect(374, 75, 177, 88) };
    // 400 x 300: q = 122, k = 61, s = 73.
    QTest::newRow("taller and narrower")
        << QSize(400, 300)
        << QList<QRect> { QRect(12, 85, 122, 21), QRect(138, 85, 122, 21), QRect(264, 85, 122, 21) }
        << QList<QRect> { QRect(12, 126, 122, 61), QRect(138, 126, 122, 61), QRect(264, 126, 122, 61) };
}

void TestColorSchemerPellundeWidget::layout()
{
    QFETCH(QSize, size);
    QFETCH(QList<QRect>, boxes);
    QFETCH(QList<QRect>, chipRects);
    storeChip(1);
    ColorSchemerPellundeWidget page(nullptr);
    // The expected rectangles hold only for this font height; another font fails here and not as a
    // puzzling geometry mismatch.
    QCOMPARE(QFontMetrics(page.font()).height(), 15);
    // Lays the page out at another size first, so that the second doResize must replace every
    // rectangle of the first.
    page.resize(800, 500);
    page.doResize(QRect(0, 0, 800, 500));
    page.resize(size);
    page.doResize(QRect(QPoint(0, 0), size));
    QCOMPARE(boxRects(page), boxes);
    page.grab();
    QCOMPARE(page.chips().size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(page.chips().at(i).first, chipRects.at(i));
}

void TestColorSchemerPellundeWidget::boxTextsFollowTheCollection()
{
    storeChip(1);
    ColorSchemerPellundeWidget page(nullptr);
    QStringList texts;
    for (const auto& box : page.labelBoxes())
        texts << box.second;
    QCOMPARE(texts, QStringList({ "Far 1", "Near", "Far 2" }));

    // A collection without the texts shows their keys.
    page.selectedCollectionChanged(SchemeFixture::Single);
    QCOMPARE(page.labelBoxes().size(), 3);
    // The suffix 1 belongs to the key of the outer box; the middle box has a key without a number.
    QCOMPARE(page.labelBoxes().at(0).second, QStringLiteral("harmonizer.palette.scheme.wide.contrast 1"));
    QCOMPARE(page.labelBoxes().at(1).second, QStringLiteral("harmonizer.palette.scheme.contrast"));
}

void TestColorSchemerPellundeWidget::painting()
{
    storeChip(1);
    ColorSchemerPellundeWidget page(nullptr);
    page.resize(565, 226);
    page.doResize(QRect(0, 0, 565, 226));
    const QImage image = grabbed(page);
    const QColor box(99, 99, 99);
    // One pixel inside the first box's corner (12, 34), then the last pixel of the third box: 374
    // + 177 - 1 = 550 and 34 + 21 - 1 = 54.
    QCOMPARE(image.pixelColor(13, 35), box);
    QCOMPARE(image.pixelColor(550, 54), box);
    // Partners in box order: green, yellow, magenta (stored out of that order).
    QCOMPARE(image.pixelColor(100, 120), SchemeFixture::green(0));
    QCOMPARE(image.pixelColor(280, 120), SchemeFixture::yellow(0));
    QCOMPARE(image.pixelColor(460, 120), SchemeFixture::magenta(0));
    // The first chip covers x 12 to 188 and y 75 to 162, so x 11 and y 163 are the first pixels
    // outside it.
    QCOMPARE(image.pixelColor(11, 120), QColor(64, 64, 64)); // frame left of the first chip
    QCOMPARE(image.pixelColor(100, 163), QColor(64, 64, 64)); // frame under it
    QList<qint64> ids;
    for (const auto& chip : page.chips())
        ids << chip.second.id;
    QCOMPARE(ids, m_fixture.pellundPartners);
}

void TestColorSchemerPellundeWidget::noChipsUnlessThreePartners_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("two partners") << 2;
    QTest::newRow("four partners") << 3;
}

// Anything but three partners: the boxes, but no chips and no frames.
void TestColorSchemerPellundeWidget::noChipsUnlessThreePartners()
{
    QFETCH(int, row);
    storeChip(row);
    ColorSchemerPellundeWidget page(nullptr);
    page.resize(565, 226);
    page.doResize(QRect(0, 0, 565, 226));
    const QImage image = grabbed(page);
    QVERIFY(page.chips().isEmpty());
    QCOMPARE(image.pixelColor(13, 35), QColor(99, 99, 99));
    // Rows 70 to 169 would hold the chips, y 75 to 162, and their frames, but no box, since the
    // boxes end at y 54.
    QVERIFY(!boundingBoxOf(image.copy(0, 70, 565, 100), QColor(64, 64, 64)).isValid());
    QCOMPARE(Settings::rowIndex(SchemeFixture::Pellund), row); // the page changes no setting
}

void TestColorSchemerPellundeWidget::toolTips()
{
    storeChip(1);
    ColorSchemerPellundeWidget page(nullptr);
    page.resize(565, 226);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.grab();
    const auto hover = [&](const QPoint& position) {
        QTest::mouseMove(&page, position);
        return QToolTip::text();
    };
    QCOMPARE(hover(QPoint(193, 34)), // the box's corner
        QStringLiteral("<span style=\"font-size: 12px;\">Near tip<br/>second line</span>"));
    // A text missing from the collection shows its key.
    QCOMPARE(hover(QPoint(100, 40)),
        QStringLiteral(
            "<span style=\"font-size: 12px;\">tiptext.harmonizer.palette.scheme.wide.contrast</span>"));
    QCOMPARE(hover(QPoint(460, 100)),
        DBManager::BuildToolTipForColorEntry(SchemeFixture::Pellund, m_fixture.pellundPartners.at(2), true));
    QCOMPARE(page.cursor().shape(), Qt::ArrowCursor);

    // The grab repaints the same page with the new row, which drops its chips before the mouse
    // moves to where the first one was.
    storeChip(2);
    page.grab();
    QTest::mouseMove(&page, QPoint(100, 100));
    // Qt hides a tooltip with a short delay, so the check has to poll.
    QTRY_VERIFY(QToolTip::text().isEmpty()); // no chips: no chip tooltip
}

void TestColorSchemerPellundeWidget::drags()
{
    storeChip(1);
    ColorSchemerPellundeWidget page(nullptr);
    page.resize(565, 226);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.grab();
    // One pixel past Qt's threshold, so that the move counts as a drag.
    const int beyond = QApplication::startDragDistance() + 1;

    QMimeData data;
    data.setData(QLatin1String(DragDropHelper::MimeType),
        dragPayload(page, QPoint(280, 100), QPoint(280 + beyond, 100)));
    QCOMPARE(DragDropHelper::extractDragSource(&data), int(DragSourceColorSchemer));
    QUuid collection;
    DB::ColorEntry entry;
    QCOMPARE(DragDropHelper::extractColorEntry(&data, collection, entry), 0);
    QCOMPARE(collection, SchemeFixture::Pellund);
    QCOMPARE(entry.id, m_fixture.pellundPartners.at(1));

    QVERIFY(dragPayload(page, QPoint(280, 40), QPoint(280 + beyond, 40)).isEmpty()); // over a box
    // The press at x 170 is still on the first chip, which ends at x 188; the move ends at x 190,
    // in the gap before the second chip at x 193. No payload is expected even so.
    QVERIFY(dragPayload(page, QPoint(170, 100), QPoint(190, 100)).isEmpty()); // between columns
    QVERIFY(dragPayload(page, QPoint(280, 100), QPoint(281, 100)).isEmpty()); // too short
}

// The Q_OBJECT class is defined in a .cpp file, so its moc output must be included below, after
// the class.
QTEST_MAIN(TestColorSchemerPellundeWidget)
#include "tst_colorschemerpellundewidget.moc"
