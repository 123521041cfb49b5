#include "extension/HostProcess.h"

#include <QAtomicPointer>
#include <QCoreApplication>
#include <QThread>

#include <dlfcn.h>

namespace Quarel {

namespace {

// QCoreApplicationPrivate::theMainThread, exported by QtCore for Qt's own modules.
constexpr char MainThreadRecordSymbol[] = "_ZN23QCoreApplicationPrivate13theMainThreadE";

pthread_mutex_t g_startUp = PTHREAD_MUTEX_INITIALIZER;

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

HostProcess::StartUpLock::StartUpLock()
{
    pthread_mutex_lock(&g_startUp);
}

HostProcess::StartUpLock::~StartUpLock()
{
    pthread_mutex_unlock(&g_startUp);
}

} // namespace Quarel
