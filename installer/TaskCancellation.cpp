/*
 * One mutex guards both the flag and the group, and is held while start() runs, so start() must
 * not call back into this object. The flag is never cleared.
 */
#include "installer/TaskCancellation.h"

#include <csignal>

namespace Quarel {

void TaskCancellation::cancel()
{
    const QMutexLocker lock(&m_mutex);
    m_cancelled = true;
    // A negative number addresses the whole group; zero would mean the caller's own, hence the
    // test.
    if (m_processGroup > 0)
        ::kill(-pid_t(m_processGroup), SIGKILL);
}

bool TaskCancellation::isCancelled() const
{
    const QMutexLocker lock(&m_mutex);
    return m_cancelled;
}

bool TaskCancellation::startUnlessCancelled(const std::function<qint64()>& start)
{
    const QMutexLocker lock(&m_mutex);
    if (m_cancelled)
        return false;
    m_processGroup = start();
    return true;
}

void TaskCancellation::finished()
{
    const QMutexLocker lock(&m_mutex);
    m_processGroup = 0;
}

} // namespace Quarel
