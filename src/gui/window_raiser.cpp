/*
 * Raises the windows of another process on X11 by asking the window manager to activate them.
 * raiseWindowOf reads the root window's client list, reads each listed window's process id
 * property, and sends an activation message to the root for each match, flushing once at the end.
 * Without XCB support it always returns false. It needs a Qt application on the X11 platform,
 * whose connection it borrows.
 */
#include "window_raiser.h"

#include <QGuiApplication>

#ifdef ORVA_WITH_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#endif

namespace orva::gui {

#ifdef ORVA_WITH_XCB
namespace {

// XCB returns replies allocated with malloc, so they are released with free. A null reply, as from
// a failed request, never reaches the deleter.
struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

// With only_if_exists set, the server makes no new atom. A name no client has interned yields
// XCB_ATOM_NONE, and raiseWindowOf then gives up.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(std::string(name).size()), name),
        nullptr));
    return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The 32-bit values of a window's property; empty when it has none.
std::vector<std::uint32_t> Cardinals(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                     xcb_atom_t type) {
    Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, type, 0, 65536), nullptr));
    if (!r || r->format != 32) return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
    // The value length counts bytes, so a list of three windows (12 bytes) gives three values.
    return {values, values + xcb_get_property_value_length(r.get()) / 4};
}

}  // namespace

bool X11WindowRaiser::raiseWindowOf(std::int64_t processId) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || processId <= 0) return false;
    xcb_connection_t* c = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (screen == nullptr) return false;
    const xcb_window_t root = screen->root;
    const xcb_atom_t clients = Atom(c, "_NET_CLIENT_LIST"), pidAtom = Atom(c, "_NET_WM_PID"),
                     active = Atom(c, "_NET_ACTIVE_WINDOW");
    if (clients == XCB_ATOM_NONE || pidAtom == XCB_ATOM_NONE || active == XCB_ATOM_NONE)
        return false;
    bool raised = false;
    // In the order the windows were mapped: a module's dialog, opened after
    // its main window, ends on top.
    for (xcb_window_t window : Cardinals(c, root, clients, XCB_ATOM_WINDOW)) {
        const auto pid = Cardinals(c, window, pidAtom, XCB_ATOM_CARDINAL);
        // Only the first value counts, compared as 32 bits because the property is a CARDINAL.
        if (pid.empty() || pid[0] != static_cast<std::uint32_t>(processId)) continue;
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = active;
        event.data.data32[0] = 2;  // source: a pager, which the user drives
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(c, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        raised = true;
    }
    // XCB buffers requests; the flush sends the messages before the result is returned.
    xcb_flush(c);
    return raised;
}

#else

bool X11WindowRaiser::raiseWindowOf(std::int64_t) {
    return false;
}

#endif

}  // namespace orva::gui
