/*
 * Opens a connection to an X server and carries the set-up exchange just far enough to learn
 * whether the server accepts it. X11Handshake::connect() parses the display name, tries the
 * candidate addresses in turn, sends the set-up request with the cookie found for the connected
 * peer, and reads the fixed-size head of the answer. One deadline, fixed at the start, bounds the
 * polls of all these steps together. The sockets are non-blocking, so each helper tries its call
 * first and polls only when the call cannot finish. An accepted socket passes to m_socket and
 * stays open until it is replaced or the object is destroyed.
 */
#include "extension/X11Handshake.h"

#include <QList>

#include <X11/Xauth.h>
#include <xcb/xcb.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace Quarel {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int X11TcpPortBase = 6000;
constexpr char X11SocketPrefix[] = "/tmp/.X11-unix/X";
constexpr quint16 ProtocolMajorVersion = 11;
constexpr quint16 ProtocolMinorVersion = 0;
constexpr char CookieName[] = "MIT-MAGIC-COOKIE-1";
// Address families of the authority file, as X.h numbers them (FamilyLocal is Xauth.h's).
constexpr unsigned short FamilyInternet = 0;
constexpr unsigned short FamilyInternet6 = 6;
// The server's answer: status, reason length, protocol version, length of the rest in words.
constexpr int AnswerHeaderSize = 8;
constexpr char AnswerFailed = 0;
constexpr char AnswerSuccess = 1;
constexpr char AnswerAuthenticate = 2;
constexpr int ReasonLengthByte = 1;
constexpr int PadTo = 4;

// The storage is large enough for Unix, IPv4 and IPv6 addresses alike; size holds the length
// really used, which connect() needs because it also decides where an abstract name ends.
struct SocketAddress
{
    sockaddr_storage storage {};
    socklen_t size = 0;
};

// Never negative, because poll() takes a negative timeout as no limit. Once the deadline has
// passed the result is 0, and poll() then only looks at the current state.
int millisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? int(left.count()) : 0;
}

// Whether the socket becomes ready for `events` before the deadline.
bool readyBefore(int socket, short events, Clock::time_point deadline)
{
    // A signal may interrupt poll(), so the loop starts it again with the time still left, not the
    // full time. A positive result can also mean an error or a hang-up, so callers must find out
    // from their next call on the socket.
    for (;;) {
        pollfd entry { socket, events, 0 };
        const int ready = poll(&entry, 1, millisecondsLeft(deadline));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

SocketAddress unixAddress(const QByteArray& path, bool abstract)
{
    SocketAddress address;
    auto* unixSocket = reinterpret_cast<sockaddr_un*>(&address.storage);
    unixSocket->sun_family = AF_UNIX;
    // An abstract name starts with a NUL and is not NUL-terminated.
    const int start = abstract ? 1 : 0;
    // The copy has no length check of its own: the path must fit sun_path. candidates() passes
    // only the short fixed prefix and the digits of an int.
    std::memcpy(unixSocket->sun_path + start, path.constData(), size_t(path.size()));
    // For display 0 the path has 17 bytes. The abstract form counts the leading NUL and the file
    // form the closing one, so both add 18 to the offset of sun_path. Counting more for the
    // abstract form would name another socket, since each byte counts there.
    address.size
        = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(start + path.size() + (abstract ? 0 : 1)));
    return address;
}

QList<SocketAddress> tcpAddresses(QByteArray host, int display)
{
    // An IPv6 host may be written in brackets, as in "[::1]"; getaddrinfo() wants it without them.
    if (host.startsWith('[') && host.endsWith(']'))
        host = host.mid(1, host.size() - 2);
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_ADDRCONFIG | AI_NUMERICSERV;
    addrinfo* results = nullptr;
    // Display 2 is asked for at port 6002.
    const QByteArray port = QByteArray::number(X11TcpPortBase + display);
    QList<SocketAddress> addresses;
    if (getaddrinfo(host.isEmpty() ? "localhost" : host.constData(), port.constData(), &hints, &results) != 0)
        return addresses;
    for (const addrinfo* result = results; result; result = result->ai_next) {
        SocketAddress address;
        // The address is copied because freeaddrinfo() below releases the whole result list.
        std::memcpy(&address.storage, result->ai_addr, result->ai_addrlen);
        address.size = result->ai_addrlen;
        addresses.append(address);
    }
    freeaddrinfo(results);
    return addresses;
}

// The sockets xcb tries for a display, in its order: a local display's abstract and file socket,
// then TCP on this machine; any other host's TCP port.
QList<SocketAddress> candidates(const QByteArray& host, int display)
{
    // The host "unix" stays with the two local sockets; an empty host also falls back to TCP.
    if (!host.isEmpty() && host != "unix")
        return tcpAddresses(host, display);
    const QByteArray path = X11SocketPrefix + QByteArray::number(display);
    QList<SocketAddress> addresses { unixAddress(path, true), unixAddress(path, false) };
    if (host.isEmpty())
        addresses += tcpAddresses(QByteArray(), display);
    return addresses;
}

// A socket connected to the address before the deadline; -1 when none.
int connectBefore(const SocketAddress& address, Clock::time_point deadline)
{
    const int fd = socket(address.storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address.storage), address.size) == 0)
        return fd;
    int error = errno;
    // EINPROGRESS means the connection is still being made. The socket turns writable when the
    // attempt ends, whether it worked or not, so SO_ERROR has to tell which.
    if (error == EINPROGRESS && readyBefore(fd, POLLOUT, deadline)) {
        socklen_t size = sizeof error;
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0)
            return fd;
    }
    close(fd);
    return -1;
}

// The MIT-MAGIC-COOKIE-1 the authority file holds for the server at the socket's other end, found
// as xcb finds it: this machine by its host name, another by its address. Empty when none.
QByteArray cookieFor(int socket, int display)
{
    sockaddr_storage peer {};
    socklen_t size = sizeof peer;
    if (getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &size) != 0)
        return QByteArray();
    // Unix sockets and loopback connections keep this family and are looked up by host name; the
    // branches below change it only for a remote address.
    unsigned short family = FamilyLocal;
    QByteArray address;
    if (peer.ss_family == AF_INET6) {
        const in6_addr& ip = reinterpret_cast<const sockaddr_in6*>(&peer)->sin6_addr;
        // An IPv4 peer on an IPv6 socket has its address in the last 4 of the 16 bytes. Taking
        // just those, with the IPv4 family, lets it match an IPv4 entry of the authority file.
        const bool mapped = IN6_IS_ADDR_V4MAPPED(&ip);
        const QByteArray bytes(
            reinterpret_cast<const char*>(ip.s6_addr) + (mapped ? 12 : 0), mapped ? 4 : 16);
        const bool loopback = mapped ? bytes == QByteArray("\x7f\0\0\1", 4) : IN6_IS_ADDR_LOOPBACK(&ip);
        if (!loopback) {
            family = mapped ? FamilyInternet : FamilyInternet6;
            address = bytes;
        }
    } else if (peer.ss_family == AF_INET) {
        const in_addr& ip = reinterpret_cast<const sockaddr_in*>(&peer)->sin_addr;
        if (ip.s_addr != htonl(INADDR_LOOPBACK)) {
            family = FamilyInternet;
            address = QByteArray(reinterpret_cast<const char*>(&ip), sizeof ip);
        }
    } else if (peer.ss_family != AF_UNIX) {
        return QByteArray();
    }
    if (family == FamilyLocal) {
        // The last byte is kept out of gethostname()'s reach, so the name ends with a NUL even if
        // it was cut off.
        char name[256] = {};
        if (gethostname(name, sizeof name - 1) != 0)
            return QByteArray();
        address = name;
    }
    const QByteArray number = QByteArray::number(display);
    char typeName[] = "MIT-MAGIC-COOKIE-1";
    char* types[] = { typeName };
    const int typeLengths[] = { int(sizeof typeName - 1) };
    Xauth* entry
        = XauGetBestAuthByAddr(family, static_cast<unsigned short>(address.size()), address.constData(),
            static_cast<unsigned short>(number.size()), number.constData(), 1, types, typeLengths);
    if (!entry)
        return QByteArray();
    // The cookie is binary and may contain NUL bytes, hence the explicit length. It must be copied
    // before the entry is released.
    const QByteArray cookie(entry->data, entry->data_length);
    XauDisposeAuth(entry);
    return cookie;
}

void appendCard16(QByteArray& bytes, quint16 value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void appendPadded(QByteArray& bytes, const QByteArray& field)
{
    bytes.append(field);
    // The outer remainder keeps full fields unpadded: the 18-byte cookie name gets 2 zero bytes, a
    // 16-byte cookie gets none.
    bytes.append((PadTo - field.size() % PadTo) % PadTo, '\0');
}

// The connection set-up request, in this machine's byte order.
QByteArray setupRequest(const QByteArray& cookie)
{
    // Without a cookie the name is left out too, so both lengths are 0 and the request is just its
    // 12-byte head. With a 16-byte cookie it is 12 + 20 + 16 = 48 bytes; the length fields give
    // the sizes before padding.
    const QByteArray name = cookie.isEmpty() ? QByteArray() : QByteArray(CookieName);
    QByteArray request;
    request.append(Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 'l' : 'B');
    request.append('\0');
    appendCard16(request, ProtocolMajorVersion);
    appendCard16(request, ProtocolMinorVersion);
    appendCard16(request, quint16(name.size()));
    appendCard16(request, quint16(cookie.size()));
    appendCard16(request, 0);
    appendPadded(request, name);
    appendPadded(request, cookie);
    return request;
}

bool sendBefore(int socket, const QByteArray& bytes, Clock::time_point deadline)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // One call may take only part of the bytes, so sent moves on by what was accepted.
        // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that could end the
        // host.
        const ssize_t count
            = send(socket, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (count > 0)
            sent += count;
        else if (count < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        else if (count < 0 && !readyBefore(socket, POLLOUT, deadline))
            return false;
    }
    return true;
}

// `size` bytes from the socket, or fewer when the deadline passes or the peer closes first.
QByteArray receiveBefore(int socket, qsizetype size, Clock::time_point deadline)
{
    QByteArray bytes;
    char buffer[256];
    while (bytes.size() < size) {
        // Asks for no more than is still missing, so bytes after the wanted ones stay in the
        // socket for a later call, as the refusal reason does.
        const ssize_t count
            = recv(socket, buffer, size_t(qMin<qsizetype>(size - bytes.size(), sizeof buffer)), 0);
        if (count > 0)
            bytes.append(buffer, count);
        else if (count == 0 || (errno != EAGAIN && errno != EINTR))
            break;
        else if (!readyBefore(socket, POLLIN, deadline))
            break;
    }
    return bytes;
}

} // namespace

X11Handshake::~X11Handshake()
{
    if (m_socket >= 0)
        close(m_socket);
}

QString X11Handshake::connect(const QByteArray& display, std::chrono::milliseconds deadlineAfter)
{
    const Clock::time_point deadline = Clock::now() + deadlineAfter;
    const QString name = QString::fromLocal8Bit(display);
    char* host = nullptr;
    int number = 0;
    int screen = 0;
    int socket = -1;
    // A result of 0 means the name could not be parsed; socket then stays -1 and the caller gets
    // the same message as for a server that does not answer. On success the host string belongs to
    // this code and is freed once copied.
    if (xcb_parse_display(display.constData(), &host, &number, &screen) != 0) {
        const QByteArray hostName(host);
        std::free(host);
        for (const SocketAddress& address : candidates(hostName, number)) {
            // The first address that connects is final: if its server refuses the set-up, the
            // remaining addresses are not tried.
            socket = connectBefore(address, deadline);
            if (socket >= 0)
                break;
        }
    }
    if (socket < 0)
        return QStringLiteral("no X server answers at DISPLAY \"%1\"").arg(name);
    // The cookie lookup asks the socket for its peer, so it can run only after the connection is
    // made.
    const QByteArray answer = sendBefore(socket, setupRequest(cookieFor(socket, number)), deadline)
        ? receiveBefore(socket, AnswerHeaderSize, deadline)
        : QByteArray();
    // The rest of an accepting answer is left unread, as the connection is only held open. An
    // earlier socket is closed after the new one was accepted, so the two overlap.
    if (answer.size() == AnswerHeaderSize && answer.at(0) == AnswerSuccess) {
        if (m_socket >= 0)
            close(m_socket);
        m_socket = socket;
        return QString();
    }
    QString problem = QStringLiteral("the X server at DISPLAY \"%1\" does not answer").arg(name);
    const bool refused = answer.size() == AnswerHeaderSize
        && (answer.at(0) == AnswerFailed || answer.at(0) == AnswerAuthenticate);
    if (refused) {
        problem = QStringLiteral("the X server at DISPLAY \"%1\" refuses the connection").arg(name);
        // Only a failed status carries a reason length in its second byte. The cast keeps lengths
        // above 127 positive where char is signed: 200 would otherwise read as -56.
        const QByteArray reason = answer.at(0) == AnswerFailed
            ? receiveBefore(socket, quint8(answer.at(ReasonLengthByte)), deadline)
            : QByteArray();
        if (!reason.trimmed().isEmpty())
            problem += QStringLiteral(": ") + QString::fromLatin1(reason).simplified();
    }
    close(socket);
    return problem;
}

} // namespace Quarel
