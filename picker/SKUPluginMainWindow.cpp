/*
 * Runs the colour picker as an application-modal dialog and hands the result back through the
 * caller's SKUPickerData. The constructor adds a select and a cancel button to the main widget and
 * reads the initial colour; showing the dialog starts a short timer, after which the nearest chip
 * is picked. Selecting copies the palette into the record and closes the dialog. The record is
 * held by pointer, so it must outlive the dialog.
 */
#include "picker/SKUPluginMainWindow.h"

#include "config/Localizer.h"
#include "config/LocalizerKeys.h"
#include "config/Settings.h"
#include "extension/Global.h"
#include "palette/MyPaletteWidget.h"
#include "picker/MainWidget.h"
#include "widgets/TaskButton.h"

#include <QGuiApplication>
#include <QTimer>

#include <algorithm>
#include <cstring>

using namespace Quarel;

namespace {
constexpr int NearestColorDelayMs = 100;
constexpr short AfterLoadButton = MainWidget::LoadPaletteButton;
constexpr int MaxNameBytes = SKUPickerNameSize - 1;

// The name as local 8-bit text of at most 255 bytes and a zero byte; a character
// that does not fit whole is left out rather than cut.
void copyName(const QString& name, char (&slot)[SKUPickerNameSize])
{
    const QByteArray bytes = name.toLocal8Bit();
    int length = int(std::min<qsizetype>(bytes.size(), MaxNameBytes));
    if (length < bytes.size()) {
        // The byte at length is the first one left out. If it is a UTF-8 continuation byte, the
        // cut would split a character, so length moves back to the lead byte. Example: a two-byte
        // character at 254 and 255 of a 256-byte name moves length from 255 to 254 and is dropped
        // whole.
        while (length > 0 && (static_cast<unsigned char>(bytes.at(length)) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(slot, bytes.constData(), size_t(length));
    slot[length] = '\0';
}
} // namespace

SKUPluginMainWindow::SKUPluginMainWindow(SKUPickerData* pickerData, QWidget* parent)
    : QDialog(parent)
    , m_pickerData(pickerData)
{
    setWindowModality(Qt::ApplicationModal);
    setWindowIcon(Global::getIcon());
    setFixedSize(MainWidget::s_fixedSize);
    m_mainWidget = Global::createMainWidget(this, this);
    // Both buttons must exist before prepareForCollection and onMyPaletteChanged, which look them
    // up by id. Cancel is registered after select because it is placed behind that id.
    m_selectButtonId = m_mainWidget->registerTaskButton(AfterLoadButton);
    m_cancelButtonId = m_mainWidget->registerTaskButton(static_cast<short>(m_selectButtonId));
    m_mainWidget->recalculateTaskButtonsLayout();
    prepareForCollection(Settings::uuidOfLastUsedCollection());
    onMyPaletteChanged();

    connect(
        m_mainWidget, &MainWidget::selectedCollectionChanged, this, &SKUPluginMainWindow::collectionChanged);
    connect(m_mainWidget->taskButton(m_selectButtonId), &QPushButton::clicked, this,
        &SKUPluginMainWindow::selectColor);
    connect(m_mainWidget->taskButton(m_cancelButtonId), &QPushButton::clicked, this, &QDialog::reject);
    connect(m_mainWidget, &MainWidget::myPaletteChanged, this, &SKUPluginMainWindow::onMyPaletteChanged);
    connect(
        m_mainWidget, &MainWidget::myPaletteSelectionChanged, this, &SKUPluginMainWindow::onMyPaletteChanged);

    if (m_pickerData && m_pickerData->hasInitialColor != 0) {
        // Red is in the lowest byte: 0x000080FF gives red 255, green 128, blue 0.
        const uint32_t word = m_pickerData->initialColor;
        m_initialColor = QColor(int(word & 0xFF), int((word >> 8) & 0xFF), int((word >> 16) & 0xFF), 255);
    }
}

void SKUPluginMainWindow::prepareForCollection(const QUuid& collection)
{
    m_mainWidget->taskButton(m_selectButtonId)
        ->setText(Localizer::getTextByKey(collection, LocalizerKeys::KeyOfSketchupSelectcolorButton));
    m_mainWidget->taskButton(m_cancelButtonId)
        ->setText(Localizer::getTextByKey(collection, LocalizerKeys::KeyOfCommonCancelButton));
    setWindowTitle(Localizer::getTextByKey(collection, LocalizerKeys::KeyOfColorPaletteCaption));
}

void SKUPluginMainWindow::collectionChanged(const QUuid& collection)
{
    prepareForCollection(collection);
}

void SKUPluginMainWindow::onMyPaletteChanged()
{
    m_mainWidget->taskButton(m_selectButtonId)->setEnabled(!m_mainWidget->myPalette()->myPaletteIsEmpty());
}

void SKUPluginMainWindow::selectColor()
{
    const MyPaletteWidget* palette = m_mainWidget->myPalette();
    uint32_t count = 0;
    // Reads row by row from left to right. Transparent cells take no slot, so the picks are packed
    // without gaps, and colours beyond the 24 slots are left out.
    for (int row = 0; row < palette->myPaletteRowCount(); ++row) {
        for (int column = 0; column < palette->myPaletteColumnCount(); ++column) {
            const QColor colour = palette->myPaletteColorAtCoord(QPoint(column, row));
            if (colour == QColor(Qt::transparent) || count >= uint32_t(SKUPickerSlotCount))
                continue;
            m_pickerData->pickedColors[count] = colour.rgb();
            copyName(palette->myPaletteNameAtCoord(QPoint(column, row)), m_pickerData->pickedNames[count]);
            ++count;
        }
    }
    // Slots from pickedCount on are not cleared, so a reader must stop at this count.
    m_pickerData->pickedCount = count;
    if (count == 0)
        reject();
    else
        accept();
}

void SKUPluginMainWindow::showEvent(QShowEvent*)
{
    if (!isVisible() || m_initialColorHandled || m_initialColor == QColor(Qt::transparent))
        return;
    QGuiApplication::sync(); // Qt 6 form of flushing the window system
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The dialog owns the timer, so a timeout cannot reach a destroyed dialog. Showing it again
    // before the pick starts another timer, and m_initialColorHandled lets only the first one act.
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &SKUPluginMainWindow::showTimerExhausted);
    timer->start(NearestColorDelayMs);
}

void SKUPluginMainWindow::showTimerExhausted()
{
    if (m_initialColorHandled)
        return;
    // Marked first: the pick may run the chooser's event loop, in which another show's timer could fire.
    m_initialColorHandled = true;
    m_mainWidget->pickNearestColor(m_initialColor);
}
