/*
 * Follows palette chips from their cells through the dialog's selection into the picked count,
 * colours and names of the record. Chips reach the palette in two ways: stored in the settings
 * before the dialog is built, or dropped on the open palette through drag events. The store and
 * the record are reset before each test, so every test starts with an empty palette.
 */
#include "config/CurrentCollection.h"
#include "config/Settings.h"
#include "extension/Global.h"
#include "palette/MyPaletteWidget.h"
#include "palette/core/DragDropHelper.h"
#include "picker/MainWidget.h"
#include "picker/SKUPickerData.h"
#include "picker/SKUPluginMainWindow.h"
#include "widgets/ImageButton.h"
#include "widgets/TaskButton.h"

#include "support/ChipFixture.h"

#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <cstring>

using namespace Quarel;

// The select button and the picked-colour record, with a palette of real chips.
class TestPickerSelect : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void buttonsFollowThePalette();
    void selectCopiesCellsInOrder();
    void longNameCutAtCharacter();
    void selectOfFullPalette();

private:
    // The coordinate holds the column in x and the row in y. Call this before building the dialog,
    // whose palette then starts out with the chip.
    static void store(const QPoint& coord, const ChipFixture::Chip& chip)
    {
        Settings::setMyPaletteEntry(coord, DB::ItemIndex(ChipFixture::itemText(chip)));
    }
    static QPoint pointIn(const MyPaletteWidget& palette, const QPoint& coord);
    // Reads up to the first zero byte, so bytes left behind a name's terminator do not show here.
    static QString nameAt(const SKUPickerData& data, int slot)
    {
        return QString::fromUtf8(data.pickedNames[slot]);
    }

    ChipFixture m_fixture;
    SKUPickerData m_data {};
};

void TestPickerSelect::initTestCase()
{
    QVERIFY(m_fixture.isValid());
    QCOMPARE(Global::InitializePrerequisites(QString(), m_fixture.dataFolder()), 0);
}

void TestPickerSelect::init()
{
    std::memset(&m_data, 0, sizeof m_data);
    m_fixture.freshStore();
    CurrentCollection::makeCurrent(ChipFixture::Alpha);
}

// A point of the palette inside the given cell.
QPoint TestPickerSelect::pointIn(const MyPaletteWidget& palette, const QPoint& coord)
{
    // Scans row by row, so the first hit lies on the cell's top edge; two pixels right and down
    // moves the point off the border. Without a hit the result is (-1, -1), which the caller must
    // check.
    for (int y = 0; y < palette.height(); ++y)
        for (int x = 0; x < palette.width(); ++x)
            if (palette.pointToCoord(QPoint(x, y)) == coord)
                return QPoint(x + 2, y + 2);
    return QPoint(-1, -1);
}

void TestPickerSelect::buttonsFollowThePalette()
{
    SKUPluginMainWindow dialog(&m_data, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    MainWidget* widget = dialog.mainWidget();
    MyPaletteWidget* palette = widget->myPalette();
    QVERIFY(palette);
    TaskButton* select = widget->taskButton(dialog.selectButtonId());
    TaskButton* save = widget->taskButton(MainWidget::SavePaletteButton);
    QVERIFY(!select->isEnabled());
    QVERIFY(!save->isEnabled());

    // A chip dropped from the card roller fills the cell under the pointer.
    DB::ColorEntry chip;
    // Only the id is set here, so the colour expected after the drop has to be found from the id
    // and the collection.
    chip.id = ChipFixture::Moss.id;
    QMimeData data;
    data.setData(DragDropHelper::MimeType,
        DragDropHelper::buildColorChipData(DragSourceCardRoller, ChipFixture::Alpha, chip).toUtf8());
    const QPoint at = pointIn(*palette, QPoint(2, 1));
    QVERIFY(at.x() >= 0);
    // Enter, move and drop follow the order of a real drag. sendEvent delivers each before it
    // returns, and the events only point to the mime data, which must therefore outlive them.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(palette, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(palette, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(palette, &drop);
    QCOMPARE(palette->myPaletteColorAtCoord(QPoint(2, 1)), ChipFixture::Moss.colour);
    QVERIFY(select->isEnabled());
    QVERIFY(save->isEnabled());

    // Erasing the last chip disables both again.
    QTest::mouseClick(palette, Qt::LeftButton, Qt::NoModifier, at);
    // click() runs the connected slots before it returns, so the palette can be checked straight
    // away.
    palette->findChild<ImageButton*>(QStringLiteral("eraserButton"))->click();
    QVERIFY(palette->myPaletteIsEmpty());
    QVERIFY(!select->isEnabled());
    QVERIFY(!save->isEnabled());
}

void TestPickerSelect::selectCopiesCellsInOrder()
{
    // Rows outer, columns inner: (row 0, column 5) before (row 1, column 0).
    store(QPoint(0, 1), ChipFixture::Sky);
    // Stored after Sky but expected before it: counting six cells to a row, Ember is in cell 5,
    // Sky in cell 6 and Slate in cell 23.
    store(QPoint(5, 0), ChipFixture::Ember);
    store(QPoint(5, 3), ChipFixture::Slate);
    std::memset(m_data.pickedNames[3], 'x', 8); // left over from an earlier pick
    SKUPluginMainWindow dialog(&m_data, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    TaskButton* select = dialog.mainWidget()->taskButton(dialog.selectButtonId());
    QVERIFY(select->isEnabled());
    QVERIFY(dialog.mainWidget()->taskButton(MainWidget::SavePaletteButton)->isEnabled());
    QSignalSpy accepted(&dialog, &QDialog::accepted);

    QTest::mouseClick(select, Qt::LeftButton);

    QCOMPARE(accepted.count(), 1);
    QCOMPARE(m_data.pickedCount, 3u);
    // Picked colours have the QRgb layout, opaque alpha on top and then red 200, green 30, blue
    // 40. The record's initial colour differs: its red is in the low byte.
    QCOMPARE(m_data.pickedColors[0], 0xFFC81E28u);
    QCOMPARE(nameAt(m_data, 0), QStringLiteral("AL-1 - Ember"));
    QCOMPARE(m_data.pickedColors[1], ChipFixture::Sky.colour.rgb());
    // This name ends after its first part, without a dangling " - ".
    QCOMPARE(nameAt(m_data, 1), QStringLiteral("AL-2"));
    QCOMPARE(m_data.pickedColors[2], ChipFixture::Slate.colour.rgb());
    QCOMPARE(nameAt(m_data, 2), QStringLiteral("BE-1 - Zero"));
}

void TestPickerSelect::longNameCutAtCharacter()
{
    store(QPoint(0, 0), ChipFixture::LongName);
    SKUPluginMainWindow dialog(&m_data, nullptr);
    QMetaObject::invokeMethod(&dialog, "selectColor");
    QCOMPARE(m_data.pickedCount, 1u);
    // "AL-40 - " and 123 two-byte letters: 254 bytes, the 124th letter would not fit whole.
    QCOMPARE(std::strlen(m_data.pickedNames[0]), size_t(254));
    // The prefix takes 8 bytes and the letters 123 * 2 = 246. Half a letter at the end would
    // decode to a replacement character and fail this comparison.
    QCOMPARE(nameAt(m_data, 0), QStringLiteral("AL-40 - ") + QString(123, QChar(0xE9)));
}

void TestPickerSelect::selectOfFullPalette()
{
    // Fills all 4 * 6 = 24 cells like a chessboard, so that neighbours differ and a slip by one
    // slot shows.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 6; ++column)
            store(QPoint(column, row), (row + column) % 2 ? ChipFixture::Moss : ChipFixture::Ember);
    SKUPluginMainWindow dialog(&m_data, nullptr);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QMetaObject::invokeMethod(&dialog, "selectColor");
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(m_data.pickedCount, 24u);
    QCOMPARE(nameAt(m_data, 23), QStringLiteral("AL-1 - Ember")); // row 3, column 5
    // Slot 22 is 3 * 6 + 4, so row 3, column 4; the sum 7 is odd, which gives Moss, while 3 + 5 =
    // 8 gives Ember in the last slot.
    QCOMPARE(nameAt(m_data, 22), QStringLiteral("AL-3 - Moss"));
}

QTEST_MAIN(TestPickerSelect)
#include "tst_pickerselect.moc"
