#include "picker/SKUPluginMainWindow.h"

#include "config/Localizer.h"
#include "config/LocalizerKeys.h"
#include "config/Settings.h"
#include "extension/Global.h"
#include "picker/MainWidget.h"
#include "picker/TaskButton.h"

#include <QGuiApplication>
#include <QTimer>

using namespace Quarel;

namespace {
constexpr int NearestColorDelayMs = 100;
constexpr short AfterLoadButton = MainWidget::LoadPaletteButton;
} // namespace

SKUPluginMainWindow::SKUPluginMainWindow(SKUPickerData* data, QWidget* parent)
    : QDialog(parent)
    , m_pickerData(data)
{
    setWindowModality(Qt::ApplicationModal);
    setWindowIcon(Global::getIcon());
    setFixedSize(MainWidget::s_fixedSize);
    m_mainWidget = Global::createMainWidget(this, this);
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
    // Enabled while the personal palette holds a colour; there is none without the palette.
    m_mainWidget->taskButton(m_selectButtonId)->setEnabled(false);
}

void SKUPluginMainWindow::selectColor()
{
    // Without the personal palette no cell holds a colour: the select button is a reject.
    m_pickerData->pickedCount = 0;
    reject();
}

void SKUPluginMainWindow::showEvent(QShowEvent*)
{
    if (!isVisible() || m_initialColorHandled || m_initialColor == QColor(Qt::transparent))
        return;
    QGuiApplication::sync(); // Qt 6 form of flushing the window system
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &SKUPluginMainWindow::showTimerExhausted);
    timer->start(NearestColorDelayMs);
}

void SKUPluginMainWindow::showTimerExhausted()
{
    if (m_initialColorHandled)
        return;
    // Moving to the nearest chip comes with the nearest-colour pick.
    m_initialColorHandled = true;
}
