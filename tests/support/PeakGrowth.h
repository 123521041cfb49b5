#pragma once

// How far this process's resident memory peaks above where it stood when the measurement started.
// The kernel's high-water mark (VmHWM) is reset at the start, so that what earlier work in the same
// process reached does not hide the growth; memory the allocator holds free is returned first, so
// that it cannot be reused unseen.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QtGlobal>

#include <malloc.h>

class PeakGrowth
{
public:
    PeakGrowth()
    {
        malloc_trim(0);
        QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
        // Unbuffered: the mark is reset by the write itself, before the start is read.
        m_reset = clearRefs.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
            && clearRefs.write(ResetHighWaterMark) > 0;
        m_start = highWaterMarkKilobytes();
    }

    // False when the high-water mark could not be reset: the growth is then not measured.
    bool isMeasuring() const { return m_reset && m_start > 0; }

    qint64 kilobytes() const { return highWaterMarkKilobytes() - m_start; }

private:
    static constexpr char ResetHighWaterMark[] = "5";

    static qint64 highWaterMarkKilobytes()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray label("VmHWM:");
        const QList<QByteArray> lines = status.readAll().split('\n');
        for (const QByteArray& line : lines) {
            if (line.startsWith(label))
                return line.mid(label.size()).trimmed().split(' ').value(0).toLongLong();
        }
        return 0;
    }

    bool m_reset = false;
    qint64 m_start = 0;
};
