// Mouse handling of the colour-schemes page: scheme picks, tooltips and chip drags.
#include "pages/ColorSchemerWidget.h"

#include "config/Localizer.h"
#include "config/LocalizerKeys.h"
#include "config/Settings.h"
#include "database/DBManager.h"
#include "pages/SchemePainting.h"
#include "palette/core/DragDropHelper.h"

#include <QApplication>
#include <QMouseEvent>
#include <QToolTip>

namespace Quarel {

namespace {

// SchemeNone and SchemeNeutral have no text of their own and yield nullptr. showHoverToolTip
// replaces SchemeNeutral by the stored sub kind before asking, and checks for nullptr before any
// text lookup.
const char* toolTipKeyOf(SchemeKind kind)
{
    switch (kind) {
    case SchemeHarmonic:
        return LocalizerKeys::KeyOfTiptextHarmonizerPaletteSchemeHarmonic;
    case SchemeContrast:
        return LocalizerKeys::KeyOfTiptextHarmonizerPaletteSchemeContrast;
    case SchemeWideContrast:
        return LocalizerKeys::KeyOfTiptextHarmonizerPaletteSchemeWideContrast;
    case SchemeDynamic:
        return LocalizerKeys::KeyOfTiptextHarmonizerPaletteSchemeDynamic;
    case SchemeDramatic:
        return LocalizerKeys::KeyOfTiptextHarmonizerPaletteSchemeDramatic;
    case SchemeTonalNeutral:
        return LocalizerKeys::KeyOfTiptextHarmonizerPaletteSchemeTonalNeutral;
    case SchemeComplementaryNeutral:
        return LocalizerKeys::KeyOfTiptextHarmonizerPaletteSchemeComplementaryNeutral;
    case SchemeNone:
    case SchemeNeutral:
        break;
    }
    return nullptr;
}

} // namespace

// Over a kind: inside its icon's hit ellipse or its label (for the neutral pair, label 6).
bool ColorSchemerWidget::isOver(SchemeKind kind, const QPoint& position) const
{
    return m_iconHitPaths.value(kind).contains(QPointF(position))
        || m_labelRects.value(kind).contains(position);
}

// The first kind in m_schemesOrder under the pointer takes the press. The choice goes out as a
// signal only; nothing is stored here. A press beside the kinds is remembered as the possible
// start of a chip drag.
void ColorSchemerWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->buttons() != Qt::LeftButton)
        return;
    const QPoint position = event->position().toPoint();
    for (const SchemeKind kind : qAsConst(m_schemesOrder)) {
        if (!isOver(kind, position))
            continue;
        const QUuid current = Settings::uuidOfLastUsedCollection();
        const SchemeKind stored = Settings::schemeKind(current);
        // A press on the kind already stored does nothing, except on SchemeNeutral while
        // m_hasComplementaryNeutral is set: there it switches the sub kind. With
        // SchemeTonalNeutral stored it asks for SchemeComplementaryNeutral, with any other stored
        // value for SchemeTonalNeutral.
        if (stored != kind) {
            emit schemeKindChangedInteractively(kind);
        } else if (kind == SchemeNeutral && m_hasComplementaryNeutral) {
            const bool tonalStored = Settings::schemeNeutralSubKind(current) == SchemeTonalNeutral;
            emit schemeNeutralSubKindChangedInteractively(
                tonalStored ? SchemeComplementaryNeutral : SchemeTonalNeutral);
        }
        return;
    }
    // Kept in global coordinates because mouseMoveEvent measures the distance against the global
    // position.
    m_dragStartPosition = event->globalPosition().toPoint();
}

void ColorSchemerWidget::mouseReleaseEvent(QMouseEvent*)
{
    m_dragStartPosition = QPoint(0, 0);
}

void ColorSchemerWidget::mouseMoveEvent(QMouseEvent* event)
{
    // Must come before the tooltip step, which sets the pointing hand again when a kind lies under
    // the pointer.
    setCursor(Qt::ArrowCursor);
    const QPoint position = event->position().toPoint();
    // Tips appear only while no button is down. A drag needs the left button alone and a Manhattan
    // distance above the limit: with a limit of 10, a move by 6 and 5 pixels counts as 11 and
    // starts it.
    if (event->buttons() == Qt::NoButton)
        showHoverToolTip(position);
    else if (event->buttons() == Qt::LeftButton
        && (event->globalPosition().toPoint() - m_dragStartPosition).manhattanLength()
            > QApplication::startDragDistance())
        startChipDrag(position);
}

// The loop over the kinds goes on after a hit, so a later kind under the pointer replaces the tip
// of an earlier one, and a chip found afterwards replaces both.
void ColorSchemerWidget::showHoverToolTip(const QPoint& position)
{
    const QUuid current = Settings::uuidOfLastUsedCollection();
    QString tip;
    QPoint tipPosition(0, 0);
    for (const SchemeKind kind : qAsConst(m_schemesOrder)) {
        if (!isOver(kind, position))
            continue;
        setCursor(Qt::PointingHandCursor);
        tipPosition = mapToGlobal(m_iconRects.value(kind).bottomRight());
        const char* key
            = toolTipKeyOf(kind == SchemeNeutral ? Settings::schemeNeutralSubKind(current) : kind);
        if (!key) {
            tip.clear();
            continue;
        }
        // The wording of the current collection goes first; m_collectionId supplies the text only
        // when that one is empty.
        tip = Localizer::getTextByKey(current, key);
        if (tip.isEmpty())
            tip = Localizer::getTextByKey(m_collectionId, key);
        tip = schemeToolTipHtml(tip);
    }
    if (m_chipArea.contains(position)) {
        for (auto chip = m_chips.constBegin(); chip != m_chips.constEnd(); ++chip) {
            if (chip.key().contains(position)) {
                tip = chip.value().get<2>();
                tipPosition = mapToGlobal(chip.key().topRight());
                break;
            }
        }
    }
    // An empty text makes QToolTip hide a tip that is still showing, so leaving the kinds and
    // chips removes it.
    QToolTip::showText(tipPosition, tip, nullptr);
}

// The drag names the collection the chip was laid out from: after a failed nearest-colour
// resolution that is the current collection, not the schemes collection.
void ColorSchemerWidget::startChipDrag(const QPoint& position)
{
    if (!m_chipArea.contains(position))
        return;
    // The chip under the pointer at the moment the start distance is passed is the one dragged.
    for (auto chip = m_chips.constBegin(); chip != m_chips.constEnd(); ++chip) {
        if (!chip.key().contains(position))
            continue;
        const DB::ItemIndex& address = chip.value().get<0>();
        DB::ColorEntry entry;
        // The full entry is read from the database by the chip's address; without Success no drag
        // starts.
        if (DBManager::GetColorEntryById(address.collection, address.rowId, entry) == DBManager::Success)
            DragDropHelper::initiateColorChipDragOperation(
                this, DragSourceColorSchemer, address.collection, entry, Qt::CopyAction, Qt::CopyAction);
        return;
    }
}

} // namespace Quarel
