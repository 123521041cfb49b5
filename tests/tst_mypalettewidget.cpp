/*
 * Drives a live MyPaletteWidget with synthetic mouse, key and drag events and checks the result in
 * three places: the panel's accessors and signals, the values kept through Settings, and the
 * painted pixels. A test usually writes cells and selection marks to a fresh store first and then
 * builds the panel, because the panel takes its starting state from the store when it is created.
 * Coordinates are QPoint(column, row) on a grid of 6 by 4 cells, and (-1, -1) stands for no cell.
 * The expected pixel positions assume the fixed panel size and the layout sketched below, so a
 * change to either has to be carried through the tests.
 */
#include "config/CurrentCollection.h"
#include "config/Settings.h"
#include "extension/Global.h"
#include "palette/MyPaletteWidget.h"
#include "palette/core/DragDropHelper.h"
#include "picker/MainWidget.h"
#include "widgets/ImageButton.h"

#include "support/ChipFixture.h"
#include "support/PixelChecks.h"

#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <memory>

using namespace Quarel;

namespace {

using Chip = ChipFixture::Chip;

// The panel at 565 wide with a 30-pixel bar, 18 x 18 buttons and cells of 90 x 32:
//
//   y 0..29    bar, buttons at y 6: zoom x 451, eraser 473, trash 495, grid 517
//   y 43..170  cells: columns at x 12 + 90 j, rows at y 43 + 32 i (one spare pixel above)
//   y 171      the last grid line, inside the cells' area
//   H - fmH    description field, x 12, 541 wide
constexpr int PanelWidth = 565;
constexpr int CellHeightTotal = 130; // 4 rows of 32 and a remainder of 2
const QRect FirstCell(12, 43, 90, 32);
// A colour the panel does not paint itself, so finding it in a grabbed image shows that the window
// is visible through an unpainted spot.
const QColor HostColour(1, 2, 3);

// Shifts the first cell by whole cells. QRect::center() rounds down here, so (0, 0) gives (56, 58)
// and (2, 1) gives (236, 90), both well inside their cells.
QPoint cellCentre(const QPoint& coord)
{
    return FirstCell.translated(coord.x() * 90, coord.y() * 32).center();
}

// Builds the same text payload a drag from another part of the program would carry. The drag
// events keep only a raw pointer to the result, so the caller must hold it until the events have
// been delivered.
std::unique_ptr<QMimeData> chipPayload(int source, const Chip& chip)
{
    // Only the id is filled in. The colour and name that later appear in a cell therefore have to
    // come from looking the chip up, not from the payload.
    DB::ColorEntry entry;
    entry.id = chip.id;
    auto data = std::make_unique<QMimeData>();
    data->setData(DragDropHelper::MimeType,
        DragDropHelper::buildColorChipData(source, chip.collection, entry).toUtf8());
    return data;
}

} // namespace

// Qt Test calls init() before each data row as well as before each plain test, so every row starts
// with its own store. A slot whose name ends in _data supplies the rows for the test of the same
// name.
class TestMyPaletteWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void restoreFromStoredPalette();
    void layout();
    void pointToCoord_data();
    void pointToCoord();
    void selecting_data();
    void selecting();
    void dragSources_data();
    void dragSources();
    void dropFillsTargets_data();
    void dropFillsTargets();
    void dropOfMissingChipFillsNothing();
    void eraseKeepsSelection();
    void clearAsksFirst_data();
    void clearAsksFirst();
    void gridSwitchIsStored();
    void descriptionFieldLook();
    void painting();
    void paintingWithoutGrid();
    void collectionSwitchRenamesCells();
    void tooSmallForCells();
    void hoverShowsChipTooltip();
    void descriptionBackgroundOnlyInsideMainWidget();

private:
    void cleanup() { m_hosts.clear(); }
    MyPaletteWidget* makePanel();
    // Writes to the store only. A panel that already exists does not learn of it here, which is
    // why the tests call this before makePanel().
    void store(const QPoint& coord, const Chip& chip) { Settings::setMyPaletteEntry(coord, itemOf(chip)); }
    static DB::ItemIndex itemOf(const Chip& chip);
    static ImageButton* button(MyPaletteWidget& panel, const char* name);
    // With drop false the drag is left hovering over the panel, so the drop target's highlight can
    // be painted and grabbed.
    void drag(MyPaletteWidget& panel, const QMimeData* data, const QPoint& at, bool drop);

    ChipFixture m_fixture;
    // Height of one text line in the panel's font, measured by makePanel(). It depends on the
    // platform's font, so it is zero until a panel has been made and must not be replaced by a
    // constant.
    int m_lineHeight = 0;
    // Owns the host windows, and through Qt's parent link the panels inside them. The raw pointers
    // returned by makePanel() are valid only while their host is held here.
    std::vector<std::unique_ptr<QWidget>> m_hosts;
};

void TestMyPaletteWidget::initTestCase()
{
    QVERIFY(m_fixture.isValid());
    // Has to succeed before any panel is made. Zero is the success result, and a failure here
    // stops the whole run instead of producing a string of misleading failures.
    QCOMPARE(Global::InitializePrerequisites(QString(), m_fixture.dataFolder()), 0);
}

void TestMyPaletteWidget::init()
{
    // The store is replaced and the current collection reset for every test, since tests change
    // both: one switches to Beta, others leave cells, selection marks or the grid switch behind.
    m_fixture.freshStore();
    CurrentCollection::makeCurrent(ChipFixture::Alpha);
}

DB::ItemIndex TestMyPaletteWidget::itemOf(const Chip& chip)
{
    return DB::ItemIndex(ChipFixture::itemText(chip));
}

// Looks the button up by its object name. findChild() returns null for an unknown name and the
// callers use the result directly, so the names here must match those the panel sets.
ImageButton* TestMyPaletteWidget::button(MyPaletteWidget& panel, const char* name)
{
    return panel.findChild<ImageButton*>(QLatin1String(name));
}

// The panel at (0, 0) of a window painted in HostColour, shown: the layout follows
// the first resize event, which comes with the show.
MyPaletteWidget* TestMyPaletteWidget::makePanel()
{
    auto host = std::make_unique<QWidget>();
    QPalette colours = host->palette();
    colours.setColor(QPalette::Window, HostColour);
    // The palette colour alone paints nothing reliable behind a child. Together with the automatic
    // background fill it gives the window a known colour for the pixel checks.
    host->setPalette(colours);
    host->setAutoFillBackground(true);
    auto* panel = new MyPaletteWidget(host.get());
    // The height is built from the bar (30), the margins (24), the cells (130) and one text line.
    // The description field therefore starts at y 184 whatever the font, and the rows always come
    // out 32 high.
    m_lineHeight = QFontMetrics(panel->font()).height();
    panel->resize(PanelWidth, 30 + 24 + CellHeightTotal + m_lineHeight);
    host->resize(panel->size());
    host->show();
    // Moving the unique_ptr does not move the widget, so the panel pointer stays good after this
    // line.
    m_hosts.push_back(std::move(host));
    return panel;
}

// Sends the events straight to the panel in the order of a real drag. sendEvent() returns after
// the handler has run, so data is needed only for the length of this call.
void TestMyPaletteWidget::drag(MyPaletteWidget& panel, const QMimeData* data, const QPoint& at, bool drop)
{
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&panel, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&panel, &move);
    // The drop is sent even if the enter or move was refused. This makes the drop handler itself
    // prove that it ignores a missing chip or a point outside the cells.
    if (drop) {
        QDropEvent dropEvent(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&panel, &dropEvent);
    }
}

void TestMyPaletteWidget::restoreFromStoredPalette()
{
    // As another process leaves the store: every value is text. Keys put the row first.
    const QString storeFile = m_fixture.freshStore();
    // The store file is written by hand before anything has saved to it, so its folder may not
    // exist yet.
    QVERIFY(QDir().mkpath(QFileInfo(storeFile).path()));
    QFile file(storeFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QString missing = QStringLiteral("ItemIndex(%1,11,%2)")
                                .arg(ChipFixture::Alpha.toString())
                                .arg(ChipFixture::MissingChipId);
    // QSettings escapes the brackets and comma of a key: %28 is "(", %2C is "," and %29 is ")".
    // The first key thus reads "(0,5).Entry", row before column, and must come back as QPoint(5,
    // 0). Likewise "(1,4).Selected" marks QPoint(4, 1).
    file.write("[MyPalette]\n"
               "%280%2C5%29.Entry=\"" // row 0, column 5
        + ChipFixture::itemText(ChipFixture::Ember).toUtf8()
        + "\"\n"
          "%282%2C1%29.Entry=\"" // row 2, column 1: a chip of another collection
        + ChipFixture::itemText(ChipFixture::Slate).toUtf8()
        + "\"\n"
          "%283%2C0%29.Entry=\"" // row 3, column 0: a chip that is gone
        + missing.toUtf8()
        + "\"\n"
          "%281%2C4%29.Selected=true\n"
          "MyPaletteGridVisible=false\n");
    // Closing flushes the buffered text. Without it the reads below could find an empty or partial
    // file.
    file.close();

    // Checks the stored text on its own first, so a parsing failure can be told apart from a
    // failure in the panel.
    QCOMPARE(Settings::myPaletteEntry(QPoint(5, 0)).toString(), ChipFixture::itemText(ChipFixture::Ember));
    auto panel = makePanel();
    QCOMPARE(panel->myPaletteColorAtCoord(QPoint(5, 0)), ChipFixture::Ember.colour);
    QCOMPARE(panel->myPaletteNameAtCoord(QPoint(5, 0)), QStringLiteral("AL-1 - Ember"));
    QCOMPARE(panel->myPaletteColorCodeAtCoord(QPoint(5, 0)), QStringLiteral("AL-1"));
    // The same numbers as the Ember cell but swapped. It would be filled if row and column were
    // mixed up, and since there are only rows 0 to 3 it must simply read as transparent.
    QCOMPARE(panel->myPaletteColorAtCoord(QPoint(0, 5)), QColor(Qt::transparent)); // outside the grid
    QCOMPARE(panel->myPaletteColorAtCoord(QPoint(1, 2)), ChipFixture::Slate.colour);
    QCOMPARE(panel->myPaletteNameAtCoord(QPoint(1, 2)), ChipFixture::Slate.displayName);
    // A chip that can't be found behaves as an empty cell in all three accessors: transparent, no
    // name, no code.
    QCOMPARE(panel->myPaletteColorAtCoord(QPoint(0, 3)), QColor(Qt::transparent));
    QCOMPARE(panel->myPaletteNameAtCoord(QPoint(0, 3)), QString());
    QCOMPARE(panel->myPaletteColorCodeAtCoord(QPoint(0, 3)), QString());
    QVERIFY(!panel->myPaletteIsEmpty());
    QCOMPARE(panel->myPaletteSelectedCount(), quint16(1));
    QCOMPARE(panel->myPaletteSelectedItemCoordsAt(0), QPoint(4, 1));
    // Only index 0 exists, and an index past the end gives (-1, -1) rather than failing.
    QCOMPARE(panel->myPaletteSelectedItemCoordsAt(1), QPoint(-1, -1));
    QVERIFY(!button(*panel, "gridButton")->isChecked());
    QVERIFY(button(*panel, "zoomButton")->isEnabled());
    QVERIFY(button(*panel, "trashButton")->isEnabled());
    QVERIFY(!button(*panel, "eraserButton")->isEnabled()); // the selected cell is empty
    // The missing chip's key stays.
    QCOMPARE(Settings::myPaletteEntry(QPoint(0, 3)).rowId, ChipFixture::MissingChipId);
}

void TestMyPaletteWidget::layout()
{
    auto panel = makePanel();
    const int h = panel->height();
    // The buttons are 18 wide with gaps of 4, so each starts 22 after the one before: 451, 473,
    // 495, 517. The last ends at 517 + 18 = 535, which is 565 - 30.
    QCOMPARE(button(*panel, "zoomButton")->geometry(), QRect(451, 6, 18, 18));
    QCOMPARE(button(*panel, "eraserButton")->geometry(), QRect(473, 6, 18, 18));
    QCOMPARE(button(*panel, "trashButton")->geometry(), QRect(495, 6, 18, 18));
    QCOMPARE(button(*panel, "gridButton")->geometry(), QRect(517, 6, 18, 18)); // ends 30 before the edge
    // The width is 6 * 90 + 1 = 541, the cells plus their closing grid line, leaving 12 pixels
    // free on either side.
    QCOMPARE(panel->descriptionField()->geometry(), QRect(12, h - m_lineHeight, 541, m_lineHeight));
}

void TestMyPaletteWidget::pointToCoord_data()
{
    // The rows sit on both sides of each boundary. Column 0 covers x 12 to 101, so 101 is still
    // column 0 and 102 is column 1. The last cells end at x 551 and y 170, and the closing grid
    // lines at 552 and 171 belong to no cell.
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QPoint>("coord");
    QTest::newRow("first cell, top left") << QPoint(12, 43) << QPoint(0, 0);
    QTest::newRow("first cell, bottom right") << QPoint(101, 74) << QPoint(0, 0);
    QTest::newRow("second column") << QPoint(102, 43) << QPoint(1, 0);
    QTest::newRow("row 0, column 5") << QPoint(551, 50) << QPoint(5, 0);
    QTest::newRow("row 3, column 0") << QPoint(12, 170) << QPoint(0, 3);
    QTest::newRow("line right of the cells") << QPoint(552, 50) << QPoint(-1, -1);
    QTest::newRow("line below the cells") << QPoint(50, 171) << QPoint(-1, -1);
    QTest::newRow("left margin") << QPoint(11, 50) << QPoint(-1, -1);
    QTest::newRow("spare pixel above") << QPoint(50, 42) << QPoint(-1, -1);
    QTest::newRow("bar") << QPoint(50, 10) << QPoint(-1, -1);
}

void TestMyPaletteWidget::pointToCoord()
{
    QFETCH(QPoint, point);
    QFETCH(QPoint, coord);
    auto panel = makePanel();
    QCOMPARE(panel->pointToCoord(point), coord);
}

void TestMyPaletteWidget::selecting_data()
{
    QTest::addColumn<QList<QPoint>>("before");
    QTest::addColumn<Qt::MouseButton>("mouseButton");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPoint>("at");
    // The order of this list counts as well as its content: a cell added with Control goes to the
    // end, so (0, 1) follows (2, 3) although its row comes earlier.
    QTest::addColumn<QList<QPoint>>("after");
    // The signal follows the left press, not an actual change: a Shift press that leaves the
    // selection alone still emits once, while a right press emits nothing.
    QTest::addColumn<int>("emitted");
    const QList<QPoint> two { QPoint(1, 0), QPoint(2, 3) };
    QTest::newRow("plain press replaces") << two << Qt::LeftButton << Qt::KeyboardModifiers() << QPoint(5, 0)
                                          << QList<QPoint> { QPoint(5, 0) } << 1;
    QTest::newRow("plain press on the only selected cell")
        << QList<QPoint> { QPoint(3, 2) } << Qt::LeftButton << Qt::KeyboardModifiers() << QPoint(3, 2)
        << QList<QPoint> { QPoint(3, 2) } << 1;
    QTest::newRow("control adds") << two << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ControlModifier)
                                  << QPoint(0, 1)
                                  << QList<QPoint> { QPoint(1, 0), QPoint(2, 3), QPoint(0, 1) } << 1;
    QTest::newRow("control removes") << two << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ControlModifier)
                                     << QPoint(1, 0) << QList<QPoint> { QPoint(2, 3) } << 1;
    QTest::newRow("shift changes nothing")
        << two << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << QPoint(4, 1) << two << 1;
    QTest::newRow("control and shift change nothing")
        << two << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)
        << QPoint(4, 1) << two << 1;
    QTest::newRow("right button changes nothing")
        << two << Qt::RightButton << Qt::KeyboardModifiers() << QPoint(4, 1) << two << 0;
}

void TestMyPaletteWidget::selecting()
{
    QFETCH(QList<QPoint>, before);
    QFETCH(Qt::MouseButton, mouseButton);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPoint, at);
    QFETCH(QList<QPoint>, after);
    QFETCH(int, emitted);
    // The marks have to be stored before the panel is made, as that is when it picks up the
    // selection.
    for (const QPoint& coord : before)
        Settings::setMyPaletteEntryState(coord, true);
    store(QPoint(2, 3), ChipFixture::Moss);
    auto panel = makePanel();
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    // Created after the panel, so signals sent while it is being set up are not counted.
    QSignalSpy selectionChanged(panel, &MyPaletteWidget::myPaletteSelectionChanged);

    // Press and release together must give the expected count, so the release may not emit a
    // second time.
    QTest::mousePress(panel, mouseButton, modifiers, cellCentre(at));
    QTest::mouseRelease(panel, mouseButton, modifiers, cellCentre(at));

    QCOMPARE(selectionChanged.count(), emitted);
    QList<QPoint> selected;
    for (quint16 i = 0; i < panel->myPaletteSelectedCount(); ++i)
        selected << panel->myPaletteSelectedItemCoordsAt(i);
    QCOMPARE(selected, after);
    // All 24 cells are compared, which also catches a mark left in the store for a cell that is no
    // longer selected.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 6; ++column)
            QCOMPARE(Settings::myPaletteEntryState(QPoint(column, row)), after.contains(QPoint(column, row)));
    // The eraser works only where a selected cell holds a colour (Moss at (2, 3)).
    QCOMPARE(button(*panel, "eraserButton")->isEnabled(), after.contains(QPoint(2, 3)));
}

void TestMyPaletteWidget::dragSources_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("card roller") << 1 << true;
    QTest::newRow("colour schemes") << 2 << true;
    QTest::newRow("the palette itself") << 3 << false;
    QTest::newRow("trend page") << 4 << false;
    QTest::newRow("no source") << 0 << false;
}

void TestMyPaletteWidget::dragSources()
{
    QFETCH(int, source);
    QFETCH(bool, accepted);
    auto panel = makePanel();
    const auto data = chipPayload(source, ChipFixture::Ember);
    const QPoint at = cellCentre(QPoint(2, 1));
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    // Clears the accepted flag first, so an accepted event can only be the panel's doing.
    enter.ignore();
    QCoreApplication::sendEvent(panel, &enter);
    QCOMPARE(enter.isAccepted(), accepted);
    QDragMoveEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &move);
    QCOMPARE(move.isAccepted(), accepted);
    // A refusal also has to reset the proposed copy action to IgnoreAction, not just leave the
    // event unaccepted.
    QCOMPARE(move.dropAction(), accepted ? Qt::CopyAction : Qt::IgnoreAction);
    // Outside the cells a move is refused even from an accepted source.
    QDragMoveEvent outside(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &outside);
    QVERIFY(!outside.isAccepted());
}

void TestMyPaletteWidget::dropFillsTargets_data()
{
    QTest::addColumn<QList<QPoint>>("selected");
    QTest::addColumn<QPoint>("target");
    // A drop on a selected cell fills the whole selection, and a drop on any other cell fills that
    // cell alone. With (0, 0), (5, 0) and (3, 2) selected, dropping on (5, 0) fills all three,
    // while dropping on (1, 3) fills one.
    QTest::addColumn<QList<QPoint>>("filled");
    const QList<QPoint> selected { QPoint(0, 0), QPoint(5, 0), QPoint(3, 2) };
    QTest::newRow("onto a selected cell: every selected cell") << selected << QPoint(5, 0) << selected;
    QTest::newRow("onto the first selected cell: every selected cell")
        << selected << QPoint(0, 0) << selected;
    QTest::newRow("onto an unselected cell: that cell")
        << selected << QPoint(1, 3) << QList<QPoint> { QPoint(1, 3) };
    QTest::newRow("nothing selected") << QList<QPoint>() << QPoint(0, 2) << QList<QPoint> { QPoint(0, 2) };
}

void TestMyPaletteWidget::dropFillsTargets()
{
    QFETCH(QList<QPoint>, selected);
    QFETCH(QPoint, target);
    QFETCH(QList<QPoint>, filled);
    for (const QPoint& coord : selected)
        Settings::setMyPaletteEntryState(coord, true);
    store(QPoint(5, 0), ChipFixture::Moss); // a filled selected cell is overwritten too
    auto panel = makePanel();
    QSignalSpy changed(panel, &MyPaletteWidget::myPaletteChanged);

    const auto data = chipPayload(2, ChipFixture::Sky);
    drag(*panel, data.get(), cellCentre(target), true);

    // One signal for the whole drop, even when three cells were filled.
    QCOMPARE(changed.count(), 1);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 6; ++column) {
            const QPoint coord(column, row);
            const bool sky = filled.contains(coord);
            // Moss survives at (5, 0) only in the rows where that cell is not among the filled
            // ones. This shows that an unselected target leaves the selected cells untouched.
            const bool moss = !sky && coord == QPoint(5, 0);
            QCOMPARE(panel->myPaletteColorAtCoord(coord),
                sky        ? ChipFixture::Sky.colour
                    : moss ? ChipFixture::Moss.colour
                           : QColor(Qt::transparent));
            // An empty cell is stored with a row id of -1.
            QCOMPARE(Settings::myPaletteEntry(coord).rowId,
                sky        ? ChipFixture::Sky.id
                    : moss ? ChipFixture::Moss.id
                           : qint64(-1));
        }
    }
    QCOMPARE(Settings::myPaletteEntry(target).toString(), ChipFixture::itemText(ChipFixture::Sky));
    // Sky is shown by its code alone, unlike Ember, whose name follows the code as "AL-1 - Ember".
    QCOMPARE(panel->myPaletteNameAtCoord(target), QStringLiteral("AL-2"));
    QCOMPARE(panel->myPaletteSelectedCount(), quint16(selected.size()));
}

void TestMyPaletteWidget::dropOfMissingChipFillsNothing()
{
    auto panel = makePanel();
    QSignalSpy changed(panel, &MyPaletteWidget::myPaletteChanged);
    Chip missing = ChipFixture::Ember;
    missing.id = ChipFixture::MissingChipId;
    // Source 1 is one the panel accepts, so the drop gets as far as the chip lookup and must fail
    // there without a change signal.
    const auto data = chipPayload(1, missing);
    drag(*panel, data.get(), cellCentre(QPoint(1, 1)), true);
    QCOMPARE(changed.count(), 0);
    QVERIFY(panel->myPaletteIsEmpty());
    QVERIFY(!button(*panel, "zoomButton")->isEnabled());
}

void TestMyPaletteWidget::eraseKeepsSelection()
{
    store(QPoint(1, 1), ChipFixture::Ember);
    store(QPoint(2, 1), ChipFixture::Moss);
    Settings::setMyPaletteEntryState(QPoint(1, 1), true);
    // This selected cell is empty. It shows that erasing copes with a mixed selection and keeps
    // the mark on both cells.
    Settings::setMyPaletteEntryState(QPoint(4, 3), true);
    auto panel = makePanel();
    QSignalSpy changed(panel, &MyPaletteWidget::myPaletteChanged);
    ImageButton* eraser = button(*panel, "eraserButton");
    QVERIFY(eraser->isEnabled());
    eraser->click();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(panel->myPaletteColorAtCoord(QPoint(1, 1)), QColor(Qt::transparent));
    QCOMPARE(Settings::myPaletteEntry(QPoint(1, 1)).rowId, qint64(-1));
    // Filled but not selected, so the eraser must leave it alone.
    QCOMPARE(panel->myPaletteColorAtCoord(QPoint(2, 1)), ChipFixture::Moss.colour);
    QCOMPARE(panel->myPaletteSelectedCount(), quint16(2));
    QVERIFY(Settings::myPaletteEntryState(QPoint(1, 1)));
    // Both selected cells are now empty, so there is nothing left to erase and the button turns
    // itself off.
    QVERIFY(!eraser->isEnabled());

    // With nothing selected, erase changes nothing and still reports a change.
    QMetaObject::invokeMethod(panel, "selectedCollectionChanged", Q_ARG(QUuid, ChipFixture::Alpha));
    // These writes go past the panel, which keeps its old selection until the call below makes it
    // read the store again.
    Settings::setMyPaletteEntryState(QPoint(1, 1), false);
    Settings::setMyPaletteEntryState(QPoint(4, 3), false);
    panel->selectedCollectionChanged(ChipFixture::Alpha);
    QCOMPARE(panel->myPaletteSelectedCount(), quint16(0));
    // Calls the slot directly, because click() does nothing on a disabled button.
    QMetaObject::invokeMethod(panel, "eraseClicked");
    QCOMPARE(changed.count(), 2);
    QCOMPARE(panel->myPaletteColorAtCoord(QPoint(2, 1)), ChipFixture::Moss.colour);
}

void TestMyPaletteWidget::clearAsksFirst_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("yes") << QMessageBox::Yes;
    QTest::newRow("no") << QMessageBox::No;
}

void TestMyPaletteWidget::clearAsksFirst()
{
    QFETCH(QMessageBox::StandardButton, answer);
    store(QPoint(0, 0), ChipFixture::Ember);
    store(QPoint(5, 3), ChipFixture::Slate);
    Settings::setMyPaletteEntryState(QPoint(0, 0), true);
    auto panel = makePanel();
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    panel->descriptionField()->setText(QStringLiteral("Kitchen"));
    QSignalSpy changed(panel, &MyPaletteWidget::myPaletteChanged);
    QSignalSpy selectionChanged(panel, &MyPaletteWidget::myPaletteSelectionChanged);

    button(*panel, "trashButton")->click();
    // click() has already returned while the box is open, so the question does not block. It can
    // be found because it is a child of the panel, and the outcome arrives later through its
    // buttons.
    auto* box = panel->findChild<QMessageBox*>();
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QCOMPARE(box->windowTitle(), QStringLiteral("Please confirm"));
    QCOMPARE(box->text(), QStringLiteral("Clear the palette?"));
    QCOMPARE(box->windowModality(), Qt::WindowModal);
    QCOMPARE(box->defaultButton(), box->button(QMessageBox::Yes));
    QVERIFY(changed.isEmpty()); // nothing happens before the answer
    box->button(answer)->click();

    const bool cleared = answer == QMessageBox::Yes;
    QCOMPARE(changed.count(), cleared ? 1 : 0);
    // Clearing reports a selection change although the selected count stays at 1, as checked
    // below. Listeners can't take this signal to mean that the set of selected cells differs.
    QCOMPARE(selectionChanged.count(), cleared ? 1 : 0);
    QCOMPARE(panel->myPaletteIsEmpty(), cleared);
    QCOMPARE(Settings::myPaletteEntry(QPoint(5, 3)).isFilled(), !cleared);
    QCOMPARE(button(*panel, "zoomButton")->isEnabled(), !cleared);
    QCOMPARE(button(*panel, "trashButton")->isEnabled(), !cleared);
    // Clearing empties the cells only. The description and the selection survive either answer.
    QCOMPARE(panel->myPaletteNote(), QStringLiteral("Kitchen"));
    QCOMPARE(panel->myPaletteSelectedCount(), quint16(1));

    // The box is kept and asked again.
    if (!cleared) {
        button(*panel, "trashButton")->click();
        // The same box is shown again, not a second one created, so the box pointer from the first
        // round can still be used.
        QCOMPARE(panel->findChildren<QMessageBox*>().size(), 1);
        box->button(QMessageBox::Yes)->click();
        QVERIFY(panel->myPaletteIsEmpty());
    }
}

void TestMyPaletteWidget::gridSwitchIsStored()
{
    auto panel = makePanel();
    ImageButton* grid = button(*panel, "gridButton");
    QVERIFY(grid->isCheckable());
    QVERIFY(grid->isChecked());
    QVERIFY(grid->isEnabled());
    grid->click();
    QVERIFY(!Settings::myPaletteGridState());
    // A second panel built on the same store shows that the switch was saved, not merely
    // remembered by the first panel.
    auto second = makePanel();
    QVERIFY(!button(*second, "gridButton")->isChecked());
    grid->click();
    QVERIFY(Settings::myPaletteGridState());
}

void TestMyPaletteWidget::descriptionFieldLook()
{
    auto panel = makePanel();
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    QLineEdit* field = panel->descriptionField();
    QCoreApplication::processEvents(); // the queued focus-out
    // The field is empty and without focus here, the state in which the hint is shown in italics.
    // Gaining focus makes the font upright.
    QVERIFY(field->font().italic());
    QCOMPARE(field->placeholderText(), QStringLiteral("Describe the palette"));
    QCOMPARE(field->hasFrame(), false);

    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    QVERIFY(!field->font().italic());
    QTest::keyClicks(field, QStringLiteral("Hall"));
    QTest::keyClick(field, Qt::Key_Return);
    // Read while the field still has focus, so the text must be saved by then and not only when
    // the focus leaves.
    QCOMPARE(Settings::myPaletteDescription(), QStringLiteral("Hall"));
    QCOMPARE(panel->myPaletteNote(), QStringLiteral("Hall"));
    panel->setFocus();
    QTRY_VERIFY(!field->hasFocus());
    QVERIFY(!field->font().italic()); // typed text keeps the upright font
}

void TestMyPaletteWidget::painting()
{
    store(QPoint(5, 0), ChipFixture::Ember);
    Settings::setMyPaletteEntryState(QPoint(1, 1), true); // empty and selected
    Settings::setMyPaletteEntryState(QPoint(2, 2), true); // selected and the drop target
    auto panel = makePanel();
    const auto data = chipPayload(1, ChipFixture::Sky);
    drag(*panel, data.get(), cellCentre(QPoint(2, 2)), false);
    // Grabs the parent window instead of the panel, so that HostColour is in the picture wherever
    // the panel paints nothing.
    const QImage image = grabbed(*panel->parentWidget());

    QCOMPARE(image.pixelColor(0, 0), ChipFixture::BarColour); // bar, first tile
    QCOMPARE(image.pixelColor(PanelWidth - 1, 29), ChipFixture::BarColour); // bar, last tile
    QCOMPARE(image.pixelColor(12, 60), QColor(64, 64, 64)); // grid: left line of cell (0, 0)
    QCOMPARE(image.pixelColor(50, 43), QColor(64, 64, 64)); // grid: top line of cell (0, 0)
    QCOMPARE(image.pixelColor(50, 171), QColor(64, 64, 64)); // grid: the last line, below row 3
    QCOMPARE(image.pixelColor(552, 100), QColor(64, 64, 64)); // grid: the last line, right of column 5
    QCOMPARE(image.pixelColor(57, 59), HostColour); // empty cell: the window shows through
    QCOMPARE(image.pixelColor(cellCentre(QPoint(5, 0))), ChipFixture::Ember.colour); // filled cell
    // Selection frame of the empty cell (1, 1): white on its left edge and one pixel
    // beyond its right edge; the inside stays clear.
    QVERIFY(colourNear(image.pixelColor(102, 91), Qt::white, 40));
    QVERIFY(colourNear(image.pixelColor(192, 91), Qt::white, 40));
    QCOMPARE(image.pixelColor(cellCentre(QPoint(1, 1))), HostColour);
    // The drop target (2, 2), also selected, is framed blue over white.
    const QColor dropFrame = image.pixelColor(192, 123);
    QVERIFY2(dropFrame.blue() > 200 && dropFrame.red() < 100, qPrintable(dropFrame.name(QColor::HexArgb)));
}

void TestMyPaletteWidget::paintingWithoutGrid()
{
    store(QPoint(0, 0), ChipFixture::Moss);
    Settings::setMyPaletteGridState(false);
    auto panel = makePanel();
    const QImage image = grabbed(*panel->parentWidget());
    // With the grid on, x 12 would be the grey line. Without it the colour covers the full 90 x 32
    // block, from (12, 43) to (101, 74).
    QCOMPARE(image.pixelColor(12, 60), ChipFixture::Moss.colour); // filled cell: a bare block
    QCOMPARE(image.pixelColor(101, 74), ChipFixture::Moss.colour);
    QCOMPARE(image.pixelColor(102, 60), HostColour); // empty neighbour: no line, nothing
    QCOMPARE(image.pixelColor(50, 171), HostColour);
}

void TestMyPaletteWidget::collectionSwitchRenamesCells()
{
    store(QPoint(3, 1), ChipFixture::Slate);
    auto panel = makePanel();
    QCOMPARE(panel->myPaletteNameAtCoord(QPoint(3, 1)), QStringLiteral("BE-1 - Zero"));
    // The current collection is switched before the panel is told, so the panel builds its names
    // with Beta already in force. The colour belongs to the chip and must not change.
    CurrentCollection::makeCurrent(ChipFixture::Beta);
    panel->selectedCollectionChanged(ChipFixture::Beta);
    QCOMPARE(panel->myPaletteNameAtCoord(QPoint(3, 1)), QStringLiteral("BE-1 - Slate"));
    QCOMPARE(panel->myPaletteColorAtCoord(QPoint(3, 1)), ChipFixture::Slate.colour);
}

void TestMyPaletteWidget::tooSmallForCells()
{
    store(QPoint(0, 0), ChipFixture::Moss);
    auto owned = std::make_unique<MyPaletteWidget>(nullptr);
    MyPaletteWidget* panel = owned.get();
    // The margins of 12 on either side already need 24 pixels, more than the width of 20, so no
    // cell fits. Hit testing, painting and dropping must all cope with that.
    panel->resize(20, 40);
    panel->show();
    QCOMPARE(panel->pointToCoord(QPoint(12, 35)), QPoint(-1, -1));
    const QImage image = panel->grab().toImage(); // paints without cells
    QCOMPARE(image.size(), QSize(20, 40));
    const auto data = chipPayload(1, ChipFixture::Sky);
    QSignalSpy changed(panel, &MyPaletteWidget::myPaletteChanged);
    drag(*panel, data.get(), QPoint(12, 35), true);
    QCOMPARE(changed.count(), 0);
}

void TestMyPaletteWidget::hoverShowsChipTooltip()
{
    store(QPoint(5, 0), ChipFixture::Ember);
    auto panel = makePanel();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    QCOMPARE(panel->myPaletteTooltipAtCoord(QPoint(5, 0)), QStringLiteral("AL-1"));
    // Columns run from 0 to 5, so 6 is outside the grid and gives an empty text.
    QCOMPARE(panel->myPaletteTooltipAtCoord(QPoint(6, 0)), QString());
    QTest::mouseMove(panel, cellCentre(QPoint(5, 0)));
    // The tooltip appears and disappears through the event loop, with a delay when hiding, so both
    // checks poll instead of looking once.
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY(QToolTip::text().contains(QStringLiteral("AL-1")));
    QTest::mouseMove(panel, cellCentre(QPoint(4, 0))); // an empty cell
    QTRY_VERIFY(!QToolTip::isVisible());
}

void TestMyPaletteWidget::descriptionBackgroundOnlyInsideMainWidget()
{
    // Without the main widget around it, the field keeps its own background.
    auto panel = makePanel();
    QCOMPARE(panel->descriptionField()->palette().brush(QPalette::Base).style(), Qt::SolidPattern);

    MainWidget widget(Global::g_mainWidget, nullptr);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QLineEdit* field = widget.myPalette()->descriptionField();
    const QBrush base = field->palette().brush(QPalette::Base);
    QCOMPARE(base.style(), Qt::TexturePattern);
    // The texture is exactly as large as the field, so the brush covers it without repeating. The
    // background has to be made again if the field changes size.
    QCOMPARE(base.texture().size(), field->size());
    QCOMPARE(base.texture().toImage().pixelColor(0, 0), ChipFixture::BackgroundColour);
    QCOMPARE(field->palette().color(QPalette::Text), QColor(Qt::white));
    // The hint is the white text colour at about half opacity, 128 of 255.
    QCOMPARE(field->palette().color(QPalette::PlaceholderText), QColor(255, 255, 255, 128));
}

// Supplies main() with a QApplication, which the widgets need. The moc include after it is
// required because a class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestMyPaletteWidget)
#include "tst_mypalettewidget.moc"
