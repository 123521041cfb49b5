#pragma once

#include <QByteArray>
#include <QString>

namespace Quarel {

// Writes the small shell script that prints a folder. The file is made beside its final name with
// mkstemp, given mode 0755 through its descriptor, written, synced and renamed over the final name, so
// that whatever stood there (a symbolic link too) is replaced and never followed.
class ScriptWriter
{
public:
    ScriptWriter() = delete;

    // A plain file name: not empty, not "." or "..", no "/" and no NUL.
    static bool isValidName(const QString& name);
    // `text` in single quotes for a POSIX shell, each ' written as '\''.
    static QString shellQuoted(const QString& text);
    // "#!/bin/sh", a printf command that prints `folder` and a line feed, and an empty last line.
    static QByteArray printFolderScript(const QString& folder);

    // False, with the reason in `error`, when the name is not valid or any step fails; no temporary
    // file is left behind.
    static bool write(const QString& folder, const QString& name, const QByteArray& content, QString* error);
};

} // namespace Quarel
