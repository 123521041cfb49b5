#include "extension/HostProcess.h"

#include <QAtomicPointer>
#include <QCoreApplication>
#include <QThread>

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace Quarel {

namespace {

// QCoreApplicationPrivate::theMainThread, exported by QtCore for Qt's own modules.
constexpr char MainThreadRecordSymbol[] = "_ZN23QCoreApplicationPrivate13theMainThreadE";

pthread_mutex_t g_startUp = PTHREAD_MUTEX_INITIALIZER;
std::atomic<bool> g_startUpHeld { false };
std::atomic<bool> g_forkOfStartedHost { false };

// The record in the QtCore this library uses (the host may have loaded it privately); null when
// that QtCore does not export it.
const QBasicAtomicPointer<QThread>* findMainThreadRecord()
{
    Dl_info info {};
    if (dladdr(reinterpret_cast<const void*>(&qVersion), &info) == 0 || !info.dli_fname)
        return nullptr;
    void* qtCore = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (!qtCore)
        return nullptr;
    void* record = dlsym(qtCore, MainThreadRecordSymbol);
    dlclose(qtCore); // only drops the reference RTLD_NOLOAD took
    return static_cast<const QBasicAtomicPointer<QThread>*>(record);
}

// Ends a marked child with the status exit() was given, before the exit handlers registered in
// the parent: they may wait for threads this process does not have.
void endForkedChild(int status, void*)
{
    std::fflush(nullptr);
    _exit(status);
}

} // namespace

QThread* HostProcess::qtMainThreadObject()
{
    static const QBasicAtomicPointer<QThread>* const record = findMainThreadRecord();
    if (record)
        return record->loadAcquire();
    // Without the record only an application object tells.
    const QCoreApplication* application = QCoreApplication::instance();
    return application ? application->thread() : nullptr;
}

HostProcess::QtMainThread HostProcess::qtMainThread()
{
    const QThread* main = qtMainThreadObject();
    if (!main)
        return QtMainThread::None;
    // Qt has a main thread: asking for the current one cannot make this one main.
    return QThread::currentThread() == main ? QtMainThread::Current : QtMainThread::Other;
}

void HostProcess::watchForks()
{
    static const bool watching = pthread_atfork(nullptr, nullptr, &HostProcess::inForkedChild) == 0;
    Q_UNUSED(watching)
}

bool HostProcess::isForkOfStartedHost()
{
    return g_forkOfStartedHost.load();
}

void HostProcess::inForkedChild()
{
    // The thread that held the lock, if any, is not in this process.
    const bool started = QCoreApplication::instance() != nullptr || g_startUpHeld.load();
    pthread_mutex_init(&g_startUp, nullptr);
    g_startUpHeld = false;
    if (!started)
        return;
    g_forkOfStartedHost = true;
    // Registered after every handler of the parent, so it runs before them.
    on_exit(&endForkedChild, nullptr);
}

HostProcess::StartUpLock::StartUpLock()
{
    pthread_mutex_lock(&g_startUp);
    g_startUpHeld = true;
}

HostProcess::StartUpLock::~StartUpLock()
{
    g_startUpHeld = false;
    pthread_mutex_unlock(&g_startUp);
}

} // namespace Quarel
