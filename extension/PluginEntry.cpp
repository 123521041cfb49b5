#include "extension/PluginEntry.h"

#include "config/Settings.h"
#include "extension/ApplicationSkeleton.h"
#include "extension/FileManager.h"
#include "extension/Global.h"
#include "extension/HostProcess.h"
#include "extension/PlatformProbe.h"
#include "inc/ApplicationThread.h"
#include "picker/AboutBox.h"
#include "picker/SKUPluginMainWindow.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibraryInfo>
#include <QThread>

#include <dlfcn.h>
#include <execinfo.h>

#include <cstdio>

namespace {

// The flags QApplication's public constructor of the 4.8.4 interface passed.
constexpr int LegacyApplicationFlags = 0x040804;

// The application object keeps references to its arguments: process-wide. The one
// argument names the program, from which Qt takes the windows' WM_CLASS instance name.
char g_programName[] = "Zuvosku";
char* g_argv[] = { g_programName, nullptr };
int g_argc = 1;

// Plug-ins (SQL driver, image readers, platforms) come from Qt's own folder only.
void restrictLibraryPaths()
{
    QCoreApplication::setLibraryPaths({ QLibraryInfo::path(QLibraryInfo::PluginsPath) });
}

// A refused start-up's debug line. Qt's first message in a process reads its logging rules
// through a QFile, and every QDebug stream makes a QObject: while Qt has no main thread, either
// would make this thread the main one (see HostProcess.h), so the line goes straight to stderr,
// where Qt's default handler would have put it.
void writeRefusal(const QString& line)
{
    if (Quarel::HostProcess::qtMainThreadObject()) {
        qDebug().noquote() << line;
        return;
    }
    std::fputs(qPrintable(line + QLatin1Char('\n')), stderr);
}

// Why an application object that exists already cannot run the picker on this thread; empty when
// it can. Qt's objects belong to the application object's thread, windows need widgets, and
// windows take input only when that thread is Qt's main thread.
QString unusableApplicationReason(const QCoreApplication& application)
{
    if (!qobject_cast<const QApplication*>(&application)) {
        return QStringLiteral("the application object (%1) is not a widgets application")
            .arg(QString::fromLatin1(application.metaObject()->className()));
    }
    // Without a main thread Qt would take this one on being asked for the current thread.
    const QThread* main = Quarel::HostProcess::qtMainThreadObject();
    if (main && !Quarel::isApplicationThread(QThread::currentThread()))
        return QStringLiteral("the application object lives on another thread");
    if (application.thread() != main)
        return QStringLiteral("the application object was not made on Qt's main thread");
    return QString();
}

// Why start-up cannot run on this thread, asked before anything touches Qt's or the program's
// state; empty when it can.
QString refusalReason()
{
    if (Quarel::HostProcess::isForkOfStartedHost())
        return QStringLiteral("this process is a fork of the one that started the picker");
    if (const QCoreApplication* application = QCoreApplication::instance())
        return unusableApplicationReason(*application);
    if (Quarel::HostProcess::qtMainThread() == Quarel::HostProcess::QtMainThread::Other)
        return QStringLiteral("Qt's main thread is another thread");
    return QString();
}

// Windows open only on the application object's thread, and only with a widgets application, and
// never in a forked child: it shares its parent's display connection.
bool canOpenWindow(const char* entry)
{
    const QString name = QString::fromLatin1(entry);
    if (Quarel::HostProcess::isForkOfStartedHost()) {
        writeRefusal(QStringLiteral("%1: the picker cannot run in a forked process").arg(name));
        return false;
    }
    const Quarel::HostProcess::StartUpLock settled;
    if (IsApplicationThread() && qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
    writeRefusal(QStringLiteral("%1: not on the thread of a widgets application object").arg(name));
    return false;
}

} // namespace

bool IsApplicationThread()
{
    // Windows take input only on Qt's main thread, asked first: while Qt has none, asking Qt for the
    // current thread would make this one its main thread.
    return Quarel::HostProcess::qtMainThread() == Quarel::HostProcess::QtMainThread::Current
        && Quarel::isApplicationThread(QThread::currentThread());
}

extern "C" int InitPlugin()
{
    // One start-up at a time: a second one, on another thread, finds the first one's application
    // object and is refused.
    const Quarel::HostProcess::StartUpLock startingUp;
    // A second load, a host with an application object or a main thread of its own, or a forked
    // child refuses like a missing display, before anything touches Qt's or the program's state.
    const QString refusal = refusalReason();
    if (!refusal.isEmpty()) {
        writeRefusal(QStringLiteral("The picker cannot start here: ") + refusal);
        return 0;
    }
    // Outlives the application object's construction: it holds the display connection it tried.
    Quarel::PlatformProbe probe;
    if (!QCoreApplication::instance()) {
        // Qt would abort the host when no platform can start.
        const QString unusable = probe.unusableReason();
        if (!unusable.isEmpty()) {
            writeRefusal(QStringLiteral("No display available: the picker cannot start: ") + unusable);
            return 0;
        }
    }
    Quarel::HostProcess::watchForks();
    QCoreApplication::setAttribute(Qt::AA_PluginApplication, true);
    Quarel::Settings::setHostApplicationKey(Quarel::Global::HostApplicationKey);
    restrictLibraryPaths();
    if (!QCoreApplication::instance()) {
        new Quarel::ApplicationSkeleton(g_argc, g_argv, LegacyApplicationFlags);
        // The WM_CLASS class name of every window.
        QCoreApplication::setApplicationName(QString::fromLatin1(g_programName));
    }
    restrictLibraryPaths();
    const QString bundle = GetBundlePath();
    const QString data = Quarel::FileManager::getPluginAppDataPath();
    return Quarel::Global::InitializePrerequisites(bundle, data) >= 0 ? 1 : 0;
}

QString GetBundlePath()
{
    void* frame[1] = { nullptr };
    if (backtrace(frame, 1) < 1)
        return QString();
    Dl_info info {};
    if (dladdr(frame[0], &info) == 0 || !info.dli_fname)
        return QString();
    return Quarel::FileManager::bundleFolderOf(QString::fromUtf8(info.dli_fname));
}

extern "C" int ShowPickerDialog(SKUPickerData* data)
{
    if (!canOpenWindow("ShowPickerDialog"))
        return 0;
    auto* dialog = new SKUPluginMainWindow(data, nullptr);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setVisible(true);
    QApplication::exec();
    const int result = dialog->result();
    delete dialog;
    return result;
}

extern "C" int ShowPickerAboutDialog()
{
    if (!canOpenWindow("ShowPickerAboutDialog"))
        return 0;
    Quarel::AboutBox* box = Quarel::Global::aboutBox(nullptr, QString());
    box->setWindowModality(Qt::ApplicationModal);
    box->setVisible(true);
    QApplication::exec();
    delete box;
    return 0;
}
