/*
 * Locates the installation's data folder and the bundle that encloses a loaded image. The data
 * lookup picks a base folder from the environment or the defaults, then fills it into the shared
 * folder pattern. The bundle lookup works on the file system alone, resolving links first and then
 * climbing the parents.
 */
#include "extension/FileManager.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {
const QString DataFolderPattern = QStringLiteral("%1%2Velk Ostin%2Zarnet%2SQLite");
const QString DefaultDataDirs = QStringLiteral("/usr/local/share:/usr/share");
const QString BundleSuffix = QStringLiteral(".bundle");
// Ends the link chase when links form a circle.
constexpr int MaxLinkHops = 64;
} // namespace

QString _getSystemAppDataPath()
{
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = DefaultDataDirs;
    const QStringList entries = dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // A value such as ":" is not empty but has no entries, so first() below would have nothing to
    // return.
    if (entries.isEmpty())
        return QString(QLatin1String(""));
    for (const QString& entry : entries) {
        const QString dataFolder
            = DataFolderPattern.arg(entry).replace(QStringLiteral("%2"), QStringLiteral("/"));
        if (QFileInfo(dataFolder).isDir())
            return entry;
    }
    // Start-up writes nothing outside the user's settings folder: a missing folder stays missing.
    return entries.first();
}

namespace Quarel {

QString FileManager::getSystemAppDataPath()
{
    return _getSystemAppDataPath();
}

QString FileManager::getPluginAppDataPath()
{
    QString path = DataFolderPattern;
    path.replace(QStringLiteral("%1"), getSystemAppDataPath());
    path.replace(QStringLiteral("%2"), QString(QDir::separator()));
    return path;
}

QString FileManager::bundleFolderOf(const QString& imagePath)
{
    QString path = QFileInfo(imagePath).absoluteFilePath();
    for (int hop = 0; hop < MaxLinkHops && QFileInfo(path).isSymLink(); ++hop) {
        const QString target = QFileInfo(path).symLinkTarget();
        if (target.isEmpty())
            break;
        path = target;
    }
    if (!QFileInfo::exists(path))
        return path;
    const QString imageFolder = QFileInfo(path).absolutePath();
    QFileInfo climb(path);
    // Climbs from the image towards the root, so the innermost bundle wins:
    // "/opt/A.bundle/Contents/x.so" gives "/opt/A.bundle". The root is its own parent, which ends
    // the loop.
    while (true) {
        if (climb.isDir() && climb.fileName().endsWith(BundleSuffix))
            return climb.absoluteFilePath();
        const QString parent = climb.absolutePath();
        if (climb.isRoot() || parent == climb.absoluteFilePath())
            break;
        climb = QFileInfo(parent);
    }
    return imageFolder;
}

} // namespace Quarel
