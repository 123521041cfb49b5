#include "extension/PluginEntry.h"

#include "config/Settings.h"
#include "extension/ApplicationSkeleton.h"
#include "extension/FileManager.h"
#include "extension/Global.h"
#include "extension/PlatformProbe.h"
#include "picker/AboutBox.h"
#include "picker/SKUPluginMainWindow.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibraryInfo>
#include <QThread>

#include <dlfcn.h>
#include <execinfo.h>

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

// Why an application object that exists already cannot run the picker on this thread; empty when
// it can. Qt's objects belong to the application object's thread, and windows need widgets.
QString unusableApplicationReason(const QCoreApplication& application)
{
    if (!qobject_cast<const QApplication*>(&application)) {
        return QStringLiteral("the application object (%1) is not a widgets application")
            .arg(QString::fromLatin1(application.metaObject()->className()));
    }
    if (!IsApplicationThread())
        return QStringLiteral("the application object lives on another thread");
    return QString();
}

// Windows open only on the application object's thread, and only with a widgets application.
bool canOpenWindow(const char* entry)
{
    if (IsApplicationThread() && qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
    qDebug().noquote() << QStringLiteral("%1: not on the thread of a widgets application object")
                              .arg(QString::fromLatin1(entry));
    return false;
}

} // namespace

bool IsApplicationThread()
{
    // A native thread id can be reused once its thread has ended; the thread's QThread object stays
    // while the application object lives, so no later thread is given it.
    const QCoreApplication* application = QCoreApplication::instance();
    return application != nullptr && QThread::currentThread() == application->thread();
}

extern "C" int InitPlugin()
{
    // A second load, or a host with an application object of its own, refuses like a missing
    // display, before anything touches Qt's or the program's state.
    if (const QCoreApplication* application = QCoreApplication::instance()) {
        const QString unusable = unusableApplicationReason(*application);
        if (!unusable.isEmpty()) {
            qDebug().noquote() << "The picker cannot start here:" << unusable;
            return 0;
        }
    }
    // Outlives the application object's construction: it holds the display connection it tried.
    Quarel::PlatformProbe probe;
    if (!QCoreApplication::instance()) {
        // Qt would abort the host when no platform can start.
        const QString unusable = probe.unusableReason();
        if (!unusable.isEmpty()) {
            qDebug().noquote() << "No display available: the picker cannot start:" << unusable;
            return 0;
        }
    }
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
