#pragma once

// The program's thread rule: Qt's objects, the windows, the collection connections and the settings
// store belong to the thread the application object lives on (the UI thread). The extension opens
// windows only there (extension/PluginEntry.h), and database/ and config/ run only there
// (database/UiThreadCheck.h).

#include <QCoreApplication>
#include <QThread>

namespace Quarel {

// True when `thread` is the application object's thread; false while there is no application
// object. Threads are told apart as Qt tells them, by their QThread objects: a native thread id can
// be reused once its thread has ended, while the application object's thread keeps its QThread
// object as long as the application object lives, so no later thread is taken for it.
inline bool isApplicationThread(const QThread* thread)
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application != nullptr && thread == application->thread();
}

} // namespace Quarel
