#pragma once

#include <pthread.h>

class QThread;

namespace Quarel {

// What start-up knows of the process it runs in.
//
// Qt has one main thread: the first thread that used Qt in the process (asked for its current
// thread, made an object). Qt records it in QCoreApplicationPrivate::theMainThread, which Qt
// exports for its own modules, and forgets it only when that thread's data goes (the thread has
// ended and no object lives on it). Windows take input only when the application object lives on
// that thread. Asking Qt which thread is current would make the calling thread the main one when
// there is none yet; `qtMainThread()` reads the record instead, so a load that is refused leaves
// Qt unclaimed.
class HostProcess
{
public:
    HostProcess() = delete;

    enum class QtMainThread { None, Current, Other };

    // Which thread Qt takes for its main thread, asked without making the caller's thread Qt's.
    static QtMainThread qtMainThread();
    // Qt's main thread; null when there is none yet.
    static QThread* qtMainThreadObject();

    // Held while a start-up runs and while a window check looks at the application object, so
    // that a second start-up waits and no check sees a half-made application object.
    class StartUpLock
    {
    public:
        StartUpLock();
        ~StartUpLock();
        StartUpLock(const StartUpLock&) = delete;
        StartUpLock& operator=(const StartUpLock&) = delete;
    };
};

} // namespace Quarel
