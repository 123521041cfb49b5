/*
 * Looks for the first platform Qt would try whose plug-in and display both work, by reading the
 * environment, the plug-in folders and the display sockets. unusableReason() drives the rest: it
 * takes the names from candidatePlatforms(), asks pluginInstalled() first and goes on to
 * displayProblem() only when a plug-in was found. An empty problem string means the platform can
 * be used, so the first one ends the search. The Wayland check closes its socket at once, while
 * the X11 check leaves its connection in m_x11, so the probe has to outlive the making of the
 * application object.
 */
#include "extension/PlatformProbe.h"

#include "extension/PluginMetaData.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace Quarel {

namespace {

const QString DefaultPlatform = QStringLiteral("xcb");
const QString X11Platform = QStringLiteral("xcb");
const QString WaylandPlatformPrefix = QStringLiteral("wayland");
const QString WaylandSession = QStringLiteral("wayland");
const QString X11Session = QStringLiteral("x11");
// Qt ignores a Wayland session type on this desktop.
const QString IgnoredWaylandDesktop = QStringLiteral("gnome");
const QString DefaultWaylandSocket = QStringLiteral("wayland-0");
const QString PlatformsFolder = QStringLiteral("platforms");
const QString PlatformInterface = QStringLiteral("QPlatformIntegrationFactoryInterface");
// Qt's loader takes these files of a plug-in folder for libraries.
const QString LibrarySuffix = QStringLiteral(".so");
const QString VersionedLibraryInfix = QStringLiteral(".so.");
// How long an X server has to answer a connection.
constexpr std::chrono::milliseconds X11AnswerDeadline { 1000 };

QString lowerEnvironment(const char* name)
{
    return qEnvironmentVariable(name).toLower();
}

bool pluginInFolder(const QString& folder, const QString& platform)
{
    // QDir takes an empty path for the working directory, so without this test an unset
    // QT_QPA_PLATFORM_PLUGIN_PATH would search whatever folder the host runs in.
    if (folder.isEmpty())
        return false;
    const QDir dir(folder);
    for (const QString& file : dir.entryList(QDir::Files)) {
        if (!file.endsWith(LibrarySuffix) && !file.contains(VersionedLibraryInfix))
            continue;
        const PluginMetaData metaData(dir.filePath(file));
        if (metaData.interfaceId().contains(PlatformInterface)
            && metaData.keys().contains(platform, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// With WAYLAND_DISPLAY unset and XDG_RUNTIME_DIR=/run/user/1000 the result is
// /run/user/1000/wayland-0. An absolute WAYLAND_DISPLAY is used as it is and needs no runtime
// folder.
QString waylandSocketPath()
{
    QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (name.isEmpty())
        name = DefaultWaylandSocket;
    if (QDir::isAbsolutePath(name))
        return name;
    const QString runtimeFolder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return runtimeFolder.isEmpty() ? QString() : QDir(runtimeFolder).filePath(name);
}

QString waylandProblem()
{
    const QString path = waylandSocketPath();
    if (path.isEmpty())
        return QStringLiteral("no Wayland socket: XDG_RUNTIME_DIR is not set");
    const QByteArray encoded = QFile::encodeName(path);
    sockaddr_un address {};
    // The zeroed address must keep at least one NUL after the path: with Linux's 108-byte
    // sun_path, 107 bytes pass and 108 are refused.
    if (encoded.size() >= qsizetype(sizeof address.sun_path))
        return QStringLiteral("the Wayland socket path \"%1\" is too long").arg(path);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    // Non-blocking: a compositor that accepts nobody (its queue full) does not hold start-up.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return QStringLiteral("no socket for Wayland");
    // A non-blocking Unix-domain connect succeeds or fails at once, so no wait follows; a full
    // queue counts as no answer.
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    if (!connected)
        return QStringLiteral("no Wayland compositor answers at \"%1\"").arg(path);
    return QString();
}

} // namespace

QString PlatformProbe::x11Problem()
{
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("DISPLAY is not set");
    return m_x11.connect(display, X11AnswerDeadline);
}

QStringList PlatformProbe::candidatePlatforms()
{
    QStringList names;
    const QString requested = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!requested.isEmpty()) {
        // "wayland;xcb:arg" gives wayland, then xcb. A value of only ";" leaves the list empty,
        // which unusableReason() reports as no platform named.
        for (const QString& entry : requested.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            names.append(entry.section(QLatin1Char(':'), 0, 0).toLower());
        return names;
    }
    const QString session = lowerEnvironment("XDG_SESSION_TYPE");
    if (session == X11Session) {
        names.append(X11Platform);
    } else if (session == WaylandSession
        && !lowerEnvironment("XDG_CURRENT_DESKTOP").contains(IgnoredWaylandDesktop)
        && !lowerEnvironment("XDG_SESSION_DESKTOP").contains(IgnoredWaylandDesktop)) {
        names.append(WaylandSession);
    }
    // A Wayland session yields wayland, then xcb; an x11 session has xcb already and does not get
    // it twice.
    if (!names.contains(DefaultPlatform))
        names.append(DefaultPlatform);
    return names;
}

bool PlatformProbe::pluginInstalled(const QString& platform)
{
    const QString qtFolder = QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath)).filePath(PlatformsFolder);
    return pluginInFolder(qtFolder, platform)
        || pluginInFolder(qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"), platform);
}

QString PlatformProbe::displayProblem(const QString& platform)
{
    if (platform == X11Platform)
        return x11Problem();
    if (platform.startsWith(WaylandPlatformPrefix))
        return waylandProblem();
    // A platform such as offscreen has no display to ask, so its installed plug-in is enough.
    return QString();
}

QString PlatformProbe::unusableReason()
{
    QStringList problems;
    for (const QString& platform : candidatePlatforms()) {
        QString problem;
        if (!pluginInstalled(platform))
            problem = QStringLiteral("no platform plug-in \"%1\"").arg(platform);
        else
            problem = displayProblem(platform);
        if (problem.isEmpty())
            return QString();
        problems.append(problem);
    }
    if (problems.isEmpty())
        return QStringLiteral("no platform named");
    return problems.join(QStringLiteral("; "));
}

} // namespace Quarel
