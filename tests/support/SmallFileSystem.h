#pragma once

// A small file system mounted for one test, to fill up: a tmpfs, which reserves room on request
// (fallocate), or an ext2 image on a loop device, which cannot. Mounting needs root (CAP_SYS_ADMIN)
// and, for ext2, mkfs.ext2 and mount with loop devices; where it fails, reason() says why, for
// QSKIP. Unmounted (lazily) when the object goes.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

class SmallFileSystem
{
public:
    enum Kind { Tmpfs, Ext2 };

    // Mounts a file system of `kibibytes` on the empty folder `mountPoint`; an ext2 image is made
    // beside it ("<mountPoint>.img").
    SmallFileSystem(Kind kind, const QString& mountPoint, int kibibytes)
        : m_mountPoint(mountPoint)
    {
        if (kind == Tmpfs)
            mountTmpfs(kibibytes);
        else
            mountExt2(kibibytes);
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            umount2(QFile::encodeName(m_mountPoint).constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool isMounted() const { return m_mounted; }
    QString reason() const { return m_reason; }

    qint64 blockSize() const { return status().f_bsize; }
    qint64 freeBlocks() const { return qint64(status().f_bavail); }

    // Whether a file here can be given room ahead of its bytes (fallocate).
    bool reservesRoom() const
    {
        const QByteArray probe = QFile::encodeName(m_mountPoint + QStringLiteral("/probe"));
        const int fd = open(probe.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const bool reserved = fallocate(fd, 0, 0, 1) == 0;
        close(fd);
        unlink(probe.constData());
        return reserved;
    }

    // Fills the file system with the file "filler" until `blocks` blocks are left free; false when
    // the file system then has another count free.
    bool fill(qint64 blocks)
    {
        const QByteArray filler = QFile::encodeName(m_mountPoint + QStringLiteral("/filler"));
        const int fd = open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const QByteArray block(int(blockSize()), 'f');
        qint64 size = 0;
        while (write(fd, block.constData(), size_t(block.size())) == block.size())
            size += block.size();
        const bool cut = ftruncate(fd, qMax<qint64>(0, size - blocks * block.size())) == 0;
        const bool synced = fsync(fd) == 0;
        close(fd);
        return cut && synced && freeBlocks() == blocks;
    }

private:
    struct statvfs status() const
    {
        struct statvfs result;
        if (statvfs(QFile::encodeName(m_mountPoint).constData(), &result) != 0)
            std::memset(&result, 0, sizeof result);
        return result;
    }

    void mountTmpfs(int kibibytes)
    {
        const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k,mode=0755";
        m_mounted = mount("tmpfs", QFile::encodeName(m_mountPoint).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                        options.constData())
            == 0;
        if (!m_mounted)
            m_reason = QStringLiteral("mounting a tmpfs needs root: %1")
                           .arg(QString::fromLocal8Bit(strerror(errno)));
    }

    void mountExt2(int kibibytes)
    {
        const QString image = m_mountPoint + QStringLiteral(".img");
        const QStringList systemFolders { QStringLiteral("/usr/sbin"), QStringLiteral("/sbin") };
        QString mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.ext2"));
        if (mkfs.isEmpty())
            mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.ext2"), systemFolders);
        QFile file(image);
        if (mkfs.isEmpty() || !file.open(QIODevice::WriteOnly) || !file.resize(qint64(kibibytes) * 1024)) {
            m_reason = QStringLiteral("no mkfs.ext2, or no room for an image");
            return;
        }
        file.close();
        // 1 KiB blocks, no blocks kept for root, few inodes.
        if (!run(mkfs,
                { QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-b"), QStringLiteral("1024"),
                    QStringLiteral("-m"), QStringLiteral("0"), QStringLiteral("-N"), QStringLiteral("16"),
                    image }))
            return;
        m_mounted = run(
            QStringLiteral("mount"), { QStringLiteral("-o"), QStringLiteral("loop"), image, m_mountPoint });
    }

    bool run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        if (process.waitForFinished(RunMilliseconds) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0)
            return true;
        m_reason = QStringLiteral("%1 failed (mounting a loop device needs root): %2")
                       .arg(program, QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
        return false;
    }

    // A backstop against a hung tool; both take milliseconds.
    static constexpr int RunMilliseconds = 60000;

    QString m_mountPoint;
    bool m_mounted = false;
    QString m_reason;
};
