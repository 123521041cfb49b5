/*
 * Paints a fixed-size bar with the current collection's name and lets the user pick another
 * collection from a list below it, or a chip from an exchange file. It never switches the
 * collection itself: a pick travels from the list through pendingActivatedItemUuid to the signal
 * collectionSelectedInteractively, and the name on the bar changes only when
 * selectedCollectionChanged or prepareForCollection is called. An event filter on the list keeps
 * the arrow's direction in step with it, whichever way it was closed. Layout comes before
 * backgrounds, since the arrow's background is cut from the bar image at the arrow's position.
 */
#include "picker/CollectionSelectWidget.h"

#include "config/Settings.h"
#include "config/Theme.h"
#include "database/Collection.h"
#include "database/DBManager.h"
#include "palette/CapsureSelectDialog.h"
#include "picker/core/CapsureCandidates.h"
#include "picker/core/CxfNameReader.h"
#include "widgets/DropDownButton.h"
#include "widgets/ImageButton.h"
#include "widgets/SharedPainting.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QListWidget>
#include <QPainter>
#include <QResizeEvent>

namespace Quarel {

const QSize CollectionSelectWidget::s_fixedSize(234, 30);

namespace {

constexpr QSize ButtonSize(20, 20);
constexpr QSize DeviceImageSize(16, 16);
constexpr int ButtonGap = 2;
constexpr int ListItemHeight = 28;
// At 28 pixels a row this shows four full rows (112 pixels) and 16 pixels of a fifth.
constexpr int ListHeight = 128;
const QColor DefaultTextColor(0, 0, 0, 255);
const QColor ListGradientStart(204, 204, 204, 255);
const QColor ListGradientEnd(238, 238, 238, 255);

// Light grey at the lower left to lighter grey at the upper right.
QString listStyleSheet()
{
    QString sheet = QStringLiteral(
        "background-color: qlineargradient(spread:pad,                 x1:0.35, y1:1,                 "
        "x2:0.65, y2:0,                 stop:0 rgba(%1, %2, %3, %4),                 "
        "stop:1 rgba(%5, %6, %7, %8)); ");
    // QString::arg fills the lowest-numbered marker still left, so the calls must run in marker
    // order: 204, 204, 204, 255 go into %1 to %4, then 238, 238, 238, 255 into %5 to %8.
    for (const QColor& colour : { ListGradientStart, ListGradientEnd })
        for (const int component : { colour.red(), colour.green(), colour.blue(), colour.alpha() })
            sheet = sheet.arg(component);
    return sheet;
}

} // namespace

CollectionSelectWidget::CollectionSelectWidget(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(s_fixedSize);
    setMaximumSize(s_fixedSize);
    setFixedSize(s_fixedSize);
    setFocusPolicy(Qt::StrongFocus);
    // Must follow the size calls, because the background image is loaded at size(), here 234 x 30.
    // The buttons do not exist yet, so the layout and button background steps inside it do nothing
    // and are run again at the end of the constructor.
    prepareForCollection(Settings::uuidOfLastUsedCollection());
    setFont(Theme::normalFont(Theme::FontSizeLarge));

    dropDownButton = new DropDownButton(this);
    dropDownButton->setFixedSize(ButtonSize);
    dropDownButton->setArrowDirection(DropDownButton::ArrowDown);
    // With fewer than two installed collections there is nothing to switch to.
    if (DBManager::GetInstalledCollectionUuidsInOrder().size() < 2)
        dropDownButton->hide();

    const QImage deviceImage
        = Theme::getImageByKey(QLatin1String(Theme::KeyOfCapsureButtonImage), DeviceImageSize);
    capsureButton = new ImageButton(deviceImage, deviceImage, this);
    capsureButton->setFixedSize(ButtonSize);
    capsureButton->hide();

    buildList();

    connect(dropDownButton, &QPushButton::clicked, this, &CollectionSelectWidget::dropDownButtonClicked);
    connect(capsureButton, &QPushButton::clicked, this, &CollectionSelectWidget::capsureButtonClicked);
    // The filter uses dropDownButton without a null test, so the arrow has to exist before the
    // filter is installed.
    listWidget->installEventFilter(this);
    connect(listWidget, &QListWidget::itemActivated, this, &CollectionSelectWidget::listWidgetItemActivated);
    connect(listWidget, &QListWidget::itemClicked, this, &CollectionSelectWidget::listWidgetItemActivated);

    recalculateLayout();
    updateButtonsBackground();
}

// The list belongs to the chooser's parent; a chooser without a parent takes it along.
CollectionSelectWidget::~CollectionSelectWidget()
{
    if (listWidget && !listWidget->parent())
        delete listWidget;
}

void CollectionSelectWidget::buildList()
{
    // Parented beside the chooser, not inside it: a child would be clipped to the 30-pixel bar,
    // and the list opens below that.
    listWidget = new QListWidget(parentWidget());
    listWidget->setFont(Theme::normalFont(Theme::FontSizeLarge));
    for (const QUuid& uuid : DBManager::GetInstalledCollectionUuidsInOrder()) {
        QSharedPointer<DB::Collection> collection;
        // A collection that cannot be loaded gets no row.
        if (DBManager::GetCollectionByUuid(uuid, collection) != DBManager::Success || collection.isNull())
            continue;
        auto* item = new QListWidgetItem(collection->name);
        // Kept as text; showListWidget and listWidgetItemActivated turn it back into a QUuid.
        item->setData(Qt::UserRole, uuid.toString());
        // A width of 0 still makes a valid size hint, so the row takes its height from it.
        item->setData(Qt::SizeHintRole, QSize(0, ListItemHeight));
        listWidget->addItem(item);
    }
    listWidget->setFrameStyle(QFrame::NoFrame);
    listWidget->setStyleSheet(listStyleSheet());
    listWidget->hide();
}

QSize CollectionSelectWidget::sizeHint() const
{
    return s_fixedSize;
}

QSize CollectionSelectWidget::minimumSizeHint() const
{
    return s_fixedSize;
}

// Reloads the theme's image and text colour and looks up the name; when the lookup fails, the
// earlier name stays. It requests no repaint, which selectedCollectionChanged adds.
void CollectionSelectWidget::prepareForCollection(const QUuid& collectionId)
{
    barBackgroundImage = Theme::getImageByKey(QLatin1String(Theme::KeyOfWidgetBarBackgroundImage), size());
    textColor
        = Theme::getColorByKey(QLatin1String(Theme::KeyOfCollectionSelectorTextColor), DefaultTextColor);
    QSharedPointer<DB::Collection> collection;
    if (DBManager::GetCollectionByUuid(collectionId, collection) == DBManager::Success
        && !collection.isNull())
        collectionName = collection->name;
    recalculateLayout();
    updateButtonsBackground();
}

void CollectionSelectWidget::selectedCollectionChanged(QUuid collectionId)
{
    prepareForCollection(collectionId);
    update();
}

// Buttons are centred vertically at the right, the device button outermost. A button's own
// visibility is asked (isVisibleTo), so the layout holds before the window is shown.
void CollectionSelectWidget::recalculateLayout()
{
    // The constructor gets here through prepareForCollection before either button exists; testing
    // the arrow stands for both.
    if (!dropDownButton)
        return;
    const int h = height();
    // For a 30-pixel bar and 20-pixel buttons the margin is (30 - 20) / 2 = 5, and topOf gives 5 +
    // (30 - 10 - 20) / 2 = 5.
    const int margin = (h - qMax(dropDownButton->height(), capsureButton->height())) / 2;
    const auto topOf
        = [h, margin](const QWidget* button) { return margin + (h - 2 * margin - button->height()) / 2; };
    // Alone, the arrow sits at 234 - 1 - 5 - 20 = 208. When the device button shows, it takes 208
    // and the arrow moves to 208 - 2 - 20 = 186.
    int arrowX = width() - 1 - margin - dropDownButton->width();
    if (capsureButton->isVisibleTo(this)) {
        const int deviceX = width() - 1 - margin - capsureButton->width();
        capsureButton->move(deviceX, topOf(capsureButton));
        arrowX = deviceX - ButtonGap - dropDownButton->width();
    }
    dropDownButton->move(arrowX, topOf(dropDownButton));
    if (listWidget) {
        // geometry() uses the same coordinates the sibling list is placed in. QRect::bottom() is
        // top + height - 1, hence the + 1: a bar at y = 0 ends at 29 and the list starts at 30.
        const QRect bar = geometry();
        listWidget->setGeometry(bar.left(), bar.bottom() + 1, bar.width(), ListHeight);
    }
}

// Hands the arrow the piece of the bar image that lies under it, so the picture runs on through
// the button. A call made before the arrow has moved to its place would cut the wrong piece.
void CollectionSelectWidget::updateButtonsBackground()
{
    if (dropDownButton && !barBackgroundImage.isNull())
        dropDownButton->setBackgroundImage(barBackgroundImage.copy(dropDownButton->geometry()));
}

void CollectionSelectWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    recalculateLayout();
    updateButtonsBackground();
}

void CollectionSelectWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), barBackgroundImage, rect());
    updateButtonsBackground();
    QRect textRect = rect();
    // The name is centred in the space left of the arrow, not in the whole bar: with the arrow at
    // 208 the text area ends at 207.
    if (dropDownButton->isVisibleTo(this))
        textRect.setRight(dropDownButton->x() - 1);
    painter.setPen(textColor);
    painter.setFont(font());
    drawDarkenedText(
        painter, textRect, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, collectionName);
}

void CollectionSelectWidget::dropDownButtonClicked()
{
    if (listWidget->isVisible())
        hideListWidget();
    else
        showListWidget();
}

void CollectionSelectWidget::showListWidget()
{
    // The resulting Show event passes through eventFilter, which raises the list above its
    // siblings and turns the arrow up.
    listWidget->show();
    // Read afresh at each opening, so the marked row follows a switch made elsewhere since the
    // last one.
    const QUuid current = Settings::uuidOfLastUsedCollection();
    for (int row = 0; row < listWidget->count(); ++row) {
        QListWidgetItem* item = listWidget->item(row);
        if (item->isHidden())
            continue;
        if (QUuid(item->data(Qt::UserRole).toString()) == current) {
            item->setSelected(true);
            break;
        }
    }
    listWidget->setFocus(Qt::OtherFocusReason);
}

void CollectionSelectWidget::hideListWidget()
{
    // Hidden before the pick is announced, so a second signal for the same pick meets a closed
    // list. With nothing pending, this only closes the list.
    listWidget->hide();
    processPendingActivatedItemUuid();
}

// Clicks and activations of one pick may both arrive; only those reaching an open list count,
// so one pick announces one switch.
void CollectionSelectWidget::listWidgetItemActivated(QListWidgetItem* item)
{
    if (!listWidget->isVisible())
        return;
    if (item) {
        const QVariant value = item->data(Qt::UserRole);
        if (value.isValid() && value.canConvert<QString>())
            pendingActivatedItemUuid = QUuid(value.toString());
    }
    hideListWidget();
}

void CollectionSelectWidget::processPendingActivatedItemUuid()
{
    if (pendingActivatedItemUuid.isNull())
        return;
    // Copied and cleared before the signal: a receiver that calls hideListWidget comes back into
    // this method and must not announce the same pick twice. Picking the collection already in use
    // is announced as well.
    const QUuid picked = pendingActivatedItemUuid;
    pendingActivatedItemUuid = QUuid();
    emit collectionSelectedInteractively(picked);
}

// Only watches: the base class returns false, so the list still handles its events itself.
bool CollectionSelectWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == listWidget) {
        switch (event->type()) {
        case QEvent::Show:
            listWidget->raise();
            listWidget->setFocus(Qt::OtherFocusReason);
            dropDownButton->setArrowDirection(DropDownButton::ArrowUp);
            break;
        case QEvent::Hide:
            dropDownButton->setArrowDirection(DropDownButton::ArrowDown);
            break;
        // If the list were hidden as the arrow takes the focus, the click that follows would find
        // it closed and open it again.
        case QEvent::FocusOut:
            // A click on the arrow closes the list through the arrow itself.
            if (QApplication::focusWidget() != dropDownButton)
                listWidget->hide();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// A usable exchange file exists and opens for reading and writing; the device button shows
// while the last path named one. The arrow follows through a posted resize.
void CollectionSelectWidget::capsureFileChanged(QString fileName)
{
    QFile file(fileName);
    const bool usable
        = !fileName.isEmpty() && file.exists() && file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
    // Opening was only a probe; the contents are read when the button is clicked.
    file.close();
    if (usable)
        capsureFileName = fileName;
    // The bar's size is fixed, so a change of the button's visibility brings no resize by itself;
    // the posted one makes resizeEvent move the arrow between 208 and 186. The pulse below starts
    // for each usable path, even if the button was already showing.
    if (capsureButton->isVisibleTo(this) != usable) {
        capsureButton->setVisible(usable);
        QCoreApplication::postEvent(this, new QResizeEvent(size(), size()));
    }
    if (usable)
        capsureButton->startPulsating();
}

// Reads the names in the exchange file and offers the chips they name. Nothing of a failed
// import is shown: a refused file only leaves its reason in the debug output.
void CollectionSelectWidget::capsureButtonClicked()
{
    capsureButton->stopPulsating();
    const CxfNameReader::Result read = CxfNameReader::read(capsureFileName);
    if (!read.accepted) {
        qDebug().noquote() << "Exchange file" << capsureFileName << "not read:" << read.reason;
        return;
    }
    const QVector<DB::ColorEntry> candidates = CapsureCandidates::find(read.names);
    if (candidates.isEmpty())
        return;
    CapsureSelectDialog dialog(candidates, this);
    dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() == QDialog::Accepted) {
        const DB::ColorEntry chosen = dialog.selectedEntry();
        // The collection is looked up from the chip itself, not taken from the settings.
        emit capsureItemSelectedInteractively(DBManager::GetCollectionUuidById(chosen.collectionId), chosen);
    }
    // exec() runs its own event loop, so capsureFileChanged can start the pulse again while the
    // dialog is open.
    capsureButton->stopPulsating();
}

} // namespace Quarel
