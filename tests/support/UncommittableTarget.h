#pragma once

// A save target whose temporary file is made and written but cannot be renamed into place, for
// root as for anyone: a chain of more symbolic links than one path lookup follows, ending at a
// folder. Looked up whole, the name fails with "too many levels of symbolic links", so a safe save
// takes it for no file yet; QSaveFile follows the links one at a time, writes its temporary file
// beside the folder, and the final rename onto the folder fails with "is a directory".

#include <QDir>
#include <QFile>
#include <QString>

// More than the 40 links one lookup follows, fewer than the 128 QSaveFile follows.
constexpr int UncommittableLinks = 50;

// Makes the folder "target" and the links "link-0" .. "link-49" to it in `folder`; the path of
// "link-0", or "" on failure.
inline QString makeUncommittableTarget(const QString& folder)
{
    const QDir dir(folder);
    if (!dir.mkdir(QStringLiteral("target")))
        return QString();
    const auto linkName = [](int index) { return QStringLiteral("link-%1").arg(index); };
    for (int index = 0; index < UncommittableLinks; ++index) {
        const QString next = index + 1 < UncommittableLinks ? linkName(index + 1) : QStringLiteral("target");
        if (!QFile::link(next, dir.filePath(linkName(index))))
            return QString();
    }
    return dir.filePath(linkName(0));
}
