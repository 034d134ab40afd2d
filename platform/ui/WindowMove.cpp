#include "platform/ui/WindowMove.h"

#include "platform/ui/XcbAtom.h"

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

// Whether the window manager announces interactive moves on request.
bool SupportsMoveResize(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t moveResize)
{
    const xcb_atom_t supported = InternAtom(connection, "_NET_SUPPORTED");
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr);
    bool found = false;
    if (reply && reply->format == 32) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        found = std::find(atoms, atoms + count, moveResize) != atoms + count;
    }
    std::free(reply);
    return found;
}

bool StartX11MoveFrom(xcb_connection_t *connection, QWindow *window, QPoint pressPoint, QPoint pointer, int button)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t moveResize = InternAtom(connection, "_NET_WM_MOVERESIZE");
    if (moveResize == XCB_ATOM_NONE || !SupportsMoveResize(connection, root, moveResize))
        return false;
    // The press point in the screen's own pixels: the pointer's position there less the way it
    // has gone since the press, scaled as the window is.
    xcb_query_pointer_reply_t *where = xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr);
    if (!where)
        return false;
    const double scale = window->devicePixelRatio();
    const QPoint moved = pointer - pressPoint;
    const int x = where->root_x - int(std::lround(moved.x() * scale));
    const int y = where->root_y - int(std::lround(moved.y() * scale));
    std::free(where);

    // The press grabbed the pointer for this program; the window manager takes it over.
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    constexpr std::uint32_t MoveResizeMove = 8, NormalApplication = 1;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window->winId());
    message.type = moveResize;
    message.data.data32[0] = std::uint32_t(x);
    message.data.data32[1] = std::uint32_t(y);
    message.data.data32[2] = MoveResizeMove;
    message.data.data32[3] = std::uint32_t(button);
    message.data.data32[4] = NormalApplication;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
    return true;
}

} // namespace

bool StartSystemMoveFrom(QWindow *window, QPoint pressPoint, QPoint pointer, int button)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
        return connection && StartX11MoveFrom(connection, window, pressPoint, pointer, button);
    }
    return window->startSystemMove();
}
