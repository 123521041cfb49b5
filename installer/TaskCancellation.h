#pragma once

#include <QMutex>
#include <QtGlobal>
#include <functional>

namespace Quarel {

// Lets one thread end the commands that another thread runs through NTSynchronousTask: cancel() ends
// the command running at that moment with its whole process group, at once, and keeps any later
// command from starting. Used by the pane, whose search runs on a thread of its own, when it goes away.
class TaskCancellation
{
public:
    TaskCancellation() = default;
    TaskCancellation(const TaskCancellation&) = delete;
    TaskCancellation& operator=(const TaskCancellation&) = delete;

    void cancel();
    bool isCancelled() const;

    // Runs `start`, which launches a command and answers its process group (0 when it did not start),
    // unless cancel() has come first; false, without running it, then. A cancel() from another thread
    // waits until the group is known, so it never misses a command that has just started.
    bool startUnlessCancelled(const std::function<qint64()>& start);
    // The command has ended; its group is no longer this object's to end.
    void finished();

private:
    mutable QMutex m_mutex;
    bool m_cancelled = false;
    qint64 m_processGroup = 0;
};

} // namespace Quarel
