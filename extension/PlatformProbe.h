#pragma once

#include "extension/X11Handshake.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace Quarel {

// Decides, before any application object exists, whether Qt can start a display
// platform in this process. Qt aborts the whole process when none of the platforms
// it tries can start, so start-up asks here first: the platforms Qt would try, in
// order, and for each whether its plug-in is installed and its display answers.
//
// The probe makes no QObject: Qt's first use in a process (making an object, asking for the
// current thread) makes the calling thread Qt's main thread for good, and a start-up the probe
// refuses must leave Qt free for a later one on another thread.
// An X server gets about a second to answer, whatever it does.
//
// An X server with no other client resets when its last client leaves and refuses
// connections while it does: the probe keeps the connection that answered until it is
// destroyed, so that the application object connects before the server can reset.
class PlatformProbe
{
public:
    PlatformProbe() = default;
    Q_DISABLE_COPY_MOVE(PlatformProbe)

    // "" when some platform Qt would try can start; else why none can, one clause per platform.
    QString unusableReason();

    // The platform names Qt tries, in order, lower case: those of QT_QPA_PLATFORM
    // (";"-separated, arguments after ":" dropped), else the session type's and the default.
    static QStringList candidatePlatforms();
    // Whether a platform plug-in with that key lies in Qt's plug-in folder (or in
    // QT_QPA_PLATFORM_PLUGIN_PATH).
    static bool pluginInstalled(const QString& platform);
    // "" when the platform's display answers (xcb: the X server accepts a connection, which
    // the probe keeps; wayland: the compositor's socket accepts one; others need no display).
    QString displayProblem(const QString& platform);

private:
    QString x11Problem();

    X11Handshake m_x11;
};

} // namespace Quarel
