// Links, help, the sliding enlarged palette view and the watcher of the colour device's folder.

#include "picker/MainWidget.h"

#include "config/CollectionSettings.h"
#include "config/Localizer.h"
#include "config/Settings.h"
#include "extension/Global.h"
#include "palette/MyPaletteFullWidget.h"

#include <QDesktopServices>
#include <QDir>
#include <QEasingCurve>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPropertyAnimation>
#include <QTemporaryFile>
#include <QUrl>

namespace Quarel {

namespace {
const QString LinkFileTemplate = QStringLiteral("%1%2qt_temp_XXXXXX.html");
const QString ModulePathPlaceholder = QStringLiteral("%APP%");
const char* const CopyrightTextKey = "license.copyright";
const char* const MottoTextKey = "motto";
constexpr int ZoomDurationMs = 350;

QString linkFileTemplate()
{
    // Both places are filled in a single arg call, so a percent sign in the temporary path is not
    // taken for a place marker. QTemporaryFile replaces the XXXXXX to make the name unique.
    return QDir::toNativeSeparators(LinkFileTemplate.arg(QDir::tempPath(), QString(QDir::separator())));
}
} // namespace

void MainWidget::linkActivated(QString link)
{
    const QUuid collection = Settings::uuidOfLastUsedCollection();
    if (link == QLatin1String(gCopyrightLinkKey) || link == QLatin1String(gMottoLinkKey)) {
        const char* key = link == QLatin1String(gCopyrightLinkKey) ? CopyrightTextKey : MottoTextKey;
        openLinkPage(link, Localizer::getTextByKey(collection, QLatin1String(key)));
    } else if (link == QLatin1String(gHeaderLinkKey)) {
        if (!m_headerLink.isEmpty())
            QDesktopServices::openUrl(QUrl(m_headerLink));
    }
}

// Writes the text into the link's own temporary page, reused by later clicks, and opens it.
void MainWidget::openLinkPage(const QString& link, const QString& text)
{
    // A reference into the map: an unknown link is inserted with a null pointer, and the
    // assignment below stores the new file there. The object must outlive this call, since
    // destroying it would delete the page the browser is about to read.
    QTemporaryFile*& file = m_linkFiles[link];
    if (!file)
        file = new QTemporaryFile(linkFileTemplate());
    if (file->open()) {
        // Emptied first: a shorter text must not keep the tail of a longer one.
        file->resize(0);
        file->write(text.toUtf8());
        // Closing flushes the text to disk before another program opens the page.
        file->close();
    }
    // If no file could be created, nothing is opened.
    if (QFileInfo::exists(file->fileName()))
        QDesktopServices::openUrl(QUrl::fromLocalFile(file->fileName()));
}

void MainWidget::helpButtonClicked()
{
    QString link = CollectionSettings::helpLink(Settings::uuidOfLastUsedCollection());
    if (link.contains(ModulePathPlaceholder, Qt::CaseInsensitive))
        link.replace(
            ModulePathPlaceholder, QFileInfo(Global::g_modulePath).canonicalFilePath(), Qt::CaseInsensitive);
    // An empty link gives an invalid QUrl, so a collection without help does nothing here.
    const QUrl url(link);
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

void MainWidget::zoomMyPaletteClicked()
{
    // A zoom while the view is still sliding out takes over the one animation; the pending
    // hide is dropped so that the view ends up shown.
    m_zoomAnimation->stop();
    disconnect(
        m_zoomAnimation, &QAbstractAnimation::finished, this, &MainWidget::unzoomMyPaletteAnimationFinished);
    m_myPaletteFull->raise();
    // Parked just beyond the right edge before the slide starts, because slideMyPaletteFullTo
    // takes the current position as its start.
    m_myPaletteFull->move(width(), 0);
    m_myPaletteFull->show();
    slideMyPaletteFullTo(QPoint(0, 0));
}

void MainWidget::unzoomMyPaletteClicked()
{
    m_zoomAnimation->stop();
    m_myPaletteFull->raise();
    // The unique connection keeps a second click during the slide from connecting twice. The view
    // leaves on the left: at a width of 800 it ends at -800.
    connect(m_zoomAnimation, &QAbstractAnimation::finished, this,
        &MainWidget::unzoomMyPaletteAnimationFinished, Qt::UniqueConnection);
    slideMyPaletteFullTo(QPoint(-width(), 0));
}

void MainWidget::slideMyPaletteFullTo(const QPoint& end)
{
    m_zoomAnimation->setTargetObject(m_myPaletteFull);
    m_zoomAnimation->setPropertyName("pos");
    // Starting from the current position lets an interrupted slide turn round without a jump.
    m_zoomAnimation->setStartValue(m_myPaletteFull->pos());
    m_zoomAnimation->setEndValue(end);
    m_zoomAnimation->setDuration(ZoomDurationMs);
    m_zoomAnimation->setEasingCurve(QEasingCurve::OutQuart);
    m_zoomAnimation->start();
}

void MainWidget::unzoomMyPaletteAnimationFinished()
{
    // Dropped at once, or the end of the next slide-in would hide the view again.
    disconnect(
        m_zoomAnimation, &QAbstractAnimation::finished, this, &MainWidget::unzoomMyPaletteAnimationFinished);
    m_myPaletteFull->hide();
}

void MainWidget::prepareCapsureWatcher()
{
    // An early return below leaves the signals blocked. That lasts until a later call finds a
    // folder and unblocks them at its end.
    m_capsureWatcher->blockSignals(true);
    // Qt prints a warning when removePaths gets an empty list, hence the checks.
    if (!m_capsureWatcher->files().isEmpty())
        m_capsureWatcher->removePaths(m_capsureWatcher->files());
    if (!m_capsureWatcher->directories().isEmpty())
        m_capsureWatcher->removePaths(m_capsureWatcher->directories());
    // Without this each further call would add another connection and one change would be handled
    // several times.
    disconnect(m_capsureWatcher, &QFileSystemWatcher::fileChanged, this, &MainWidget::capsureFileChanged);
    disconnect(
        m_capsureWatcher, &QFileSystemWatcher::directoryChanged, this, &MainWidget::capsureDirectoryChanged);

    if (m_capsureWatchFolder.isEmpty() || !QFileInfo(m_capsureWatchFolder).isDir())
        return;
    // The folder is watched besides the file, so that a file created later is noticed too.
    m_capsureWatcher->addPath(m_capsureWatchFolder);
    if (!m_capsureWatchFile.isEmpty() && QFileInfo::exists(m_capsureWatchFile))
        m_capsureWatcher->addPath(m_capsureWatchFile);
    connect(m_capsureWatcher, &QFileSystemWatcher::fileChanged, this, &MainWidget::capsureFileChanged);
    connect(
        m_capsureWatcher, &QFileSystemWatcher::directoryChanged, this, &MainWidget::capsureDirectoryChanged);
    m_capsureWatcher->blockSignals(false);
}

void MainWidget::capsureFileChanged(QString)
{
    // Keeps the watcher silent while the listeners handle the change.
    const QSignalBlocker blocker(m_capsureWatcher);
    emit onCapsureFileChanged(m_capsureWatchFile);
}

void MainWidget::capsureDirectoryChanged(QString)
{
    const QSignalBlocker blocker(m_capsureWatcher);
    if (QFileInfo::exists(m_capsureWatchFile)) {
        // QFileSystemWatcher drops a file that is deleted or renamed, so one that was replaced has
        // to be added again.
        if (!m_capsureWatcher->files().contains(m_capsureWatchFile))
            m_capsureWatcher->addPath(m_capsureWatchFile);
    } else if (m_capsureWatcher->files().contains(m_capsureWatchFile)) {
        m_capsureWatcher->removePath(m_capsureWatchFile);
    }
    emit onCapsureFileChanged(m_capsureWatchFile);
}

} // namespace Quarel
