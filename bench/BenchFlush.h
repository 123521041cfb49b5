#pragma once

// The end of a repaint as the user sees it: Qt has flushed the window's backing store, and
// the X server has carried out what the flush sent (one round trip after it).

#include <QGuiApplication>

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

} // namespace Quarel
