/*
 * Builds a one-command shell script and puts it in place in one step. shellQuoted() feeds
 * printFolderScript(), while write() takes whatever bytes it is given. Within write() one reason
 * string carries the first failure past the remaining steps, so that the descriptor is closed
 * whatever failed and the temporary file ends up either renamed or unlinked.
 */
#include "installer/ScriptWriter.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quarel {

namespace {

constexpr mode_t ScriptMode = 0755;
const QString TemporaryTemplate = QStringLiteral(".pinverk-XXXXXX");

// Reads errno, so it has to run before another system call can overwrite the failed one's value.
QString systemError(const QString& step)
{
    return QStringLiteral("%1: %2").arg(step, QString::fromLocal8Bit(std::strerror(errno)));
}

bool writeAll(int fd, const QByteArray& content)
{
    const char* data = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        // write() may take fewer bytes than asked: if 60 of 100 are taken, the next turn offers
        // the last 40.
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

bool ScriptWriter::isValidName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(u'/') && !name.contains(QChar(u'\0'));
}

QString ScriptWriter::shellQuoted(const QString& text)
{
    QString quoted = text;
    // The quote is closed, an escaped one added and the quote opened again: it's becomes
    // 'it'\''s'.
    quoted.replace(u'\'', QLatin1String("'\\''"));
    return u'\'' + quoted + u'\'';
}

QByteArray ScriptWriter::printFolderScript(const QString& folder)
{
    const QStringList lines
        = { QStringLiteral("#!/bin/sh"), QStringLiteral("printf '%s\\n' ") + shellQuoted(folder), QString() };
    return lines.join(u'\n').toUtf8();
}

bool ScriptWriter::write(
    const QString& folder, const QString& name, const QByteArray& content, QString* error)
{
    if (!isValidName(name))
        return fail(error, QStringLiteral("not a plain file name: \"%1\"").arg(name));
    const QDir dir(folder);
    const QByteArray finalPath = QFile::encodeName(dir.filePath(name));
    // mkstemp replaces the six X's in this very buffer, so afterwards it holds the real name that
    // rename and unlink need. Sharing the final name's folder keeps the rename within one file
    // system.
    QByteArray temporaryPath = QFile::encodeName(dir.filePath(TemporaryTemplate));

    const int fd = ::mkstemp(temporaryPath.data());
    if (fd < 0)
        return fail(error, systemError(QStringLiteral("cannot create a file in %1").arg(folder)));

    QString reason;
    if (::fchmod(fd, ScriptMode) != 0)
        reason = systemError(QStringLiteral("fchmod"));
    else if (!writeAll(fd, content))
        reason = systemError(QStringLiteral("write"));
    else if (::fsync(fd) != 0)
        reason = systemError(QStringLiteral("fsync"));
    // close() can still report a failed write, but an earlier reason is kept.
    if (::close(fd) != 0 && reason.isEmpty())
        reason = systemError(QStringLiteral("close"));
    if (reason.isEmpty() && ::rename(temporaryPath.constData(), finalPath.constData()) != 0)
        reason = systemError(QStringLiteral("rename to %1").arg(QFile::decodeName(finalPath)));
    if (reason.isEmpty())
        return true;
    ::unlink(temporaryPath.constData());
    return fail(error, reason);
}

} // namespace Quarel
