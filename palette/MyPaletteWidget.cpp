// The personal palette's cells, selection, buttons, drags and persistence.
#include "palette/MyPaletteWidget.h"

#include "config/Localizer.h"
#include "config/LocalizerKeys.h"
#include "config/Settings.h"
#include "config/Theme.h"
#include "database/DBManager.h"
#include "extension/Global.h"
#include "palette/core/DragDropHelper.h"
#include "picker/MainWidget.h"
#include "widgets/ImageButton.h"
#include "widgets/TaskButton.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QToolTip>

namespace Quarel {

namespace {

constexpr QSize BarImagePlaceholderSize(30, 30);
constexpr QSize ButtonImagePlaceholderSize(16, 16);
constexpr QSize QuestionIconPlaceholderSize(128, 128);
constexpr QSize QuestionIconSize(48, 48);
constexpr int ButtonImagePadding = 2;
constexpr int DropTargetRepaintMargin = 3;
// Stands for no cell, both as a result of pointToCoord and in dropTarget. It lies outside
// gridBounds, so the contains() tests reject it as well.
const QPoint NoCell(-1, -1);

} // namespace

// Keeps colour and text beside the key, so that the colour and name queries by coordinate need no
// database lookup.
void MyPaletteWidget::ColorEntry::fill(const DB::ItemIndex& item, const DB::ColorEntry& chip)
{
    m_itemIndex = item;
    m_color = QColor(chip.red, chip.green, chip.blue, 255);
    m_text = buildEntryName(chip);
}

void MyPaletteWidget::ColorEntry::clear()
{
    m_itemIndex = DB::ItemIndex();
    m_color = QColor(Qt::transparent);
    m_text.clear();
}

// Takes the name in the slot that comes first in the display order, or asks for slot -1 when that
// order is empty. Code A1 with the name Sky gives "A1 - Sky"; without a name the code stands
// alone.
QString MyPaletteWidget::ColorEntry::buildEntryName(const DB::ColorEntry& chip)
{
    const auto& order = DBManager::s_row_name_display_order;
    const int slot = order.isEmpty() ? -1 : int(order.first());
    const QString name = chip.name(slot);
    return name.isEmpty() ? chip.code : chip.code + QLatin1String(" - ") + name;
}

// gridBounds counts in cells, not pixels; the queries by coordinate test against it before they
// touch a cell.
MyPaletteWidget::MyPaletteWidget(QWidget* parent)
    : QWidget(parent)
    , gridBounds(0, 0, ColumnCount, RowCount)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_MouseTracking);
    setAcceptDrops(true);
    setFont(Theme::normalFont(Theme::FontSizeLarge));
    barBackgroundImage
        = Theme::getImageByKey(QLatin1String(Theme::KeyOfWidgetBarBackgroundImage), BarImagePlaceholderSize);

    zoomButton = createBarButton(Theme::KeyOfMyPaletteZoomImage, "zoomButton");
    eraserButton = createBarButton(Theme::KeyOfMyPaletteEraserImage, "eraserButton");
    trashButton = createBarButton(Theme::KeyOfMyPaletteTrashImage, "trashButton");
    gridButton = createBarButton(Theme::KeyOfMyPaletteGridOffImage, "gridButton");
    gridButton->setCheckable(true);
    gridButton->setChecked(true);
    // The four buttons get the height of the tallest, so that images of different heights still
    // line up.
    int tallest = 0;
    for (const ImageButton* button : { zoomButton, eraserButton, trashButton, gridButton })
        tallest = qMax(tallest, button->height());
    for (ImageButton* button : { zoomButton, eraserButton, trashButton, gridButton })
        button->resize(button->width(), tallest);

    descriptionEdit = new QLineEdit(this);
    descriptionEdit->setFrame(false);
    descriptionEdit->setTextMargins(0, 0, 0, 0);
    descriptionEdit->installEventFilter(this);
    // Queued: once the event loop runs, the filter gives the empty field its italic look.
    QCoreApplication::postEvent(descriptionEdit, new QFocusEvent(QEvent::FocusOut, Qt::OtherFocusReason));

    // Has to come after the buttons and the edit field are created, because it sets the
    // placeholder text, the grid button and the enabled states.
    selectedCollectionChanged(Settings::uuidOfLastUsedCollection());
    updateTaskButtonState();

    connect(zoomButton, &QPushButton::clicked, this, &MyPaletteWidget::zoomClicked);
    connect(eraserButton, &QPushButton::clicked, this, &MyPaletteWidget::eraseClicked);
    connect(trashButton, &QPushButton::clicked, this, &MyPaletteWidget::clearClicked);
    connect(gridButton, &QPushButton::clicked, this, &MyPaletteWidget::gridClicked);
    connect(
        descriptionEdit, &QLineEdit::editingFinished, this, &MyPaletteWidget::paletteDescriptionEditFinished);
}

MyPaletteWidget::~MyPaletteWidget() = default;

ImageButton* MyPaletteWidget::createBarButton(const char* imageKey, const char* name)
{
    const QImage image = Theme::getImageByKey(QLatin1String(imageKey), ButtonImagePlaceholderSize);
    auto* button = new ImageButton(image, image, this);
    button->setObjectName(QLatin1String(name));
    button->resize(image.width() + ButtonImagePadding, image.height() + ButtonImagePadding);
    return button;
}

// Looks at the loaded cells, not at the stored keys, so a palette whose chips cannot be found
// counts as empty.
bool MyPaletteWidget::myPaletteIsEmpty() const
{
    for (const auto& row : cells)
        for (const ColorEntry& cell : row)
            if (cell.isFilled())
                return false;
    return true;
}

quint16 MyPaletteWidget::myPaletteSelectedCount() const
{
    return static_cast<quint16>(selection.size());
}

// The index follows the order of the selection: row by row after loading, then in the order of the
// Ctrl clicks. An index past the end gives NoCell.
QPoint MyPaletteWidget::myPaletteSelectedItemCoordsAt(quint16 index) const
{
    return index < selection.size() ? selection.at(index) : NoCell;
}

QString MyPaletteWidget::myPaletteNote() const
{
    return descriptionEdit->text();
}

QPoint MyPaletteWidget::pointToCoord(const QPoint& point) const
{
    // Tests the stored cell rectangles, so a point that none of them contains gives NoCell even
    // when it lies within cellsArea.
    for (int row = 0; row < RowCount; ++row)
        for (int column = 0; column < ColumnCount; ++column)
            if (cells[row][column].rect().contains(point))
                return QPoint(column, row);
    return NoCell;
}

QColor MyPaletteWidget::myPaletteColorAtCoord(QPoint coord) const
{
    return gridBounds.contains(coord) ? cellAt(coord).color() : QColor(Qt::transparent);
}

QString MyPaletteWidget::myPaletteNameAtCoord(QPoint coord) const
{
    return gridBounds.contains(coord) ? cellAt(coord).text() : QString();
}

// Asks the database for the bare code, since the cell's text may have the name joined to it. The
// result is empty outside the grid, for an unfilled cell and when the lookup fails.
QString MyPaletteWidget::myPaletteColorCodeAtCoord(QPoint coord) const
{
    if (!gridBounds.contains(coord) || !cellAt(coord).isFilled())
        return QString();
    const DB::ItemIndex& item = cellAt(coord).itemIndex();
    DB::ColorEntry chip;
    if (DBManager::GetColorEntryById(item.collection, item.rowId, chip) != DBManager::Success)
        return QString();
    return chip.code;
}

QString MyPaletteWidget::myPaletteTooltipAtCoord(QPoint coord) const
{
    if (!gridBounds.contains(coord))
        return QString();
    const DB::ItemIndex& item = cellAt(coord).itemIndex();
    return DBManager::BuildToolTipForColorEntry(item.collection, item.rowId, false);
}

void MyPaletteWidget::prepareForCollection(const QUuid& collectionId)
{
    if (descriptionEdit)
        descriptionEdit->setPlaceholderText(
            Localizer::getTextByKey(collectionId, LocalizerKeys::KeyOfMypaletteNoteInstructions));
}

// Reloads the grid from the settings. The collection passed in affects only the placeholder text;
// each stored key names its own collection, so chips from several collections can stand side by
// side.
void MyPaletteWidget::selectedCollectionChanged(QUuid collectionId)
{
    prepareForCollection(collectionId);
    // The loop below appends to the selection, so old entries have to go first or they would be
    // listed twice.
    selection.clear();
    dropTarget = NoCell;
    for (int row = 0; row < RowCount; ++row) {
        for (int column = 0; column < ColumnCount; ++column) {
            const QPoint coord(column, row);
            const DB::ItemIndex item = Settings::myPaletteEntry(coord);
            DB::ColorEntry chip;
            // A chip that cannot be found leaves the cell empty; its stored key stays.
            if (item.isFilled()
                && DBManager::GetColorEntryById(item.collection, item.rowId, chip) == DBManager::Success)
                cellAt(coord).fill(item, chip);
            else
                cellAt(coord).clear();
            // The selection flag is read whether or not a chip was loaded, so an empty cell can be
            // selected, as a target for drops.
            if (Settings::myPaletteEntryState(coord))
                selection.append(coord);
        }
    }
    updateTaskButtonState();
    // setChecked() does not emit clicked(), so gridClicked does not run and write the value back.
    gridButton->setChecked(Settings::myPaletteGridState());
    update();
}

// To be called after each change of cells or selection. Zoom, trash and the main widget's save
// button need one filled cell anywhere; the eraser needs one within the selection.
void MyPaletteWidget::updateTaskButtonState()
{
    const bool filled = !myPaletteIsEmpty();
    // Without a main widget only the save button is skipped; the palette's own buttons are still
    // brought up to date.
    if (Global::g_mainWidget)
        Global::g_mainWidget->taskButton(MainWidget::SavePaletteButton)->setEnabled(filled);
    zoomButton->setEnabled(filled);
    gridButton->setEnabled(true);
    trashButton->setEnabled(filled);
    bool selectionFilled = false;
    for (const QPoint& coord : qAsConst(selection))
        selectionFilled = selectionFilled || cellAt(coord).isFilled();
    eraserButton->setEnabled(selectionFilled);
}

void MyPaletteWidget::mousePressEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    if (!cellsArea.contains(position))
        return;
    // Kept in global coordinates, because mouseMoveEvent measures the drag distance against a
    // global position.
    pressPos = event->globalPosition().toPoint();
    // buttons() holds the full set pressed, so a left press while another button is down is
    // ignored.
    if (event->buttons() != Qt::LeftButton)
        return;
    const QPoint coord = pointToCoord(position);
    if (coord == NoCell)
        return;
    // A plain click selects just this cell, a Ctrl click toggles it. The comparison is exact: Ctrl
    // and Shift together match neither branch and leave the selection as it was. Changes go to the
    // settings at once, since selectedCollectionChanged reads the selection back from there.
    if (event->modifiers() == Qt::NoModifier) {
        // The stored flags have to be cleared while the list still names the cells. If the clicked
        // cell was selected already, its flag is set again below.
        for (const QPoint& selected : qAsConst(selection))
            Settings::setMyPaletteEntryState(selected, false);
        selection.clear();
        selection.append(coord);
        Settings::setMyPaletteEntryState(coord, true);
    } else if (event->modifiers() == Qt::ControlModifier) {
        const qsizetype at = selection.lastIndexOf(coord);
        if (at >= 0) {
            selection.removeAt(at);
            Settings::setMyPaletteEntryState(coord, false);
        } else {
            selection.append(coord);
            Settings::setMyPaletteEntryState(coord, true);
        }
    }
    update();
    updateTaskButtonState();
    emit myPaletteSelectionChanged();
}

void MyPaletteWidget::mouseReleaseEvent(QMouseEvent*)
{
    pressPos = QPoint(0, 0);
}

void MyPaletteWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    const QPoint coord = pointToCoord(position);
    // Moves without a pressed button arrive because of WA_MouseTracking and serve the tooltip
    // only.
    if (event->buttons() == Qt::NoButton) {
        if (coord != NoCell && cellAt(coord).isFilled()) {
            const DB::ItemIndex& item = cellAt(coord).itemIndex();
            QToolTip::showText(mapToGlobal(cellAt(coord).rect().topRight()),
                DBManager::BuildToolTipForColorEntry(item.collection, item.rowId, true));
        } else {
            QToolTip::hideText();
        }
        return;
    }
    if (event->buttons() != Qt::LeftButton)
        return;
    // manhattanLength() is |dx| + |dy|. With a start distance of 10, a move by (6, 4) does not yet
    // start a drag, a move by (6, 5) does.
    if ((event->globalPosition().toPoint() - pressPos).manhattanLength() <= QApplication::startDragDistance()
        || !cellsArea.contains(position))
        return;
    if (coord == NoCell || !cellAt(coord).isFilled())
        return;
    // A copy rather than a reference: events are handled while the drag runs, and the cell could
    // be refilled in that time.
    const DB::ItemIndex item = cellAt(coord).itemIndex();
    DB::ColorEntry chip;
    if (DBManager::GetColorEntryById(item.collection, item.rowId, chip) != DBManager::Success)
        return;
    // Copy is the only action offered, so the source cell keeps its chip.
    DragDropHelper::initiateColorChipDragOperation(
        this, DragSourceMyPalette, item.collection, chip, Qt::CopyAction, Qt::CopyAction);
}

// The palette's own drags carry DragSourceMyPalette and are therefore refused here; cells cannot
// be rearranged by dragging.
bool MyPaletteWidget::acceptsDragFrom(const QMimeData* data)
{
    if (!DragDropHelper::validDragSource(data))
        return false;
    const int source = DragDropHelper::extractDragSource(data);
    return source == DragSourceCardRoller || source == DragSourceColorSchemer;
}

void MyPaletteWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (acceptsDragFrom(event->mimeData()))
        event->acceptProposedAction();
}

void MyPaletteWidget::dragMoveEvent(QDragMoveEvent* event)
{
    // Refusal is the starting point for each move; the event is accepted again only while the
    // cursor is over cellsArea.
    event->setDropAction(Qt::IgnoreAction);
    event->ignore();
    if (!acceptsDragFrom(event->mimeData()))
        return;
    const QPoint old = dropTarget;
    dropTarget = NoCell;
    const QPoint position = event->position().toPoint();
    if (cellsArea.contains(position)) {
        event->setDropAction(event->proposedAction());
        event->accept();
        dropTarget = pointToCoord(position);
    }
    // Moves arrive in quick succession, so a repaint is requested only when the target cell has
    // changed.
    if (dropTarget == old)
        return;
    // Gathers the cell that loses the mark and the one that gains it. united() with a null
    // rectangle returns the other one, so this also works when just one of them is a real cell.
    // The margin of 3 then turns 40 by 20 into 46 by 26.
    QRect dirty;
    if (gridBounds.contains(old))
        dirty = dirty.united(cellAt(old).rect());
    if (gridBounds.contains(dropTarget))
        dirty = dirty.united(cellAt(dropTarget).rect());
    if (dirty.isNull())
        return;
    update(dirty.adjusted(-DropTargetRepaintMargin, -DropTargetRepaintMargin, DropTargetRepaintMargin,
        DropTargetRepaintMargin));
}

void MyPaletteWidget::dragLeaveEvent(QDragLeaveEvent*)
{
    if (dropTarget == NoCell)
        return;
    update(cellAt(dropTarget)
               .rect()
               .adjusted(-DropTargetRepaintMargin, -DropTargetRepaintMargin, DropTargetRepaintMargin,
                   DropTargetRepaintMargin));
    // Reset after the update call, which needs the old coordinate. update() only queues the
    // repaint, so the paint already sees NoCell.
    dropTarget = NoCell;
}

void MyPaletteWidget::dropEvent(QDropEvent* event)
{
    // The target is the one set by the last dragMoveEvent; the position of the drop itself is not
    // consulted.
    if (dropTarget == NoCell)
        return;
    if (DragDropHelper::validDragSource(event->mimeData())) {
        event->acceptProposedAction();
        QUuid collection;
        DB::ColorEntry chip;
        if (DragDropHelper::extractColorEntry(event->mimeData(), collection, chip) == DBManager::Success) {
            // A drop on a selected cell fills the whole selection, a drop elsewhere just that
            // cell. With (0, 0) and (1, 0) selected, a drop on (1, 0) fills both, while one on (2,
            // 0) fills only (2, 0).
            const QList<QPoint> targets
                = selection.lastIndexOf(dropTarget) >= 0 ? selection : QList<QPoint> { dropTarget };
            DB::ItemIndex item;
            item.collection = collection;
            item.pageId = chip.pageId;
            item.rowId = chip.id;
            for (const QPoint& target : targets) {
                // Cell and settings are written together, so that a later reload gives the same
                // palette.
                cellAt(target).fill(item, chip);
                Settings::setMyPaletteEntry(target, item);
            }
            emit myPaletteChanged();
        }
    }
    // Done for refused data and failed extraction as well, so that no cell stays marked as the
    // target.
    dropTarget = NoCell;
    updateTaskButtonState();
    update();
}

// The selection is kept, so the erased cells can be filled again with a single drop on one of
// them.
void MyPaletteWidget::eraseClicked()
{
    for (const QPoint& coord : qAsConst(selection)) {
        cellAt(coord).clear();
        // The default key replaces the stored one; otherwise the chip would come back with the
        // next reload.
        Settings::setMyPaletteEntry(coord, DB::ItemIndex());
    }
    update();
    updateTaskButtonState();
    emit myPaletteChanged();
}

// Changes data and settings only. Repaint, button states and signals are up to the caller, as in
// clearPaletteQuestionFinished, and the selection stays.
void MyPaletteWidget::clearPalette(bool clearCells, bool clearDescription)
{
    if (clearCells) {
        for (int row = 0; row < RowCount; ++row) {
            for (int column = 0; column < ColumnCount; ++column) {
                cells[row][column].clear();
                // Also overwrites keys whose chip was not found and whose cell already looked
                // empty.
                Settings::setMyPaletteEntry(QPoint(column, row), DB::ItemIndex());
            }
        }
    }
    if (clearDescription) {
        descriptionEdit->setText(QString());
        // setText() does not emit editingFinished, so the stored note has to be cleared
        // separately.
        Settings::setMyPaletteDescription(QString());
    }
}

void MyPaletteWidget::clearClicked()
{
    // Built on first use and then kept as a child of this widget. Later clicks just open it again,
    // and the finished signal stays connected once.
    if (!clearQuestionBox) {
        const QUuid collection = Settings::uuidOfLastUsedCollection();
        clearQuestionBox = new QMessageBox(QMessageBox::Question,
            Localizer::getTextByKey(collection, LocalizerKeys::KeyOfCommonConfirmationDialogCaption),
            Localizer::getTextByKey(collection, LocalizerKeys::KeyOfMypaletteClearPaletteButtonQuestion),
            QMessageBox::Yes | QMessageBox::No, this, Qt::Sheet);
        const QImage icon = Theme::getImageByKey(
            QLatin1String(Theme::KeyOfMyPaletteClearPaletteQuestionImage), QuestionIconPlaceholderSize);
        clearQuestionBox->setIconPixmap(
            QPixmap::fromImage(icon.scaled(QuestionIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        clearQuestionBox->setWindowModality(Qt::WindowModal);
        // Enter confirms the clearing, Escape counts as No.
        clearQuestionBox->setDefaultButton(QMessageBox::Yes);
        clearQuestionBox->setEscapeButton(QMessageBox::No);
        clearQuestionBox->setInformativeText(QString());
        connect(clearQuestionBox, &QDialog::finished, this, &MyPaletteWidget::clearPaletteQuestionFinished);
    }
    // open() returns at once; the answer arrives in clearPaletteQuestionFinished.
    clearQuestionBox->open();
}

void MyPaletteWidget::clearPaletteQuestionFinished(int button)
{
    if (button != QMessageBox::Yes)
        return;
    // Clears the cells but keeps the note. The calls after it follow from this: clearPalette
    // neither repaints nor updates the buttons.
    clearPalette(true, false);
    update();
    updateTaskButtonState();
    emit myPaletteChanged();
    emit myPaletteSelectionChanged();
}

void MyPaletteWidget::zoomClicked()
{
    emit zoomMyPaletteClicked();
}

void MyPaletteWidget::gridClicked(bool checked)
{
    // clicked() passes the state after the toggle, so the value can be stored as it comes.
    Settings::setMyPaletteGridState(checked);
    update();
}

void MyPaletteWidget::paletteDescriptionEditFinished()
{
    // editingFinished comes with Return or when the field loses focus, so the note is not stored
    // at each keystroke.
    Settings::setMyPaletteDescription(descriptionEdit->text());
}

} // namespace Quarel
