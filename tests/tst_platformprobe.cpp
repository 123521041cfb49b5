#include "extension/PlatformProbe.h"
#include "extension/PluginMetaData.h"

#include <QCborArray>
#include <QCborMap>
#include <QDir>
#include <QElapsedTimer>
#include <QLibraryInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

using namespace Quarel;

namespace {

constexpr int ServerPatienceMilliseconds = 10000;
// How long a fake X server waits for its one client to come and to go: a backstop.
constexpr int FakeServerPatienceMilliseconds = 30000;
// The probe gives an X server a second; a probe without that deadline waits as long as the fake
// server holds the connection.
constexpr qint64 X11CheckBackstopMilliseconds = 10000;
constexpr int X11TcpPortBase = 6000;

const QList<QByteArray> ProbedVariables { "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR",
    "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "QT_QPA_PLATFORM_PLUGIN_PATH",
    "XAUTHORITY" };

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

// Reads up to `size` bytes, waiting at most the fake server's patience for each; fewer at the end.
QByteArray readUpTo(int fd, qsizetype size)
{
    QByteArray bytes;
    char buffer[256];
    while (bytes.size() < size) {
        pollfd entry { fd, POLLIN, 0 };
        if (poll(&entry, 1, FakeServerPatienceMilliseconds) <= 0)
            break;
        const ssize_t count = read(fd, buffer, size_t(qMin<qsizetype>(size - bytes.size(), sizeof buffer)));
        if (count <= 0)
            break;
        bytes.append(buffer, count);
    }
    return bytes;
}

// A listener on 127.0.0.1 standing for an X server. It takes one client, keeps the connection
// set-up request, answers with `answer` (nothing: silent), and holds the connection until the
// client leaves, or closes it at once when asked to.
class FakeXServer
{
public:
    enum class After { Hold, Close };

    explicit FakeXServer(const QByteArray& answer, After after = After::Hold)
    {
        m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
            && listen(m_listener, 1) == 0
            && getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            m_port = ntohs(address.sin_port);
        m_thread = std::thread([this, answer, after] { serve(answer, after); });
    }
    ~FakeXServer()
    {
        finish();
        close(m_listener);
    }

    QByteArray display() const { return "127.0.0.1:" + QByteArray::number(m_port - X11TcpPortBase); }
    // Once the client has gone: what it sent first.
    QByteArray request()
    {
        finish();
        return m_request;
    }

private:
    void finish()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    void serve(const QByteArray& answer, After after)
    {
        pollfd entry { m_listener, POLLIN, 0 };
        if (poll(&entry, 1, FakeServerPatienceMilliseconds) <= 0)
            return;
        const int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        // Byte order, pad, major, minor, name length, data length, pad; then name and data, padded.
        m_request = readUpTo(client, RequestHeaderSize);
        if (m_request.size() == RequestHeaderSize) {
            const auto field
                = [&](int at) { return (quint8(m_request.at(at + 1)) << 8) | quint8(m_request.at(at)); };
            const auto padded = [](int length) { return (length + 3) / 4 * 4; };
            m_request += readUpTo(client, padded(field(NameLengthAt)) + padded(field(DataLengthAt)));
        }
        if (!answer.isEmpty() && write(client, answer.constData(), size_t(answer.size())) < 0)
            qWarning("the fake X server could not answer");
        if (after == After::Hold)
            readUpTo(client, FakeServerPatienceMilliseconds); // until the client leaves
        close(client);
    }

    static constexpr int RequestHeaderSize = 12;
    static constexpr int NameLengthAt = 6;
    static constexpr int DataLengthAt = 8;
    int m_listener = -1;
    int m_port = 0;
    QByteArray m_request;
    std::thread m_thread;
};

// An X server's answer to the connection set-up: status, reason length, protocol 11.0, and the
// length of the rest in 4-byte units, little-endian; then the rest.
QByteArray x11Answer(char status, const QByteArray& rest, char reasonLength = 0)
{
    QByteArray answer;
    answer.append(status).append(reasonLength).append("\x0b\0\0\0", 4);
    answer.append(char(rest.size() / 4)).append('\0');
    return answer + rest;
}

// One entry of an X authority file: family, address, display number, name, data, each
// counted with a big-endian length.
QByteArray authorityEntry(
    quint16 family, const QByteArray& address, const QByteArray& number, const QByteArray& data)
{
    QByteArray entry;
    const auto append16 = [&](quint16 value) { entry.append(char(value >> 8)).append(char(value & 0xff)); };
    append16(family);
    for (const QByteArray& field : { address, number, QByteArray("MIT-MAGIC-COOKIE-1"), data }) {
        append16(quint16(field.size()));
        entry.append(field);
    }
    return entry;
}

QByteArray hostName()
{
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return QByteArray(name);
}

// The platform plug-in Qt installs for X11, and Qt's note in it: the offset of its version header.
QString xcbPluginPath()
{
    return QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath))
        .filePath(QStringLiteral("platforms/libqxcb.so"));
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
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
    void x11Answers_data();
    void x11Answers();
    void x11CookieFromTheAuthorityFile();
    void pluginMetaData_data();
    void pluginMetaData();
    void pluginsOfTheNamedFolder();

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

// An X server gets about a second whatever it does; only one that accepts the set-up is kept.
void TestPlatformProbe::x11Answers_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("expected"); // %1: the display
    const QString silent = QStringLiteral("the X server at DISPLAY \"%1\" does not answer");
    QTest::newRow("accepts and never answers") << QByteArray() << false << silent;
    QTest::newRow("answers part of the header") << QByteArray("\x01\0\x0b", 3) << false << silent;
    QTest::newRow("closes without an answer") << QByteArray() << true << silent;
    QTest::newRow("answers no X status") << x11Answer('B', QByteArray()) << false << silent;
    QTest::newRow("refuses with a reason")
        << x11Answer(0, QByteArray("No protocol specified\n\0\0", 24), 22) << false
        << QStringLiteral("the X server at DISPLAY \"%1\" refuses the connection: No protocol specified");
    QTest::newRow("refuses, reason cut short") << x11Answer(0, QByteArray(),
        40) << true << QStringLiteral("the X server at DISPLAY \"%1\" refuses the connection");
    QTest::newRow("asks for more authentication")
        << x11Answer(2, QByteArray("more", 4)) << false
        << QStringLiteral("the X server at DISPLAY \"%1\" refuses the connection");
    QTest::newRow("accepts") << x11Answer(1, QByteArray(32, '\0')) << false << QString();
}

void TestPlatformProbe::x11Answers()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, closes);
    QFETCH(QString, expected);
    FakeXServer server(answer, closes ? FakeXServer::After::Close : FakeXServer::After::Hold);
    const QTemporaryDir noAuthority;
    setEnvironment({ QStringLiteral("DISPLAY=") + QString::fromLatin1(server.display()),
        QStringLiteral("XAUTHORITY=") + noAuthority.filePath(QStringLiteral("none")) });
    QString problem;
    QElapsedTimer timer;
    timer.start();
    {
        PlatformProbe probe;
        problem = probe.displayProblem(QStringLiteral("xcb"));
    }
    QVERIFY2(timer.elapsed() < X11CheckBackstopMilliseconds, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(problem, expected.isEmpty() ? QString() : expected.arg(QString::fromLatin1(server.display())));
    // Without a cookie: protocol 11.0, no authorization.
    QCOMPARE(server.request(), QByteArray("l\0\x0b\0\0\0\0\0\0\0\0\0", 12));
}

// The cookie the authority file holds for this machine's display of that number, as xcb finds it
// (a connection to 127.0.0.1 counts as this machine, named by its host name).
void TestPlatformProbe::x11CookieFromTheAuthorityFile()
{
    FakeXServer server(x11Answer(1, QByteArray(32, '\0')));
    const QByteArray number = server.display().mid(server.display().indexOf(':') + 1);
    const QByteArray cookie("0123456789abcdef");
    const QTemporaryDir folder;
    const QString authority = folder.filePath(QStringLiteral("Xauthority"));
    constexpr quint16 FamilyLocal = 256;
    QVERIFY(writeAll(authority,
        authorityEntry(FamilyLocal, hostName(), number + "0", QByteArray(16, 'x'))
            + authorityEntry(FamilyLocal, hostName(), number, cookie)));
    setEnvironment({ QStringLiteral("DISPLAY=") + QString::fromLatin1(server.display()),
        QStringLiteral("XAUTHORITY=") + authority });
    {
        PlatformProbe probe;
        QCOMPARE(probe.displayProblem(QStringLiteral("xcb")), QString());
    }
    // Header (name 18 bytes, data 16), the name padded to 20, the cookie.
    QCOMPARE(server.request(),
        QByteArray("l\0\x0b\0\0\0\x12\0\x10\0\0\0", 12) + QByteArray("MIT-MAGIC-COOKIE-1\0\0", 20) + cookie);
}

// Copies of the installed xcb plug-in, changed in one place each.
void TestPlatformProbe::pluginMetaData_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("as installed") << "" << QStringList { "xcb" };
    QTest::newRow("cut inside the note") << "cut" << QStringList {};
    QTest::newRow("another major version") << "major" << QStringList {};
    QTest::newRow("a later minor version") << "minor" << QStringList {};
    QTest::newRow("note name changed") << "name" << QStringList {};
    QTest::newRow("note description longer than the file") << "size" << QStringList {};
    QTest::newRow("empty file") << "empty" << QStringList {};
    QTest::newRow("text file") << "text" << QStringList {};
}

void TestPlatformProbe::pluginMetaData()
{
    QFETCH(QString, change);
    QFETCH(QStringList, keys);
    QByteArray plugin = readAll(xcbPluginPath());
    // Qt's note: name size, description size, type, then "qt-project!" and the version header.
    const qsizetype name = plugin.indexOf(QByteArray("qt-project!\0", 12));
    QVERIFY(name > 12);
    const qsizetype header = name + 12;
    if (change == QLatin1String("cut"))
        plugin.truncate(header + 20);
    else if (change == QLatin1String("major"))
        plugin[header + 1] = 5;
    else if (change == QLatin1String("minor"))
        plugin[header + 2] = char(99);
    else if (change == QLatin1String("name"))
        plugin[name] = 'Q';
    else if (change == QLatin1String("size"))
        plugin.replace(name - 8, 4, QByteArray("\xff\xff\xff\x7f", 4));
    else if (change == QLatin1String("empty"))
        plugin.clear();
    else if (change == QLatin1String("text"))
        plugin = "not a plug-in\n";
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("libqcopy.so"));
    QVERIFY(writeAll(path, plugin));
    const PluginMetaData metaData(path);
    QCOMPARE(metaData.keys(), keys);
    QCOMPARE(metaData.interfaceId().contains(QLatin1String("QPlatformIntegrationFactoryInterface")),
        !keys.isEmpty());
}

// A plug-in folder named in the environment adds its plug-ins, read without loading them: one in
// the block Qt 6.0 to 6.2 wrote counts, a FIFO holds nothing up, a file not named as a library is
// not looked at.
void TestPlatformProbe::pluginsOfTheNamedFolder()
{
    const QTemporaryDir folder;
    QCborMap metaData;
    metaData.insert(2, QStringLiteral("org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3"));
    metaData.insert(4, QCborMap { { QStringLiteral("Keys"), QCborArray { QStringLiteral("legacy") } } });
    const QByteArray block = QByteArray("\x7f"
                                        "ELF-like",
                                 9)
        + "QTMETADATA !" + QByteArray("\0\x06\0\0", 4) + metaData.toCborValue().toCbor();
    QVERIFY(writeAll(folder.filePath(QStringLiteral("libqlegacy.so")), block));
    QVERIFY(writeAll(
        folder.filePath(QStringLiteral("legacy.txt")), QByteArray(block).replace("legacy", "unnamed")));
    QCOMPARE(mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("libqfifo.so"))).constData(), 0600), 0);
    setEnvironment({ QStringLiteral("QT_QPA_PLATFORM_PLUGIN_PATH=") + folder.path() });
    QVERIFY(PlatformProbe::pluginInstalled(QStringLiteral("Legacy")));
    QVERIFY(!PlatformProbe::pluginInstalled(QStringLiteral("unnamed")));
    QVERIFY(!PlatformProbe::pluginInstalled(QStringLiteral("fifo")));
    QVERIFY(PlatformProbe::pluginInstalled(QStringLiteral("xcb")));
}

QTEST_GUILESS_MAIN(TestPlatformProbe)
#include "tst_platformprobe.moc"
