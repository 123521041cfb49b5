#include "extension/Global.h"

#include "config/CurrentCollection.h"
#include "config/Settings.h"
#include "database/DBManager.h"
#include "picker/AboutBox.h"
#include "picker/MainWidget.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFontDatabase>
#include <QSqlDatabase>

#include <libxml/parser.h>
#include <libxml/xmlversion.h>

static void registerResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace Quarel {

const QString Global::HostApplicationKey = QStringLiteral("SketchUp");
MainWidget* Global::g_mainWidget = nullptr;
QString Global::g_modulePath;
QWidget* Global::g_hostWindowWidget = nullptr;

namespace {
constexpr int ResultNoDriver = -1;
constexpr int ResultNoCollection = -3;

// Start-up fails silently for the user; one debug line names the cause.
int failed(int code, const QString& cause)
{
    qDebug().noquote() << QStringLiteral("Start-up failed (%1): %2.").arg(code).arg(cause);
    return code;
}
} // namespace

int Global::InitializePrerequisites(const QString& bundlePath, const QString& dataPath)
{
    registerResources();
    g_modulePath = bundlePath;
    DBManager::s_preferredLookupFolder = dataPath;
    if (!QSqlDatabase::isDriverAvailable(DBManager::DriverName))
        return failed(
            ResultNoDriver, QStringLiteral("the SQL driver %1 is not available").arg(DBManager::DriverName));
    if (DBManager::HasInstalledCollections() == DBManager::NoCollectionsInstalled)
        return failed(ResultNoCollection, QStringLiteral("no readable collection in \"%1\"").arg(dataPath));
    const QList<QUuid> installed = DBManager::GetInstalledCollectionUuidsInOrder();
    if (installed.isEmpty())
        return failed(ResultNoCollection,
            QStringLiteral("only the system-wide collection is installed in \"%1\"").arg(dataPath));
    const qint64 pid = QCoreApplication::applicationPid();
    // A stored collection that is null or no longer installed is replaced as well.
    const QUuid stored = Settings::uuidOfLastUsedCollection();
    const bool replaced
        = pid != Settings::hostApplicationPid() || stored.isNull() || !installed.contains(stored);
    CurrentCollection::makeCurrent(replaced ? installed.first() : stored);
    if (replaced)
        Settings::setHostApplicationPid(pid);
    xmlInitParser();
    // The XML readers need libxml2 2.9 or later: they cap the distinct names of a parse with
    // xmlDictSetLimit (new in 2.9), and the caps on outside files rest on the 2.9 parser's own limits
    // (one text, a name, nesting). With an older libxml2 in the host process those bounds do not
    // hold. The check stops nothing: it only warns on stderr (as for another major version).
    xmlCheckVersion(20900);
    return 0;
}

QIcon Global::getIcon()
{
    // Built once: a fresh icon per window would leave its rendered copies in the pixmap cache.
    static const QIcon icon = [] {
        QIcon built(QStringLiteral(":/image/ui/icon_16.png"));
        for (const char* size : { "32", "48", "64" })
            built.addFile(QStringLiteral(":/image/ui/icon_%1.png").arg(QLatin1String(size)), QSize(),
                QIcon::Normal, QIcon::Off);
        return built;
    }();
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
