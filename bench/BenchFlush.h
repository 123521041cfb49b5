#pragma once

// Windows of the benchmarks that time what the user sees. The end of a repaint as the user sees
// it: Qt has flushed the window's backing store, and the X server has carried out what the flush
// sent (one round trip after it).

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

#include <cstdlib>

namespace Quarel {

inline void waitForWindowSystem()
{
#if QT_CONFIG(xcb)
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        xcb_connection_t* connection = x11->connection();
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
#endif
}

// Runs the event loop until the window is exposed; false after ten seconds without.
inline bool waitForExposed(const QWidget& window)
{
    constexpr int TimeoutMs = 10000;
    constexpr int StepMs = 10;
    QElapsedTimer timer;
    timer.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed())) {
        if (timer.elapsed() > TimeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, StepMs);
    }
    return true;
}

} // namespace Quarel
