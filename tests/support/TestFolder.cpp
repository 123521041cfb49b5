/*
 * Creates Contents/Resources inside a temporary directory and builds the paths below its root.
 */
#include "support/TestFolder.h"

#include <QDir>

TestFolder::TestFolder()
{
    // mkpath makes both folder levels in one call.
    QDir(m_dir.path()).mkpath(QStringLiteral("Contents/Resources"));
}

QString TestFolder::resources() const
{
    return m_dir.filePath(QStringLiteral("Contents/Resources"));
}

QString TestFolder::databasePath(const QString& fileName) const
{
    return resources() + QLatin1Char('/') + fileName;
}
