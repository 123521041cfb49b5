/*
 * Builds the colour dialog from made-up candidates and checks it from outside: painted pixels,
 * swatch rectangles, mouse presses, tooltip, cursor and Escape. Expected places come from
 * swatch(), which repeats the layout arithmetic instead of asking the dialog. That arithmetic
 * needs the height initTestCase() measures from the dialog's font, so it has to run before the
 * test functions. Each test builds its own dialog on the stack; the fixture and the measured
 * height are the state they share.
 */
#include "config/CurrentCollection.h"
#include "database/DBManager.h"
#include "extension/Global.h"
#include "palette/SelectNearestColorDialog.h"

#include "support/ChipFixture.h"
#include "support/ModalAnswer.h"
#include "support/PixelChecks.h"

#include <QCheckBox>
#include <QTest>
#include <QToolTip>

using namespace Quarel;

namespace {

// At 320 x 200 with font height F the swatches are 80 wide and (152 - F) / 2 high:
//
//   x 32..111   120..199   208..287
//   0           1          2          top row, y 16
//   3           4          5          bottom row, y 16 + h + 8
//
// below them the check box and the grey instruction strip of F + 9 pixels.
const QColor Picked(250, 250, 250);
constexpr int SwatchWidth = 80;
// Each left is the previous one plus 80 pixels of swatch and 8 of gap: 32 + 88 = 120, 120 + 88 =
// 208. The last swatch ends at 287, which leaves the same 32-pixel margin on the right.
const int SwatchLefts[] = { 32, 120, 208 };

DB::ColorEntry candidate(qint64 id, const QColor& colour)
{
    DB::ColorEntry entry;
    entry.id = id;
    entry.red = colour.red();
    entry.green = colour.green();
    entry.blue = colour.blue();
    return entry;
}

// Six distinct colours; ids 900.. name no chip of the collection (no tooltip).
QVector<DB::ColorEntry> candidates(int count)
{
    // The index is not checked, so count must not exceed six. No colour here is close to Picked,
    // so one centre pixel tells a swatch from the background.
    const QColor colours[] = { QColor(200, 0, 0), QColor(0, 200, 0), QColor(0, 0, 200), QColor(200, 200, 0),
        QColor(0, 200, 200), QColor(200, 0, 200) };
    QVector<DB::ColorEntry> list;
    for (int i = 0; i < count; ++i)
        list.append(candidate(900 + i, colours[i]));
    return list;
}

} // namespace

class TestSelectNearestColorDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void swatchPlaces_data();
    void swatchPlaces();
    void outlinesFollowCheckBox();
    void press_data();
    void press();
    void hoverTooltipAndCursor();
    void escapeRejects();

private:
    QRect swatch(int position) const;

    ChipFixture m_fixture;
    int m_swatchHeight = 0;
};

void TestSelectNearestColorDialog::initTestCase()
{
    QVERIFY(m_fixture.isValid());
    QCOMPARE(Global::InitializePrerequisites(QString(), m_fixture.dataFolder()), 0);
    CurrentCollection::makeCurrent(ChipFixture::Alpha);
    // The probe is never shown; it is there for its font metrics, so the height follows the font
    // the dialog really has. Integer division drops an odd pixel: a font height of 17 gives (200 -
    // 17 - 48) / 2 = 67.
    SelectNearestColorDialog probe(Picked, {}, nullptr);
    m_swatchHeight = (200 - probe.fontMetrics().height() - 48) / 2;
    QVERIFY(m_swatchHeight > 10);
}

// The remainder picks the column and the quotient the row. With a height of 67, position 4 gives
// column 1 and row 1: x 120, y 16 + 75 = 91.
QRect TestSelectNearestColorDialog::swatch(int position) const
{
    return QRect(
        SwatchLefts[position % 3], 16 + (position / 3) * (m_swatchHeight + 8), SwatchWidth, m_swatchHeight);
}

void TestSelectNearestColorDialog::swatchPlaces_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("six: full top and bottom rows") << 6;
    QTest::newRow("four: top row and one at the bottom left") << 4;
    QTest::newRow("none: background only") << 0;
}

void TestSelectNearestColorDialog::swatchPlaces()
{
    QFETCH(int, count);
    const QVector<DB::ColorEntry> list = candidates(count);
    SelectNearestColorDialog dialog(Picked, list, nullptr);
    QCOMPARE(dialog.size(), QSize(320, 200));
    const QImage image = grabbed(dialog);
    // Runs past count on purpose: a position without a candidate must show the background and
    // report a null rectangle, not just go unpainted.
    for (int i = 0; i < SelectNearestColorDialog::MaxCandidates; ++i) {
        const QPoint centre = swatch(i).center();
        const QColor expected = i < count ? QColor(list[i].red, list[i].green, list[i].blue) : Picked;
        QCOMPARE_PIXEL(image, centre.x(), centre.y(), expected);
        QCOMPARE(dialog.swatchRect(i), i < count ? swatch(i) : QRect());
    }
    // Between swatches 0 and 1 (the 8-pixel gap) and left of the first: the picked colour.
    QCOMPARE_PIXEL(image, 116, swatch(0).center().y(), Picked);
    QCOMPARE_PIXEL(image, 20, swatch(0).center().y(), Picked);
    // The strip's grey runs to the bottom edge.
    QCOMPARE_PIXEL(image, 160, 198, QColor(123, 123, 123));
}

void TestSelectNearestColorDialog::outlinesFollowCheckBox()
{
    const QVector<DB::ColorEntry> list = candidates(1);
    const QColor fill(list[0].red, list[0].green, list[0].blue);
    SelectNearestColorDialog dialog(Picked, list, nullptr);
    auto* box = dialog.findChild<QCheckBox*>();
    QVERIFY(box && box->isChecked());
    const QRect s = swatch(0);
    const QPoint centre = s.center();

    QImage image = grabbed(dialog);
    QCOMPARE_PIXEL(image, s.left(), centre.y(), QColor(64, 64, 64)); // outline on the outermost pixel
    QCOMPARE_PIXEL(image, s.right(), centre.y(), QColor(64, 64, 64));
    // The outer line has no fixed expected colour; it is enough that the pixel just outside the
    // swatch differs from the background.
    QVERIFY2(!colourNear(image.pixelColor(s.left() - 1, centre.y()), Picked, 1), "faint outer outline");
    QCOMPARE_PIXEL(image, s.left() + 1, centre.y(), fill);

    // The same dialog is grabbed again after each change, so reading the check box once at
    // construction would not pass.
    box->setChecked(false);
    image = grabbed(dialog);
    QCOMPARE_PIXEL(image, s.left(), centre.y(), fill);
    QCOMPARE_PIXEL(image, s.right(), centre.y(), fill);
    QVERIFY(colourNear(image.pixelColor(s.left() - 1, centre.y()), Picked, 0));

    box->setChecked(true);
    image = grabbed(dialog);
    QCOMPARE_PIXEL(image, s.left(), centre.y(), QColor(64, 64, 64));
}

void TestSelectNearestColorDialog::press_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<Qt::MouseButtons>("buttons");
    QTest::addColumn<int>("position"); // swatch position; -1: the gap between swatches 0 and 1
    QTest::addColumn<Qt::Corner>("spot"); // where in the swatch; ignored for the gap
    QTest::addColumn<qint64>("chosen"); // -1: nothing chosen, still open

    const Qt::MouseButtons left(Qt::LeftButton);
    QTest::newRow("left on swatch 1") << 6 << left << 1 << Qt::TopRightCorner << qint64(901);
    QTest::newRow("left on the top-left edge pixel of swatch 0")
        << 6 << left << 0 << Qt::TopLeftCorner << qint64(900);
    QTest::newRow("left on the bottom-right edge pixel of swatch 5")
        << 6 << left << 5 << Qt::BottomRightCorner << qint64(905);
    QTest::newRow("left in the gap") << 6 << left << -1 << Qt::TopLeftCorner << qint64(-1);
    QTest::newRow("right button") << 6 << Qt::MouseButtons(Qt::RightButton) << 1 << Qt::TopLeftCorner
                                  << qint64(-1);
    QTest::newRow("left and right together")
        << 6 << (Qt::LeftButton | Qt::RightButton) << 1 << Qt::TopLeftCorner << qint64(-1);
    QTest::newRow("left where four candidates leave position 4 empty")
        << 4 << left << 4 << Qt::TopLeftCorner << qint64(-1);
}

void TestSelectNearestColorDialog::press()
{
    QFETCH(int, count);
    QFETCH(Qt::MouseButtons, buttons);
    QFETCH(int, position);
    QFETCH(Qt::Corner, spot);
    QFETCH(qint64, chosen);
    // The gap is x 112..119, so 116 is inside it, and y 30 is level with the top row.
    QPoint at(116, 30);
    if (position >= 0) {
        const QRect s = swatch(position);
        // QRect counts its right and bottom edges as inside, so these corners are the swatch's own
        // outermost pixels: the right edge of swatch 0 is x 111, not 112.
        at = spot == Qt::TopLeftCorner   ? s.topLeft()
            : spot == Qt::TopRightCorner ? s.topRight()
                                         : s.bottomRight();
    }

    QVector<DB::ColorEntry> list = candidates(count);
    list[0].names = QStringList { QStringLiteral("First"), QStringLiteral("Second") };
    list[0].extras = QStringList { QStringLiteral("extra") };
    list[0].code = QStringLiteral("C-0");
    SelectNearestColorDialog dialog(Picked, list, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The event is built by hand to control the held buttons. With left and right together,
    // button() still says left, so only buttons() tells that row from a plain left press.
    // sendEvent() returns after delivery, so the results can be read at once.
    QMouseEvent event(QEvent::MouseButtonPress, at, dialog.mapToGlobal(at),
        buttons & Qt::LeftButton ? Qt::LeftButton : Qt::RightButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &event);

    QCOMPARE(dialog.selectedEntry().id, chosen);
    // Result 0 is the value of an open dialog as well as of a rejected one, so visibility is what
    // proves the press left it open.
    QCOMPARE(dialog.isVisible(), chosen == -1);
    QCOMPARE(dialog.result(), chosen == -1 ? 0 : int(QDialog::Accepted));
    if (chosen == 900) { // a whole copy, extras included
        QCOMPARE(dialog.selectedEntry().names, list[0].names);
        QCOMPARE(dialog.selectedEntry().extras, list[0].extras);
        QCOMPARE(dialog.selectedEntry().code, list[0].code);
        QCOMPARE(dialog.selectedEntry().red, 200);
    }
}

void TestSelectNearestColorDialog::hoverTooltipAndCursor()
{
    // Swatch 0 is the real chip Ember (tooltip shows its code), swatch 1 names no chip.
    DB::ColorEntry ember;
    QCOMPARE(DBManager::GetColorEntryById(ChipFixture::Alpha, ChipFixture::Ember.id, ember), 0);
    SelectNearestColorDialog dialog(Picked, { ember, candidate(901, Qt::green) }, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QTest::mouseMove(&dialog, swatch(0).center());
    // Tooltips come and go with a delay, so both changes are polled for rather than checked once.
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY(QToolTip::text().contains(ChipFixture::Ember.code));
    QCOMPARE(dialog.cursor().shape(), Qt::PointingHandCursor);

    QTest::mouseMove(&dialog, QPoint(116, 30)); // gap
    QTRY_VERIFY(!QToolTip::isVisible());
    QCOMPARE(dialog.cursor().shape(), Qt::ArrowCursor);

    QTest::mouseMove(&dialog, swatch(1).center()); // no tooltip text: hand only
    QCOMPARE(dialog.cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(!QToolTip::isVisible());
}

void TestSelectNearestColorDialog::escapeRejects()
{
    SelectNearestColorDialog dialog(Picked, candidates(3), nullptr);
    // Has to exist before exec(), which blocks in its own event loop until something closes the
    // dialog.
    const ModalAnswer<> escape([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(escape.answered());
    QCOMPARE(dialog.selectedEntry().id, qint64(-1));
}

QTEST_MAIN(TestSelectNearestColorDialog)
#include "tst_selectnearestcolordialog.moc"
