#include "extension/Global.h"

#include "config/Settings.h"
#include "database/DBManager.h"
#include "picker/AboutBox.h"
#include "picker/MainWidget.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QSqlDatabase>

#include <libxml/parser.h>
#include <libxml/xmlversion.h>

static void registerResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace Quarel {

MainWidget* Global::g_mainWidget = nullptr;
QString Global::g_modulePath;
QWidget* Global::g_hostWindowWidget = nullptr;

namespace {
constexpr int ResultNoDriver = -1;
constexpr int ResultNoCollection = -3;
} // namespace

int Global::InitializePrerequisites(const QString& bundlePath, const QString& dataPath)
{
    registerResources();
    g_modulePath = bundlePath;
    DBManager::s_preferredLookupFolder = dataPath;
    if (!QSqlDatabase::isDriverAvailable(DBManager::DriverName))
        return ResultNoDriver;
    if (DBManager::HasInstalledCollections() == DBManager::NoCollectionsInstalled)
        return ResultNoCollection;
    const QList<QUuid> installed = DBManager::GetInstalledCollectionUuidsInOrder();
    if (installed.isEmpty())
        return ResultNoCollection;
    const qint64 pid = QCoreApplication::applicationPid();
    // A stored collection that is null or no longer installed is replaced as well.
    const QUuid stored = Settings::uuidOfLastUsedCollection();
    if (pid != Settings::hostApplicationPid() || stored.isNull() || !installed.contains(stored)) {
        Settings::setUuidOfLastUsedCollection(installed.first());
        Settings::setHostApplicationPid(pid);
    }
    DBManager::selectedCollectionChanged(Settings::uuidOfLastUsedCollection());
    xmlInitParser();
    xmlCheckVersion(20900);
    return 0;
}

QIcon Global::getIcon()
{
    QIcon icon(QStringLiteral(":/image/ui/icon_16.png"));
    for (const char* size : { "32", "48", "64" })
        icon.addFile(QStringLiteral(":/image/ui/icon_%1.png").arg(QLatin1String(size)), QSize(),
            QIcon::Normal, QIcon::Off);
    return icon;
}

MainWidget* Global::createMainWidget(QWidget* parent, QWidget* hostWindow)
{
    g_mainWidget = new MainWidget(g_mainWidget, parent);
    g_hostWindowWidget = hostWindow;
    return g_mainWidget;
}

AboutBox* Global::aboutBox(QWidget* parent, QString)
{
    return new AboutBox(parent, QString());
}

void Global::Housekeepeing()
{
    QFontDatabase::removeAllApplicationFonts();
}

void Global::initiateSoftwareUpdateCheck() { }

} // namespace Quarel
