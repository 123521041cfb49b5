#include "extension/PluginEntry.h"

#include "config/Settings.h"
#include "extension/ApplicationSkeleton.h"
#include "extension/FileManager.h"
#include "extension/Global.h"
#include "picker/AboutBox.h"
#include "picker/SKUPluginMainWindow.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibraryInfo>

#include <dlfcn.h>
#include <execinfo.h>

namespace {

const QString HostApplicationKey = QStringLiteral("SketchUp");
// The flags QApplication's public constructor of the 4.8.4 interface passed.
constexpr int LegacyApplicationFlags = 0x040804;

int g_argc = 0;

bool displayAvailable()
{
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY")
        || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

// Plug-ins (SQL driver, image readers, platforms) come from Qt's own folder only.
void restrictLibraryPaths()
{
    QCoreApplication::setLibraryPaths({ QLibraryInfo::path(QLibraryInfo::PluginsPath) });
}

} // namespace

extern "C" int InitPlugin()
{
    if (!QCoreApplication::instance() && !displayAvailable()) {
        qDebug().noquote() << "No display available: the picker cannot start.";
        return 0;
    }
    QCoreApplication::setAttribute(Qt::AA_PluginApplication, true);
    Quarel::Settings::setHostApplicationKey(HostApplicationKey);
    restrictLibraryPaths();
    if (!QCoreApplication::instance())
        new Quarel::ApplicationSkeleton(g_argc, nullptr, LegacyApplicationFlags);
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
    Quarel::AboutBox* box = Quarel::Global::aboutBox(nullptr, QString());
    box->setWindowModality(Qt::ApplicationModal);
    box->setVisible(true);
    QApplication::exec();
    delete box;
    return 0;
}
