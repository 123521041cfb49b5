#pragma once

// The check of the UI-thread contract of database/ and config/ (see DBManager.h), for their sources.

#include "inc/ApplicationThread.h"

#include <QtGlobal>

namespace Quarel::DB {

// Ends the process when the calling thread is not the application object's (the UI thread).
// Checked in builds configured with ZUVOSKU_THREAD_CHECKS (the default in debug builds and in
// builds with the tests); other builds check nothing. Without an application object there is no UI
// thread yet, and nothing to check.
inline void assertOnUiThread(const char* where)
{
#ifdef ZUVOSKU_THREAD_CHECKS
    if (QCoreApplication::instance() != nullptr && !isApplicationThread(QThread::currentThread()))
        qFatal("%s: called on a thread other than the UI thread", where);
#else
    Q_UNUSED(where);
#endif
}

} // namespace Quarel::DB
