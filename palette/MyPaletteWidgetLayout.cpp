// Layout and painting of the personal palette, and the description field's look.
#include "palette/MyPaletteWidget.h"

#include "config/Theme.h"
#include "extension/Global.h"
#include "picker/MainWidget.h"
#include "widgets/ImageButton.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>

namespace Quarel {

namespace {

constexpr int CellsMargin = 12; // left and right of the cells, and above and below them
constexpr int ButtonGap = 4;
const QColor GridLineColor(64, 64, 64, 255);
const QColor SelectionFrameColor(255, 255, 255, 224);
const QColor DropTargetFrameColor(0, 151, 251, 192);
constexpr int FrameWidth = 2;
const QColor PlaceholderColor(255, 255, 255, 128);

} // namespace

// Places everything from the current size, the bar image's height and the font's line height. The
// buttons are chained from right to left, each placed from the x of the one before, so the order
// of the moves matters. With w = 300, a bar 24 high and buttons 20 wide, the grid button lands at
// 256, then trash at 232, eraser at 208 and zoom at 184.
void MyPaletteWidget::resizeEvent(QResizeEvent*)
{
    const int w = width();
    const int h = height();
    const int barH = barBackgroundImage.height();
    const int fmH = QFontMetrics(font()).height();

    barRect = QRect(0, 0, w, barH);

    const int buttonTop = (barH - gridButton->height()) / 2;
    gridButton->move(w - barH - gridButton->width(), buttonTop);
    trashButton->move(gridButton->x() - ButtonGap - trashButton->width(), buttonTop);
    eraserButton->move(trashButton->x() - ButtonGap - eraserButton->width(), buttonTop);
    zoomButton->move(eraserButton->x() - ButtonGap - zoomButton->width(), buttonTop);

    layoutDescriptionField(w, h, fmH);
    layoutCells(w, h, barH, fmH);
}

void MyPaletteWidget::layoutDescriptionField(int w, int h, int lineHeight)
{
    // One text line high and flush with the bottom edge; layoutCells subtracts the same line
    // height so the cells stay clear of it.
    descriptionEdit->setGeometry(QRect(CellsMargin, h - lineHeight, w - 2 * CellsMargin, lineHeight));

    // The field shows the window background under it: the piece of the main
    // widget's background it covers, when it sits inside the main widget.
    MainWidget* mainWidget = Global::g_mainWidget;
    // mapTo needs its target to be an ancestor of the field, so this test must come before the
    // mapping below.
    if (!mainWidget || !mainWidget->isAncestorOf(descriptionEdit))
        return;
    const QRect covered(descriptionEdit->mapTo(mainWidget, descriptionEdit->rect().topLeft()),
        descriptionEdit->mapTo(mainWidget, descriptionEdit->rect().bottomRight()));
    // An empty piece leaves the field's previous palette in place instead of giving it a blank
    // brush.
    const QPixmap piece = QPixmap::fromImage(mainWidget->backgroundPiece(covered));
    if (piece.isNull())
        return;
    QPalette colours = descriptionEdit->palette();
    colours.setBrush(QPalette::Base, QBrush(piece));
    colours.setBrush(QPalette::Text, QBrush(Qt::white, Qt::SolidPattern));
    // Qt 6 draws the placeholder in its own role; half-transparent text as before.
    colours.setColor(QPalette::PlaceholderText, PlaceholderColor);
    descriptionEdit->setPalette(colours);
}

// Cells get whole-pixel sizes and the remainder is split around them. For w = 320, 296 pixels
// remain inside the margins, so cells are 49 wide, use 294, and start at 13 instead of 12. For h =
// 202 with a bar of 24 and a line of 16, 138 remain, so cells are 34 high and start at 37.
void MyPaletteWidget::layoutCells(int w, int h, int barH, int lineHeight)
{
    const int cellW = (w - 2 * CellsMargin) / ColumnCount;
    const int left0 = CellsMargin + ((w - 2 * CellsMargin) - ColumnCount * cellW) / 2;
    const int availH = h - barH - lineHeight - 2 * CellsMargin;
    const int cellH = availH / RowCount;
    const int top0 = barH + CellsMargin + (availH % RowCount) / 2;
    // Too small for cells: nothing is drawn and nothing is hit.
    const bool hasArea = cellW > 0 && cellH > 0;
    for (int row = 0; row < RowCount; ++row)
        for (int column = 0; column < ColumnCount; ++column)
            cells[row][column].setRect(
                hasArea ? QRect(left0 + column * cellW, top0 + row * cellH, cellW, cellH) : QRect());
    // The extra pixel takes in the closing grid line, since drawRect outlines reach one pixel past
    // a rectangle's width and height.
    cellsArea = hasArea ? QRect(left0, top0, ColumnCount * cellW + 1, RowCount * cellH + 1) : QRect();
}

// One pixel larger than the cell so the two-pixel frame covers the grid line on each side. A cell
// at left 13 with width 49 has lines in pixel columns 13 and 62; the frame is centred on 13 and
// 63, covering 12 to 13 and 62 to 63.
QRect MyPaletteWidget::frameRect(const QPoint& coord) const
{
    const QRect cell = cellAt(coord).rect();
    return QRect(cell.left(), cell.top(), cell.width() + 1, cell.height() + 1);
}

void MyPaletteWidget::paintBar(QPainter& painter) const
{
    const int step = barBackgroundImage.width();
    // A null image has width 0, and the loop below would then never advance.
    if (step <= 0)
        return;
    for (int x = 0; x < width(); x += step)
        painter.drawImage(x, 0, barBackgroundImage);
}

void MyPaletteWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRect area = event->region().isEmpty() ? rect() : event->rect();
    // Empty rectangles are rejected first, which skips every cell when the widget is too small for
    // them.
    const auto visible = [&area](const QRect& r) { return !r.isEmpty() && area.intersects(r); };

    if (area.intersects(barRect))
        paintBar(painter);

    const QPen gridPen(GridLineColor, 0);
    for (int row = 0; row < RowCount; ++row) {
        for (int column = 0; column < ColumnCount; ++column) {
            const ColorEntry& cell = cells[row][column];
            if (!visible(cell.rect()))
                continue;
            if (cell.isFilled())
                painter.fillRect(cell.rect(), cell.color());
            if (gridButton->isChecked()) {
                painter.setPen(gridPen);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(cell.rect());
            }
        }
    }

    // Frames are drawn in a second pass because they extend beyond their cell; drawn along with
    // the cells, they would be partly covered by the fill of the next one.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    if (!selection.isEmpty()) {
        painter.setPen(QPen(SelectionFrameColor, FrameWidth));
        // Walking the grid rather than the list draws a cell once even if it is listed twice, so
        // the translucent frame does not get denser, and it never passes cellAt a point outside
        // the array.
        for (int row = 0; row < RowCount; ++row) {
            for (int column = 0; column < ColumnCount; ++column) {
                const QPoint coord(column, row);
                if (selection.contains(coord) && visible(cellAt(coord).rect()))
                    painter.drawRect(frameRect(coord));
            }
        }
    }
    // The bounds test must stay first, because cellAt indexes the array unchecked.
    if (gridBounds.contains(dropTarget) && visible(cellAt(dropTarget).rect())) {
        painter.setPen(QPen(QBrush(DropTargetFrameColor), FrameWidth, Qt::SolidLine));
        painter.drawRect(frameRect(dropTarget));
    }
}

// Switches the field to the normal font on focus, and back to italic only when it is left empty,
// so entered text stays upright. The event is only observed: the base implementation returns
// false, so the field still handles its own focus change.
bool MyPaletteWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == descriptionEdit) {
        if (event->type() == QEvent::FocusIn)
            descriptionEdit->setFont(Theme::normalFont(Theme::FontSizeLarge));
        else if (event->type() == QEvent::FocusOut && descriptionEdit->text().isEmpty())
            descriptionEdit->setFont(Theme::italicFont(Theme::FontSizeLarge));
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Quarel
