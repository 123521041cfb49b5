// The card roller's input: chip clicks and hover, the wheel, chip drags and drops.
#include "picker/CardRollerWidget.h"

#include "colour/ColorManager.h"
#include "config/CollectionSettings.h"
#include "config/Settings.h"
#include "database/DBManager.h"
#include "extension/Global.h"
#include "palette/core/DragDropHelper.h"
#include "picker/MainWidget.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolTip>
#include <QWheelEvent>

namespace Quarel {

namespace {

constexpr bool WithoutChips = true;
constexpr double DefaultDropThreshold = 0.05;

// Drops come from the schemes pages, the palette and the trend page; never from the roller itself.
bool acceptedDropSource(const QMimeData* data)
{
    if (!DragDropHelper::validDragSource(data))
        return false;
    const int source = DragDropHelper::extractDragSource(data);
    return source == DragSourceColorSchemer || source == DragSourceMyPalette
        || source == DragSourceColorTrendora;
}

// Made-to-order chips are covered by the mark, and cannot be clicked, where a card-type-2
// collection hides them.
bool marksMto(const QUuid& collection)
{
    return CollectionSettings::cardType(collection) == CardTypePellund && !Settings::showMto(collection);
}

bool chipByCode(const QString& code, DB::ColorEntry& chip)
{
    // An empty name names no chip (it would match every chip with an empty code).
    return !code.isEmpty() && DBManager::GetColorEntryByColorCode(code, chip) == DBManager::Success;
}

// The nearest chip of the current collection, when it lies below the collection's first interval.
bool nearestChip(const QColor& colour, const QUuid& current, DB::ColorEntry& chip)
{
    if (!Global::g_mainWidget)
        return false;
    const ColorLAB lab = ColorManager::fromRgb(colour);
    ColorMatchResult nearest;
    ColorManager::MatchColor(lab, Global::g_mainWidget->colorMatchTable(), nearest, 1);
    if (nearest.isEmpty()
        || DBManager::GetColorEntryById(current, nearest.first().second, chip) != DBManager::Success)
        return false;
    const QVector<double> intervals = CollectionSettings::cie200DeltaIntervals(current);
    const double threshold
        = !intervals.isEmpty() && intervals.first() > 0 ? intervals.first() : DefaultDropThreshold;
    const ColorLAB chipLab = ColorManager::fromRgb(QColor(chip.red, chip.green, chip.blue, 255));
    return ColorManager::DeltaEpsilonByCIE2000(lab, chipLab) < threshold;
}

// A chip that a dropped colour names by code or matches exactly (any enabled collection), or the
// nearest chip of the current collection.
bool chipForColour(const QMimeData* data, const QColor& colour, const QUuid& current, DB::ColorEntry& chip)
{
    QString name1;
    QString name2;
    DragDropHelper::extractColorNames(data, name1, name2);
    return chipByCode(name1, chip) || chipByCode(name2, chip)
        || DBManager::GetColorEntryByColor(colour, chip) == DBManager::Success
        || nearestChip(colour, current, chip);
}

} // namespace

// The first card under the point, in paint order, and the first of its painted chips under it.
// A card with more chips than pixel rows leaves empty and inverted chip rectangles: they were
// not painted and are hit by nothing (QRect::contains would count points of an inverted one).
bool CardRollerWidget::chipAt(const QPoint& point, ColorPagePos& position, int& index) const
{
    for (const ColorPagePos candidate : m_colorPageOrder) {
        if (!m_colorPageRects.at(candidate).contains(point))
            continue;
        const QVector<QRect>& rects = m_chipRects.at(candidate);
        for (int i = 0; i < rects.size(); ++i) {
            if (!rects.at(i).isEmpty() && rects.at(i).contains(point)) {
                position = candidate;
                index = i;
                return paintedChip(candidate, i) != nullptr;
            }
        }
        return false;
    }
    return false;
}

void CardRollerWidget::mousePressEvent(QMouseEvent* event)
{
    QToolTip::hideText();
    if (event->buttons() != Qt::LeftButton)
        return;
    m_dragStartPosition = event->globalPosition().toPoint();
    const QUuid collection = Settings::uuidOfLastUsedCollection();
    ColorPagePos position = ColorPagePosCurrent;
    int index = 0;
    if (!chipAt(event->position().toPoint(), position, index))
        return;
    // A copy: the roll below may have the cards reloaded.
    const DB::ColorEntry chip = *paintedChip(position, index);
    if (position == ColorPagePosPrevious)
        emit roll(DirectionBackward);
    else if (position == ColorPagePosNext)
        emit roll(DirectionForward);
    // The chip's own row index: on a card whose rows have gaps it differs from the chip's position.
    if (chip.rowIndex != Settings::rowIndex(collection) && !(marksMto(collection) && chip.isMto))
        emit rowChangedInteractively(chip.rowIndex);
}

void CardRollerWidget::mouseReleaseEvent(QMouseEvent*)
{
    m_dragStartPosition = QPoint(0, 0);
}

void CardRollerWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::NoButton)
        hoverAt(event->position().toPoint());
    else if (event->buttons() == Qt::LeftButton)
        dragFrom(event->position().toPoint(), event->globalPosition().toPoint());
}

void CardRollerWidget::hoverAt(const QPoint& point)
{
    const QUuid collection = Settings::uuidOfLastUsedCollection();
    ColorPagePos position = ColorPagePosCurrent;
    int index = 0;
    if (!chipAt(point, position, index)) {
        if (QToolTip::isVisible())
            QToolTip::hideText();
        return;
    }
    const DB::ColorEntry& chip = *paintedChip(position, index);
    if (marksMto(collection) && chip.isMto) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(mapToGlobal(m_chipRects.at(position).at(index).topRight()),
        DBManager::BuildToolTipForColorEntry(collection, chip.id, true));
}

void CardRollerWidget::dragFrom(const QPoint& point, const QPoint& globalPoint)
{
    if ((globalPoint - m_dragStartPosition).manhattanLength() <= QApplication::startDragDistance())
        return;
    ColorPagePos position = ColorPagePosCurrent;
    int index = 0;
    // Only chips of the middle card are dragged, made-to-order ones under the mark too.
    if (!m_colorPageRects.at(ColorPagePosCurrent).contains(point) || !chipAt(point, position, index)
        || position != ColorPagePosCurrent)
        return;
    // A copy: paints during the drag loop reload the cards.
    const DB::ColorEntry chip = *paintedChip(position, index);
    DragDropHelper::initiateColorChipDragOperation(this, DragSourceCardRoller,
        Settings::uuidOfLastUsedCollection(), chip, Qt::CopyAction, Qt::CopyAction);
}

void CardRollerWidget::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    // Touchpad phase begin and end come with no delta at all.
    if (delta.isNull())
        return;
    const int steps = delta.y() != 0 ? delta.y() : delta.x();
    emit roll(steps < 0 ? DirectionForward : DirectionBackward);
}

void CardRollerWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (acceptedDropSource(event->mimeData()))
        event->acceptProposedAction();
}

void CardRollerWidget::dragMoveEvent(QDragMoveEvent* event)
{
    event->setDropAction(Qt::IgnoreAction);
    event->ignore();
    if (acceptedDropSource(event->mimeData()) && m_dropArea.contains(event->position().toPoint())) {
        event->setDropAction(event->proposedAction());
        event->accept();
    }
}

void CardRollerWidget::dragLeaveEvent(QDragLeaveEvent*) { }

void CardRollerWidget::dropEvent(QDropEvent* event)
{
    const QMimeData* payload = event->mimeData();
    if (!DragDropHelper::validDragSource(payload))
        return;
    event->acceptProposedAction();
    const QUuid current = Settings::uuidOfLastUsedCollection();
    QUuid collection;
    DB::ColorEntry chip;
    DB::ColorPage card;
    if (DragDropHelper::extractColorEntry(payload, collection, chip) == DBManager::Success
        && DBManager::GetColorPageById(collection, chip.pageId, WithoutChips, card) == DBManager::Success) {
        moveToDroppedChip(collection, card, chip);
        return;
    }
    // A chip payload whose chip is gone carries no colour; it is not a drop of black.
    QColor colour;
    if (!DragDropHelper::carriesColor(payload) || DragDropHelper::extractColor(payload, colour) != 0
        || !chipForColour(payload, colour, current, chip))
        return;
    collection = DBManager::GetCollectionUuidById(chip.collectionId);
    if (DBManager::GetColorPageById(collection, chip.pageId, WithoutChips, card) == DBManager::Success)
        moveToDroppedChip(collection, card, chip);
}

void CardRollerWidget::moveToDroppedChip(
    const QUuid& collection, const DB::ColorPage& card, const DB::ColorEntry& chip)
{
    if (collection != Settings::uuidOfLastUsedCollection()) {
        emit collectionSelectedInteractively(collection);
        // The main widget has switched the collection, or refused to.
        if (collection != Settings::uuidOfLastUsedCollection())
            return;
    }
    if (card.pageIndex != Settings::pageIndex(collection))
        emit pageChangedInteractively(card.pageIndex);
    if (chip.rowIndex != Settings::rowIndex(collection))
        emit rowChangedInteractively(chip.rowIndex);
}

} // namespace Quarel
