#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <chrono>

namespace Quarel {

// Connects to the X server of a display as an X client does, and waits for the server's answer
// to the connection set-up, all before a deadline, whatever the server does: a server that is not
// there, accepts and never answers, answers a byte at a time, or is stopped, is judged within it.
//
// xcb_connect() waits for that answer for ever, so the connection is made here: the sockets xcb
// tries for the display (the abstract and the file socket of a local display, then TCP), and the
// MIT-MAGIC-COOKIE-1 entry the user's authority file holds for it, found as xcb finds it.
// A server that accepted this client keeps it until the object goes.
class X11Handshake
{
public:
    X11Handshake() = default;
    ~X11Handshake();
    Q_DISABLE_COPY_MOVE(X11Handshake)

    // "" when the X server of `display` accepted this client before `deadline` passed; else why
    // not, naming the display. The connection last accepted stays open until another is.
    QString connect(const QByteArray& display, std::chrono::milliseconds deadline);

private:
    int m_socket = -1;
};

} // namespace Quarel
