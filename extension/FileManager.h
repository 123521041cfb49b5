#pragma once

#include <QString>

namespace Quarel {

// Folders of the installation.
class FileManager
{
public:
    FileManager() = delete;

    // The system-wide application-support folder, or "".
    static QString getSystemAppDataPath();
    // The folder whose "Contents/Resources" holds the collection databases.
    static QString getPluginAppDataPath();
    // The nearest enclosing "*.bundle" folder of a loaded image, after following
    // symbolic links; the image's own folder when it lies in no bundle. A link
    // whose target is missing answers that target.
    static QString bundleFolderOf(const QString& imagePath);
};

} // namespace Quarel

// The platform side of the application-support lookup: the first entry of
// XDG_DATA_DIRS that holds the data folder, else the first entry (created when missing).
QString _getSystemAppDataPath();
