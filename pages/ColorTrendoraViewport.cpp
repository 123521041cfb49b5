/*
 * Turns the trend groups of a collection into rectangles, and serves painting, hit tests and drags
 * from those rectangles. Loading fills the groups, their order, their open states and the icons;
 * the layout then derives groupRects and chipRects from them and sets the widget's height. Loading
 * empties both rectangle tables, so a layout has to follow before anything can be painted or hit.
 * A press on a header icon flips the stored open state and lays out again, while a press on a chip
 * copies its colour and names into the drag fields, from which a later mouse move starts the drag.
 */
#include "pages/ColorTrendoraViewport.h"

#include "config/CollectionSettings.h"
#include "config/Settings.h"
#include "config/Theme.h"
#include "database/DBManager.h"
#include "inc/SharedTypes.h"
#include "pages/ColorTrendoraWidget.h"
#include "palette/core/DragDropHelper.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTextOption>

#include <algorithm>

namespace Quarel {

namespace {

constexpr QSize GroupImageRequestSize(16, 16);
// Between a group's header and its first row, between rows and between groups.
constexpr int RowGap = 10;
// Between a chip square and its first name line.
constexpr int NameGap = 5;
// Between a chip-with-names and the next chip of its row.
constexpr int ChipGap = 4;
// Between the header icon and the group's name.
constexpr int IconTextGap = 8;
const QColor TextColour(255, 255, 255, 255);
const QColor ChipOutlineColour(64, 64, 64, 255);
// QColor::lighter takes a percentage, so 150 raises the brightness by half, for example an HSV
// value of 100 to 150. An alpha of 32 out of 255 lets about an eighth of that colour show.
constexpr int ChipInnerLightness = 150;
constexpr int ChipInnerAlpha = 32;

// Layout and painting both measure names with this, so the space reserved for a name matches the
// text drawn there.
QSize textSize(const QFontMetrics& metrics, const QString& text)
{
    return metrics.size(Qt::TextSingleLine, text);
}

} // namespace

ColorTrendoraViewport::ColorTrendoraViewport(ColorTrendoraWidget* parent)
    : QWidget(parent)
{
    // Needed for move events without a pressed button, from which the cursor shape over icons and
    // chips is set.
    setAttribute(Qt::WA_MouseTracking);
    setObjectName(QStringLiteral("ColorTrendoraViewport"));
}

// Replaces all data of the previous collection but computes no rectangles: recalculateLayout must
// run afterwards. The open state of each group is asked from the settings, with the group's own
// defaultOpen passed along.
void ColorTrendoraViewport::prepareForCollection(const QUuid& collection)
{
    groups.clear();
    groupOrder.clear();
    groupOpenStates.clear();
    groupRects.clear();
    chipRects.clear();
    DBManager::GetColorTrendoraFor(collection, groups);
    for (auto it = groups.constBegin(); it != groups.constEnd(); ++it) {
        groupOrder.append(it.key());
        groupOpenStates.insert(
            it.key(), Settings::trendoraGroupOpen(collection, it.key(), it.value().defaultOpen));
    }
    // Equal orders are all listed, by group id, so the order is the same in every run.
    std::sort(groupOrder.begin(), groupOrder.end(), [this](qint64 left, qint64 right) {
        const int leftOrder = groups.value(left).order;
        const int rightOrder = groups.value(right).order;
        return leftOrder != rightOrder ? leftOrder < rightOrder : left < right;
    });
    // The images have to be loaded before the layout, since header height, name position and icon
    // hit square come from the size of the open image actually returned, not from the requested
    // size.
    openGroupImage
        = Theme::getImageByKey(QLatin1String(Theme::KeyOfColorTrendoraGroupOpenImage), GroupImageRequestSize);
    closedGroupImage = Theme::getImageByKey(
        QLatin1String(Theme::KeyOfColorTrendoraGroupClosedImage), GroupImageRequestSize);
}

// Stacks the groups from the top in display order at the present width. Closed groups keep an
// empty chip table, so their chips can be neither painted nor hit.
void ColorTrendoraViewport::recalculateLayout()
{
    // The resize() at the end can deliver a resize event at once; the flag keeps resizeEvent from
    // starting a second layout inside this one.
    layoutInProgress = true;
    groupRects.clear();
    for (auto& chips : chipRects)
        chips.clear();

    const QFontMetrics headerMetrics(Theme::normalFont(Theme::FontSizeNormal));
    const int w = width();
    const QSize chip = CollectionSettings::colorTrendoraChipSize(Settings::uuidOfLastUsedCollection());
    int y = 0;
    for (const qint64 groupId : qAsConst(groupOrder)) {
        const int headerHeight
            = qMax(openGroupImage.height(), textSize(headerMetrics, groups.value(groupId).name).height());
        QRect group(0, y, w, headerHeight);
        if (groupOpenStates.value(groupId))
            layoutGroupChips(groupId, group, w, chip);
        groupRects.insert(group, groupId);
        // QRect::bottom() is the last row inside the rectangle. A 16-pixel header at 0 ends at row
        // 15, the next group starts at 25, and nine rows stay blank between them.
        y = group.bottom() + RowGap;
    }
    // Takes back the gap after the last group, leaving its bottom plus one as height: a single
    // closed group of 16 pixels gives y = 25 and a height of 25 - 9 = 16.
    resize(w, y - (RowGap - 1));
    layoutInProgress = false;
}

// Chips flow left to right; a chip whose square and name lines would reach the last
// column starts a new row below the tallest chip-with-names of the current row.
void ColorTrendoraViewport::layoutGroupChips(qint64 groupId, QRect& group, int width, const QSize& chip)
{
    const QFontMetrics nameMetrics(Theme::italicFont(Theme::FontSizeNormal));
    QHash<QRect, qint64>& chips = chipRects[groupId];
    // With a header ending at row 15 the first row starts at 25. A chip 40 high ends at 64, its
    // first name starts at 69, and with names 17 high the second runs from 86 to 102.
    int rowTop = group.bottom() + RowGap;
    int rowHeight = chip.height();
    QRect square(QPoint(0, rowTop), chip);
    for (const DB::ColorTrendoraEntry& entry : groups.value(groupId).entries) {
        const QSize first = textSize(nameMetrics, entry.firstName);
        const QSize second = textSize(nameMetrics, entry.secondName);
        const QRect name1(QPoint(square.left(), square.bottom() + NameGap), first);
        const QRect name2(QPoint(square.left(), square.bottom() + NameGap + first.height()), second);
        QRect whole = square | name1 | name2;
        // With a width of 200 and chips 60 wide including names, squares start at 0, 64 and 128.
        // The fourth would start at 192 and reach column 251, so it moves to column 0 of a new
        // row.
        if (whole.right() >= width) {
            rowTop += rowHeight + RowGap;
            square.moveTo(0, rowTop);
            whole.moveTo(0, rowTop);
            rowHeight = chip.height();
        }
        chips.insert(square, entry.id);
        square.translate(whole.width() + ChipGap, 0);
        rowHeight = qMax(rowHeight, whole.height());
    }
    // The group's rectangle grows to cover its chips, because the hit tests look for the group
    // first and only then for a chip in it. An open group without entries still takes the height
    // of one chip.
    group.setBottom(rowTop + rowHeight);
}

void ColorTrendoraViewport::resizeEvent(QResizeEvent*)
{
    if (!layoutInProgress)
        recalculateLayout();
}

void ColorTrendoraViewport::paintEvent(QPaintEvent* event)
{
    // Groups and chips wholly above or below the exposed rows are skipped.
    const QRect exposed = event->rect();
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setBrush(Qt::NoBrush);
    const QFont headerFont = Theme::normalFont(Theme::FontSizeNormal);
    const QFont nameFont = Theme::italicFont(Theme::FontSizeNormal);
    const QFontMetrics nameMetrics(nameFont);
    // The hash gives no fixed order, which does not matter here because the group areas do not
    // overlap.
    for (auto it = groupRects.constBegin(); it != groupRects.constEnd(); ++it) {
        const QRect& area = it.key();
        if (area.bottom() < exposed.top() || area.top() > exposed.bottom())
            continue;
        const qint64 groupId = it.value();
        const DB::ColorTrendoraGroup& group = groups[groupId];
        const bool open = groupOpenStates.value(groupId);
        painter.drawImage(area.topLeft(), open ? openGroupImage : closedGroupImage);

        const QRect nameArea(QPoint(area.left() + openGroupImage.width() + IconTextGap, area.top()),
            QPoint(area.right(), area.top() + openGroupImage.height() - 1));
        painter.setFont(headerFont);
        painter.setPen(TextColour);
        // Drawing the same text twice blends its antialiased edges twice, which makes the letters
        // look denser.
        for (int pass = 0; pass < 2; ++pass)
            painter.drawText(nameArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, group.name);
        if (!open)
            continue;

        painter.setFont(nameFont);
        const QHash<QRect, qint64> chips = chipRects.value(groupId);
        for (auto chip = chips.constBegin(); chip != chips.constEnd(); ++chip) {
            const QRect& square = chip.key();
            // An estimate from the font height instead of measured names, with one spare row per
            // line. A square ending at 64 with a font height of 17 gives 64 + 5 + 36 = 105.
            const int namesBottom = square.bottom() + NameGap + 2 * (nameMetrics.height() + 1);
            if (namesBottom < exposed.top() || square.top() > exposed.bottom())
                continue;
            const DB::ColorTrendoraEntry& entry = group.entryById(chip.value());
            painter.fillRect(square, entry.color);
            painter.setPen(ChipOutlineColour);
            // A one-pixel outline reaches one pixel past the rectangle at the right and bottom.
            // For a square 60 wide at column 0 the fill covers 0 to 59, this outline lies on 0 and
            // 60, and the inner one on 1 and 59.
            painter.drawRect(square);
            QColor inner = entry.color.lighter(ChipInnerLightness);
            inner.setAlpha(ChipInnerAlpha);
            painter.setPen(inner);
            painter.drawRect(square.adjusted(1, 1, -1, -1));

            painter.setPen(TextColour);
            const QSize first = textSize(nameMetrics, entry.firstName);
            const QSize second = textSize(nameMetrics, entry.secondName);
            const QRectF name1(square.left(), square.bottom() + NameGap, first.width(), first.height());
            const QRectF name2(square.left(), square.bottom() + NameGap + 1 + first.height(), second.width(),
                first.height());
            for (int pass = 0; pass < 2; ++pass) {
                painter.drawText(name1, entry.firstName, QTextOption());
                painter.drawText(name2, entry.secondName, QTextOption());
            }
        }
    }
}

QRect ColorTrendoraViewport::iconSquare(const QRect& group) const
{
    // The open image's height sets the side for closed groups too, so the hit square does not
    // change when a group is toggled.
    const int side = openGroupImage.height();
    return QRect(group.left(), group.top(), side, side);
}

// True over a header icon or a chip square, the two places where a press has an effect. Name lines
// and gaps do not count.
bool ColorTrendoraViewport::overHandle(const QPoint& position) const
{
    for (auto it = groupRects.constBegin(); it != groupRects.constEnd(); ++it) {
        if (!it.key().contains(position))
            continue;
        if (iconSquare(it.key()).contains(position))
            return true;
        const QHash<QRect, qint64> chips = chipRects.value(it.value());
        return std::any_of(chips.keyBegin(), chips.keyEnd(),
            [&position](const QRect& square) { return square.contains(position); });
    }
    return false;
}

void ColorTrendoraViewport::mousePressEvent(QMouseEvent* event)
{
    if (event->buttons() != Qt::LeftButton)
        return;
    // A drag that ran to its end saw no release here: only this press may arm the next one.
    disarmDrag();
    pressGlobalPos = event->globalPosition().toPoint();
    const QPoint position = event->position().toPoint();
    for (auto it = groupRects.constBegin(); it != groupRects.constEnd(); ++it) {
        if (!it.key().contains(position))
            continue;
        const qint64 groupId = it.value();
        if (iconSquare(it.key()).contains(position)) {
            const bool open = !groupOpenStates.value(groupId);
            groupOpenStates.insert(groupId, open);
            Settings::setTrendoraGroupOpen(Settings::uuidOfLastUsedCollection(), groupId, open);
            // This empties and refills groupRects, over which the loop is running, so the iterator
            // must not be used again; the return below ends the loop in time.
            recalculateLayout();
            // The other groups may have moved even where the widget's own size stayed the same.
            update();
        } else {
            armDrag(groupId, position);
        }
        return;
    }
}

// Copies the chip's data, so a later drag does not depend on the rectangles. A press on a name or
// between chips leaves the state unarmed, as disarmDrag has just run.
void ColorTrendoraViewport::armDrag(qint64 groupId, const QPoint& position)
{
    const QHash<QRect, qint64> chips = chipRects.value(groupId);
    for (auto it = chips.constBegin(); it != chips.constEnd(); ++it) {
        if (!it.key().contains(position))
            continue;
        const DB::ColorTrendoraGroup& group = groups[groupId];
        const DB::ColorTrendoraEntry& entry = group.entryById(it.value());
        dragColor = entry.color;
        dragName1 = entry.firstName;
        dragName2 = entry.secondName;
        dragText = group.name;
        if (!dragName1.isEmpty())
            dragText += QLatin1Char('\n') + dragName1;
        if (!dragName2.isEmpty())
            dragText += QLatin1Char('\n') + dragName2;
        return;
    }
}

// The transparent colour is the mark for "nothing armed"; dragPayload and mouseMoveEvent both test
// for it.
void ColorTrendoraViewport::disarmDrag()
{
    dragColor = Qt::transparent;
    dragText.clear();
    dragName1.clear();
    dragName2.clear();
    pressGlobalPos = QPoint(0, 0);
}

void ColorTrendoraViewport::mouseReleaseEvent(QMouseEvent*)
{
    disarmDrag();
}

QString ColorTrendoraViewport::dragPayload() const
{
    if (dragColor == QColor(Qt::transparent))
        return QString();
    return DragDropHelper::buildColorData(DragSourceColorTrendora, dragColor, dragName1, dragName2);
}

void ColorTrendoraViewport::mouseMoveEvent(QMouseEvent* event)
{
    // Starts only from an armed chip and past the start distance; otherwise the move just updates
    // the cursor.
    if (event->buttons() == Qt::LeftButton && dragColor != QColor(Qt::transparent)
        && (event->globalPosition().toPoint() - pressGlobalPos).manhattanLength()
            > QApplication::startDragDistance()) {
        DragDropHelper::initiateColorDragOperation(this, DragSourceColorTrendora, dragColor, dragText,
            dragName1, dragName2, Qt::CopyAction, Qt::CopyAction);
        return;
    }
    setCursor(overHandle(event->position().toPoint()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

} // namespace Quarel
