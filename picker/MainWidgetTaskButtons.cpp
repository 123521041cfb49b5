// The task-button registry and the palette file dialog of the main widget.
#include "picker/MainWidget.h"

#include "config/CollectionSettings.h"
#include "config/Localizer.h"
#include "config/LocalizerKeys.h"
#include "config/Settings.h"
#include "picker/AboutButton.h"
#include "picker/HelpButton.h"
#include "widgets/TaskButton.h"

#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace Quarel {

// An id missing from the map gives m_fallbackTaskButton, so the caller gets no sign that the id
// was wrong.
TaskButton* MainWidget::taskButton(unsigned short id) const
{
    return m_taskButtons.value(id, m_fallbackTaskButton);
}

// Registering an id twice keeps the first button and its position: the second call logs, ignores
// after and returns the same id. Nothing here places the new button, so the caller runs
// recalculateTaskButtonsLayout afterwards, as SKUPluginMainWindow does.
unsigned short MainWidget::registerTaskButton(unsigned short id, short after)
{
    if (m_taskButtons.contains(id)) {
        qDebug().noquote() << "Task button" << id << "is already registered.";
        return id;
    }
    TaskButton* button = nullptr;
    if (id == HelpTaskButton)
        button = new HelpButton(this);
    else if (id == AboutTaskButton)
        button = new AboutButton(this);
    else
        button = new TaskButton(this);
    m_taskButtons.insert(id, button);
    // The default position is the end. With the order 3, 7, 9, an after of 7 has index 1, so the
    // new id goes in at 2 and the order becomes 3, 7, id, 9. The sign is tested before the cast
    // because -1 would turn into 65535.
    qsizetype position = m_taskButtonOrder.size();
    if (after > 0 && m_taskButtonOrder.contains(static_cast<unsigned short>(after)))
        position = m_taskButtonOrder.indexOf(static_cast<unsigned short>(after)) + 1;
    m_taskButtonOrder.insert(position, id);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    button->show();
    return id;
}

unsigned short MainWidget::registerTaskButton(short after)
{
    unsigned short highest = 0;
    for (auto it = m_taskButtons.cbegin(); it != m_taskButtons.cend(); ++it)
        highest = qMax(highest, it.key());
    // Takes the highest id plus one, but not less than FirstHostTaskButton. With that constant as
    // F, a highest id of F - 2 or F - 1 gives F, and F gives F + 1.
    const unsigned short id = highest >= FirstHostTaskButton - 1 ? highest + 1 : FirstHostTaskButton;
    return registerTaskButton(id, after);
}

unsigned short MainWidget::registerAboutTaskButton()
{
    return registerTaskButton(AboutTaskButton, -1);
}

QString MainWidget::paletteStartPath(const QUuid& collection) const
{
    const QString last = Settings::myPaletteLastPath();
    const QFileInfo info(last);
    if (!last.isEmpty() && info.exists() && info.absoluteDir().exists())
        return last;
    // A documents folder that does not exist would leave the dialog in the host's working folder.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return folder + QDir::separator()
        + Localizer::getTextByKey(collection, LocalizerKeys::KeyOfCommonFileDialogPaletteFileDefaultFileName);
}

// Returns at once: open() does not wait, and the answer arrives in fileDialogFinished. One dialog
// object serves loading and saving, so its mode, filters and start file are set again on each
// call.
void MainWidget::openFileDialog(const QString& title, const QStringList& filters,
    const QString& selectedFilter, bool saving, const QUuid& collection)
{
    const QString start = paletteStartPath(collection);
    // Made on first use: building it costs the picker's opening a few milliseconds.
    if (m_fileDialog == nullptr)
        m_fileDialog = new QFileDialog(this, Qt::Sheet);
    m_fileDialog->setWindowTitle(title);
    m_fileDialog->setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Opening accepts only a file that exists.
    m_fileDialog->setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (saving)
        m_fileDialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    m_fileDialog->setNameFilters(filters);
    m_fileDialog->selectNameFilter(selectedFilter);
    m_fileDialog->setDirectory(QFileInfo(start).absolutePath());
    m_fileDialog->selectFile(start);
    // Paired with the disconnect in fileDialogFinished. Without it, the reused dialog would gain a
    // connection per opening and report one answer several times.
    connect(m_fileDialog, &QDialog::finished, this, &MainWidget::fileDialogFinished);
    m_fileDialog->open();
}

void MainWidget::saveButtonClicked()
{
    const QUuid c = Settings::uuidOfLastUsedCollection();
    const bool textAvailable = CollectionSettings::savePaletteTextFormatAvailable(c, false);
    QStringList filters { m_paletteFileFilter };
    if (textAvailable)
        filters << m_textFileFilter;
    const bool preferText = Settings::myPaletteSaveFormat() == TextExport && textAvailable;
    openFileDialog(
        Localizer::getTextByKey(c, LocalizerKeys::KeyOfCommonFileDialogPaletteFileSaveDialogCaption), filters,
        preferText ? m_textFileFilter : m_paletteFileFilter, true, c);
}

void MainWidget::loadButtonClicked()
{
    const QUuid c = Settings::uuidOfLastUsedCollection();
    openFileDialog(
        Localizer::getTextByKey(c, LocalizerKeys::KeyOfCommonFileDialogPaletteFileOpenDialogCaption),
        { m_paletteFileFilter }, m_paletteFileFilter, false, c);
}

void MainWidget::fileDialogFinished(int button)
{
    disconnect(m_fileDialog, &QDialog::finished, this, &MainWidget::fileDialogFinished);
    if (button != QDialog::Accepted)
        return;
    const QStringList files = m_fileDialog->selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return;
    const QString path = files.first();
    if (m_fileDialog->acceptMode() == QFileDialog::AcceptOpen) {
        emit loadPaletteFrom(XmlPaletteFile, path);
        // A load also resets the remembered save format, so the next save starts on the palette
        // filter even after a text export.
        Settings::setMyPaletteSaveFormat(XmlPaletteFile);
        Settings::setMyPaletteLastPath(path);
        return;
    }
    PaletteFileFormat format = XmlPaletteFile;
    // The format follows the chosen name filter, not the file's extension. Whatever is not the
    // palette filter counts as text, and if the collection does not offer text, nothing is emitted
    // or remembered.
    if (m_fileDialog->selectedNameFilter().compare(m_paletteFileFilter, Qt::CaseInsensitive) != 0) {
        if (!CollectionSettings::savePaletteTextFormatAvailable(Settings::uuidOfLastUsedCollection(), false))
            return;
        format = TextExport;
    }
    emit savePaletteTo(format, path);
    Settings::setMyPaletteSaveFormat(format);
    Settings::setMyPaletteLastPath(path);
}

} // namespace Quarel
