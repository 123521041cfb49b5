#pragma once

// Files handed in from outside (palette files, exchange files, property lists, string tables, the
// installer registry) are read only when they are regular files, and only up to a size cap: a named
// pipe would block the reading thread until a writer comes, a device such as /dev/zero never ends.
// The check opens without blocking and looks at what was opened, so a file swapped for a pipe
// between the look and the open is refused as well. Nothing is ever created.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quarel {

class OutsideFile
{
public:
    OutsideFile() = delete;

    enum class Status {
        Read,
        Missing, // nothing at the path
        NotRegular, // a folder, pipe, socket or device
        TooLarge, // more bytes than the cap
        Unreadable, // the file system refused it
    };

    struct Contents
    {
        Status status = Status::Unreadable;
        QByteArray bytes; // when read
        QString reason; // when not read
    };

    static Contents read(const QString& path, qint64 maxBytes)
    {
        if (path.isEmpty())
            return failed(Status::Missing, ENOENT);
        const QByteArray native = QFile::encodeName(path);
        struct stat info
        {
        };
        if (::stat(native.constData(), &info) != 0)
            return failed(openFailure(errno), errno);
        Contents verdict = checked(info, maxBytes);
        if (verdict.status != Status::Read)
            return verdict;
        return readOpened(path, maxBytes);
    }

    // The second half of `read`, after its look at the path: opens without blocking and reads only
    // when what was opened passes the check again. Called alone, it meets a path that was swapped
    // since that look.
    static Contents readOpened(const QString& path, qint64 maxBytes)
    {
        const int fd
            = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return failed(openFailure(errno), errno);
        struct stat info
        {
        };
        Contents verdict;
        if (::fstat(fd, &info) != 0) {
            verdict = failed(Status::Unreadable, errno);
        } else {
            verdict = checked(info, maxBytes);
            if (verdict.status == Status::Read)
                verdict = readAll(fd, info.st_size, maxBytes);
        }
        ::close(fd);
        return verdict;
    }

    static QString tooLargeReason(qint64 maxBytes)
    {
        return QStringLiteral("larger than %1 bytes").arg(maxBytes);
    }

private:
    // Nothing at the path, or a folder on the way is not one: missing; anything else: unreadable.
    static Status openFailure(int error)
    {
        return error == ENOENT || error == ENOTDIR ? Status::Missing : Status::Unreadable;
    }

    static Contents failed(Status status, int error)
    {
        Contents contents;
        contents.status = status;
        contents.reason = status == Status::Missing ? QStringLiteral("no such file")
                                                    : QString::fromLocal8Bit(std::strerror(error));
        return contents;
    }

    static Contents checked(const struct stat& info, qint64 maxBytes)
    {
        Contents contents;
        if (!S_ISREG(info.st_mode)) {
            contents.status = Status::NotRegular;
            contents.reason = QStringLiteral("not a regular file");
        } else if (info.st_size > maxBytes) {
            contents.status = Status::TooLarge;
            contents.reason = tooLargeReason(maxBytes);
        } else {
            contents.status = Status::Read;
        }
        return contents;
    }

    // Bounded again while reading: the file may grow after it was measured.
    static Contents readAll(int fd, qint64 expectedBytes, qint64 maxBytes)
    {
        constexpr qint64 ChunkSize = 64 * 1024;
        Contents contents;
        contents.status = Status::Read;
        contents.bytes.reserve(qMin(expectedBytes, maxBytes) + ChunkSize);
        for (;;) {
            const qint64 offset = contents.bytes.size();
            contents.bytes.resize(offset + ChunkSize);
            const ssize_t count = ::read(fd, contents.bytes.data() + offset, size_t(ChunkSize));
            if (count < 0 && errno == EINTR) {
                contents.bytes.resize(offset);
                continue;
            }
            if (count < 0) {
                const int error = errno;
                return failed(Status::Unreadable, error);
            }
            contents.bytes.resize(offset + count);
            if (contents.bytes.size() > maxBytes) {
                contents.bytes.clear();
                contents.status = Status::TooLarge;
                contents.reason = tooLargeReason(maxBytes);
                return contents;
            }
            if (count == 0)
                return contents;
        }
    }
};

} // namespace Quarel
