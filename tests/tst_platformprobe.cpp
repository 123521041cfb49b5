#include "extension/PlatformProbe.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>

using namespace Quarel;

namespace {

constexpr int ServerPatienceMilliseconds = 10000;

const QList<QByteArray> ProbedVariables { "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR",
    "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "QT_QPA_PLATFORM_PLUGIN_PATH" };

// "NAME=value" pairs; every other probed variable is unset.
void setEnvironment(const QStringList& assignments)
{
    for (const QByteArray& name : ProbedVariables)
        qunsetenv(name.constData());
    for (const QString& assignment : assignments)
        qputenv(assignment.section(QLatin1Char('='), 0, 0).toLatin1().constData(),
            assignment.section(QLatin1Char('='), 1).toLocal8Bit());
}

// A Unix socket that accepts connections, as a compositor's does; -1 on failure.
int listeningSocket(const QString& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = path.toLocal8Bit();
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The name of the X server socket of a local display (":N" or ":N.S"), as the server binds it.
QByteArray xServerSocket(const QByteArray& display)
{
    return "/tmp/.X11-unix/X" + display.mid(1).split('.').constFirst();
}

// This process's connections to the X server socket `socketName`: its Unix sockets whose peer is
// bound to that name, abstract or in the file system. A connection closed here is gone from this
// count at once, whenever the server notices.
int connectionsTo(const QByteArray& socketName)
{
    int count = 0;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& entry :
        descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        sockaddr_un peer {};
        socklen_t size = sizeof peer;
        if (getpeername(entry.toInt(), reinterpret_cast<sockaddr*>(&peer), &size) != 0
            || peer.sun_family != AF_UNIX || size <= offsetof(sockaddr_un, sun_path))
            continue;
        const int nameSize = int(size - offsetof(sockaddr_un, sun_path));
        const QByteArray name = peer.sun_path[0] == '\0' ? QByteArray(peer.sun_path + 1, nameSize - 1)
                                                         : QByteArray(peer.sun_path);
        if (name == socketName)
            ++count;
    }
    return count;
}

// A connection to `display` that has answered a round trip. Connecting while the server resets
// (its last client has just left) fails or is dropped: tried again until one holds, for at most
// `patience` milliseconds. Null when none held.
xcb_connection_t* lastingConnection(const QByteArray& display, int patience)
{
    xcb_connection_t* connection = nullptr;
    const bool held = QTest::qWaitFor(
        [&] {
            connection = xcb_connect(display.constData(), nullptr);
            if (!xcb_connection_has_error(connection)) {
                xcb_get_input_focus_reply_t* reply
                    = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
                std::free(reply);
                if (reply)
                    return true;
            }
            xcb_disconnect(connection);
            connection = nullptr;
            return false;
        },
        patience);
    return held ? connection : nullptr;
}

} // namespace

class TestPlatformProbe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void candidates_data();
    void candidates();
    void unusableReason_data();
    void unusableReason();
    void waylandSocket();
    void nextClientConnectsWhileTheProbeLives();

private:
    QHash<QByteArray, QByteArray> m_saved;
};

void TestPlatformProbe::initTestCase()
{
    // A connection the server drops reports an error instead of ending the test process.
    std::signal(SIGPIPE, SIG_IGN);
    for (const QByteArray& name : ProbedVariables) {
        if (qEnvironmentVariableIsSet(name.constData()))
            m_saved.insert(name, qgetenv(name.constData()));
    }
}

void TestPlatformProbe::cleanupTestCase()
{
    setEnvironment({});
    for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it)
        qputenv(it.key().constData(), it.value());
}

void TestPlatformProbe::candidates_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("nothing set: the default") << QStringList {} << QStringList { "xcb" };
    QTest::newRow("requested, lower-cased, arguments dropped")
        << QStringList { "QT_QPA_PLATFORM=OffScreen:fontengine=freetype" } << QStringList { "offscreen" };
    QTest::newRow("a list in order") << QStringList { "QT_QPA_PLATFORM=wayland;;xcb" }
                                     << QStringList { "wayland", "xcb" };
    QTest::newRow("request beats session")
        << QStringList { "QT_QPA_PLATFORM=vnc", "XDG_SESSION_TYPE=wayland" } << QStringList { "vnc" };
    QTest::newRow("wayland session, default behind")
        << QStringList { "XDG_SESSION_TYPE=wayland" } << QStringList { "wayland", "xcb" };
    QTest::newRow("wayland session on the ignored desktop") << QStringList { "XDG_SESSION_TYPE=wayland",
        "XDG_CURRENT_DESKTOP=ubuntu:GNOME" } << QStringList { "xcb" };
    QTest::newRow("x11 session") << QStringList { "XDG_SESSION_TYPE=x11" } << QStringList { "xcb" };
    QTest::newRow("tty session") << QStringList { "XDG_SESSION_TYPE=tty" } << QStringList { "xcb" };
}

void TestPlatformProbe::candidates()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, expected);
    setEnvironment(environment);
    QCOMPARE(PlatformProbe::candidatePlatforms(), expected);
}

void TestPlatformProbe::unusableReason_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing set") << QStringList {} << QStringLiteral("DISPLAY is not set");
    QTest::newRow("nobody listens") << QStringList { "DISPLAY=:4242" }
                                    << QStringLiteral("no X server answers at DISPLAY \":4242\"");
    QTest::newRow("garbage display") << QStringList { "DISPLAY=garbage" }
                                     << QStringLiteral("no X server answers at DISPLAY \"garbage\"");
    QTest::newRow("only a wayland display: Qt still takes xcb")
        << QStringList { "WAYLAND_DISPLAY=wayland-0" } << QStringLiteral("DISPLAY is not set");
    QTest::newRow("wayland without its plug-in") << QStringList { "QT_QPA_PLATFORM=wayland",
        "WAYLAND_DISPLAY=wayland-0" } << QStringLiteral("no platform plug-in \"wayland\"");
    QTest::newRow("bogus platform") << QStringList { "QT_QPA_PLATFORM=bogus" }
                                    << QStringLiteral("no platform plug-in \"bogus\"");
    QTest::newRow("every try fails") << QStringList {
        "XDG_SESSION_TYPE=wayland", "DISPLAY=:4242"
    } << QStringLiteral("no platform plug-in \"wayland\"; no X server answers at DISPLAY \":4242\"");
    QTest::newRow("an empty list") << QStringList { "QT_QPA_PLATFORM=;" }
                                   << QStringLiteral("no platform named");
    QTest::newRow("offscreen needs no display") << QStringList { "QT_QPA_PLATFORM=offscreen" } << QString();
    QTest::newRow("a later entry that starts")
        << QStringList { "QT_QPA_PLATFORM=bogus;minimal" } << QString();
    QTest::newRow("plug-ins from the named folder only add") << QStringList { "QT_QPA_PLATFORM=offscreen",
        "QT_QPA_PLATFORM_PLUGIN_PATH=/nonexistent" } << QString();
}

void TestPlatformProbe::unusableReason()
{
    QFETCH(QStringList, environment);
    QFETCH(QString, expected);
    setEnvironment(environment);
    QCOMPARE(PlatformProbe().unusableReason(), expected);
}

void TestPlatformProbe::waylandSocket()
{
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    setEnvironment(
        { QStringLiteral("XDG_RUNTIME_DIR=") + runtime.path(), QStringLiteral("WAYLAND_DISPLAY=w-1") });
    const QString path = runtime.filePath(QStringLiteral("w-1"));
    QCOMPARE(PlatformProbe().displayProblem(QStringLiteral("wayland")),
        QStringLiteral("no Wayland compositor answers at \"%1\"").arg(path));

    const int compositor = listeningSocket(path);
    QVERIFY(compositor >= 0);
    QCOMPARE(PlatformProbe().displayProblem(QStringLiteral("wayland")), QString());
    QCOMPARE(PlatformProbe().displayProblem(QStringLiteral("wayland-egl")), QString());
    // An absolute WAYLAND_DISPLAY names the socket itself.
    setEnvironment({ QStringLiteral("WAYLAND_DISPLAY=") + path });
    QCOMPARE(PlatformProbe().displayProblem(QStringLiteral("wayland")), QString());
    close(compositor);

    setEnvironment({ QStringLiteral("WAYLAND_DISPLAY=w-1") });
    QCOMPARE(PlatformProbe().displayProblem(QStringLiteral("wayland")),
        QStringLiteral("no Wayland socket: XDG_RUNTIME_DIR is not set"));
}

// A private X server resets when its last client leaves and refuses the clients that arrive as it
// begins to. The probe's connection stays open while the probe lives, so the application object,
// which connects right after the probe, joins a client the server still has; the probe's
// destruction leaves the application's alone. The connections are counted on this side: a
// connection closed too early is missing from the count every time, with no reset to race.
void TestPlatformProbe::nextClientConnectsWhileTheProbeLives()
{
    const QByteArray display = m_saved.value("DISPLAY");
    if (!display.startsWith(':'))
        QSKIP("needs a private local X server");
    setEnvironment({ QStringLiteral("DISPLAY=") + QString::fromLocal8Bit(display) });
    const QByteArray server = xServerSocket(display);
    // Earlier functions' connections may have left the server resetting: one connection that
    // has answered keeps it up, so the counts below see only what the probe does.
    xcb_connection_t* keeper = lastingConnection(display, ServerPatienceMilliseconds);
    QVERIFY2(keeper, "the X server took no lasting connection");
    const auto closeKeeper = qScopeGuard([keeper] { xcb_disconnect(keeper); });
    const int before = connectionsTo(server);

    std::optional<PlatformProbe> probe;
    probe.emplace();
    QCOMPARE(probe->unusableReason(), QString());
    QCOMPARE(connectionsTo(server), before + 1);
    // Asked again, the probe keeps one connection.
    QCOMPARE(probe->unusableReason(), QString());
    QCOMPARE(connectionsTo(server), before + 1);

    xcb_connection_t* application = xcb_connect(display.constData(), nullptr);
    const int error = xcb_connection_has_error(application);
    const int whileBoth = connectionsTo(server);
    probe.reset();
    const int afterProbe = connectionsTo(server);
    xcb_disconnect(application);
    QCOMPARE(error, 0);
    QCOMPARE(whileBoth, before + 2);
    QCOMPARE(afterProbe, before + 1);
    QCOMPARE(connectionsTo(server), before);
}

QTEST_GUILESS_MAIN(TestPlatformProbe)
#include "tst_platformprobe.moc"
