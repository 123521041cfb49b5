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
//
// fork: the child has only the thread that forked. The application object and its display
// connection belong to the parent, and Qt's exit handlers in the child would wait for threads
// the parent started (the D-Bus connection thread once a window was shown). A child forked once
// the picker had started is marked, and its exit skips the exit handlers registered before the
// fork: it flushes the C streams and ends with the status it was given.
class HostProcess
{
public:
    HostProcess() = delete;

    enum class QtMainThread { None, Current, Other };

    // Which thread Qt takes for its main thread, asked without making the caller's thread Qt's.
    static QtMainThread qtMainThread();
    // Qt's main thread; null when there is none yet.
    static QThread* qtMainThreadObject();

    // Marks the children forked from now on (once per process).
    static void watchForks();
    // True in a child forked once an application object existed or a start-up was running.
    static bool isForkOfStartedHost();

    // Held while a start-up runs and while a window check looks at the application object, so
    // that a second start-up waits and no check sees a half-made application object. A forked
    // child starts with it free.
    class StartUpLock
    {
    public:
        StartUpLock();
        ~StartUpLock();
        StartUpLock(const StartUpLock&) = delete;
        StartUpLock& operator=(const StartUpLock&) = delete;
    };

private:
    static void inForkedChild();
};

} // namespace Quarel
