#include "palette/core/InPlaceFileWriter.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quarel {

namespace {

QString systemError(const QString& step, int error)
{
    return QStringLiteral("%1: %2").arg(step, QString::fromLocal8Bit(std::strerror(error)));
}

// Writes `size` bytes at `offset`; the count written, short of `size` when a write failed, with its
// errno in `error`.
qint64 writeAt(int fd, const char* data, qint64 size, qint64 offset, int& error)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t written = ::pwrite(fd, data + done, size_t(size - done), off_t(offset + done));
        if (written > 0) {
            done += written;
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            error = written < 0 ? errno : ENOSPC;
            break;
        }
    }
    return done;
}

// The first `size` bytes of the file; false at a read error or an end of file before them.
bool readHead(int fd, qint64 size, QByteArray& head, int& error)
{
    head.resize(size);
    qint64 done = 0;
    while (done < size) {
        const ssize_t read = ::pread(fd, head.data() + done, size_t(size - done), off_t(done));
        if (read > 0) {
            done += read;
        } else if (read < 0 && errno == EINTR) {
            continue;
        } else {
            error = read < 0 ? errno : EIO;
            return false;
        }
    }
    return true;
}

// The size of a regular file; -1 when it cannot be read or the file is no regular file.
qint64 sizeOf(int fd)
{
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    return qint64(status.st_size);
}

class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    { }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// One overwrite of an open file: each step answers false with the reason in `why`; restore() then
// puts the old bytes and the old size back.
class Overwrite
{
public:
    Overwrite(int fd, qint64 oldSize, const QByteArray& bytes)
        : m_fd(fd)
        , m_oldSize(oldSize)
        , m_bytes(bytes)
    { }

    bool keepOldBytes(QString& why)
    {
        int error = 0;
        if (readHead(m_fd, qMin(m_oldSize, newSize()), m_oldHead, error))
            return true;
        why = systemError(QStringLiteral("reading the old file"), error);
        return false;
    }

    // Takes the room of the new bytes without touching an old byte. Where the file system reserves
    // none (fallocate unsupported), the new bytes past the old end are written now: only they can
    // need room, and a lack of it shows before the old bytes are overwritten.
    bool reserve(QString& why)
    {
        if (newSize() == 0)
            return true;
        int result = -1;
        do {
            result = ::fallocate(m_fd, 0, 0, off_t(newSize()));
        } while (result != 0 && errno == EINTR);
        if (result == 0) {
            m_overwriteEnd = newSize();
            return true;
        }
        if (errno != EOPNOTSUPP && errno != ENOSYS) {
            why = systemError(QStringLiteral("reserving room for the new file"), errno);
            return false;
        }
        m_overwriteEnd = qMin(m_oldSize, newSize());
        const qint64 tail = newSize() - m_overwriteEnd;
        int error = 0;
        if (writeAt(m_fd, m_bytes.constData() + m_overwriteEnd, tail, m_overwriteEnd, error) == tail)
            return true;
        why = systemError(QStringLiteral("writing past the end of the old file"), error);
        return false;
    }

    bool overwrite(QString& why)
    {
        int error = 0;
        m_overwritten = writeAt(m_fd, m_bytes.constData(), m_overwriteEnd, 0, error);
        if (m_overwritten != m_overwriteEnd) {
            why = systemError(QStringLiteral("overwriting the old file"), error);
            return false;
        }
        // A full disk or a quota can show only when the written pages reach the disk.
        if (::fsync(m_fd) != 0) {
            why = systemError(QStringLiteral("syncing the new file"), errno);
            return false;
        }
        return true;
    }

    // Cuts what is left of a longer old file; the cut reaches the disk with the file system's own
    // writeback, as a renamed temporary file does.
    bool cut(QString& why)
    {
        if (newSize() >= m_oldSize || ::ftruncate(m_fd, off_t(newSize())) == 0)
            return true;
        why = systemError(QStringLiteral("cutting the old file's tail"), errno);
        return false;
    }

    // False when the old bytes or the old size could not be put back.
    bool restore()
    {
        // A write that fails transfers nothing: the bytes it was given are still the old ones.
        int error = 0;
        const qint64 head = qMin(m_overwritten, qint64(m_oldHead.size()));
        bool restored = writeAt(m_fd, m_oldHead.constData(), head, 0, error) == head;
        const qint64 size = sizeOf(m_fd);
        if (size < 0 || (size != m_oldSize && ::ftruncate(m_fd, off_t(m_oldSize)) != 0))
            restored = false;
        return ::fsync(m_fd) == 0 && restored;
    }

private:
    qint64 newSize() const { return m_bytes.size(); }

    int m_fd;
    qint64 m_oldSize;
    const QByteArray& m_bytes;
    QByteArray m_oldHead;
    qint64 m_overwriteEnd = 0; // the new bytes in [0, m_overwriteEnd) overwrite old ones
    qint64 m_overwritten = 0; // of those, the bytes written
};

} // namespace

bool InPlaceFileWriter::write(const QString& path, const QByteArray& bytes, QString* reason)
{
    const auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    const Descriptor fd(
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0)
        return fail(systemError(QStringLiteral("opening the old file"), errno));
    const qint64 oldSize = sizeOf(fd.get());
    if (oldSize < 0)
        return fail(QStringLiteral("the old file is no regular file, or its size cannot be read"));

    Overwrite file(fd.get(), oldSize, bytes);
    QString why;
    if (!file.keepOldBytes(why))
        return fail(why);
    if (file.reserve(why) && file.overwrite(why) && file.cut(why))
        return true;
    if (!file.restore())
        why += QStringLiteral("; the old bytes could not all be put back");
    return fail(why);
}

} // namespace Quarel
