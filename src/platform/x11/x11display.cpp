/*
 * Talks to the X server and the window manager through the xcb functions that XcbLibrary loads.
 * open() connects, and the constructor looks up the root window and the atoms that the other
 * methods rely on. State is read from window properties with a round trip each, and changes are
 * asked of the manager by client messages to the root. After watchRoot() or watchWindow(), the
 * caller waits on descriptor() and drains nextEvent(), which sorts raw events into Change values.
 */
#include "platform/x11/x11display.h"

#include "platform/x11/xcblibrary.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace quill {

// The constructor fills this by position, so a new atom has to take the same place in both lists.
struct X11Display::Atoms {
    xcb_atom_t clientList, clientListStacking, activeWindow, wmPid, startupId, utf8String, netWmState,
        maximizedVert, maximizedHorz, wmState, changeState, userTime;
};

namespace {

constexpr std::uint32_t kIconicState = 3;  // ICCCM
constexpr std::uint32_t kStateAdd = 1;     // EWMH _NET_WM_STATE
constexpr std::uint32_t kSourcePager = 2;  // EWMH source indication
// Property changes tell of the client list and the active window; substructure events tell of
// windows created directly under the root.
constexpr std::uint32_t kRootEvents =
    XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;

// Waits for the server's answer. The 0 for only-if-exists makes the server create a name it does
// not know yet, so XCB_ATOM_NONE comes back only when the request fails.
xcb_atom_t intern(const XcbLibrary &xcb, xcb_connection_t *c, const char *name)
{
    auto *reply = xcb.internAtomReply(
        c, xcb.internAtom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

}  // namespace

std::unique_ptr<X11Display> X11Display::open()
{
    const char *display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        return nullptr;
    const XcbLibrary *xcb = XcbLibrary::load();
    if (xcb == nullptr)
        return nullptr;
    xcb_connection_t *connection = xcb->connect(nullptr, nullptr);
    // xcb_connect returns an object even when it fails, and that object has to be released with
    // disconnect as well.
    if (xcb->hasError(connection)) {
        xcb->disconnect(connection);
        return nullptr;
    }
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<X11Display>(new X11Display(*xcb, connection));
}

X11Display::X11Display(const XcbLibrary &xcb, xcb_connection_t *connection)
    : xcb_(xcb), connection_(connection)
{
    root_ = xcb_.rootsIterator(xcb_.getSetup(connection_)).data->root;
    auto atom = [&](const char *name) { return intern(xcb_, connection_, name); };
    atoms_.reset(new Atoms{atom("_NET_CLIENT_LIST"), atom("_NET_CLIENT_LIST_STACKING"),
                           atom("_NET_ACTIVE_WINDOW"), atom("_NET_WM_PID"), atom("_NET_STARTUP_ID"),
                           atom("UTF8_STRING"), atom("_NET_WM_STATE"),
                           atom("_NET_WM_STATE_MAXIMIZED_VERT"), atom("_NET_WM_STATE_MAXIMIZED_HORZ"),
                           atom("WM_STATE"), atom("WM_CHANGE_STATE"),
                           atom("_NET_WM_USER_TIME")});
}

// Defined here, where Atoms is complete, because the unique_ptr has to be able to delete it.
X11Display::~X11Display() { xcb_.disconnect(connection_); }

int X11Display::descriptor() const { return xcb_.fileDescriptor(connection_); }

bool X11Display::broken() const { return xcb_.hasError(connection_) != 0; }

void X11Display::watchRoot(bool on)
{
    // The mask replaces all that this connection selected on the window before, and 0 ends the
    // reports. Calling watchWindow() on the root would thus undo watchRoot().
    const std::uint32_t mask = on ? kRootEvents : 0;
    xcb_.changeWindowAttributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    flush();
}

void X11Display::watchWindow(Window window, bool on)
{
    const std::uint32_t mask = on ? XCB_EVENT_MASK_PROPERTY_CHANGE : 0;
    xcb_.changeWindowAttributes(connection_, window, XCB_CW_EVENT_MASK, &mask);
    flush();
}

std::optional<X11Display::Event> X11Display::nextEvent()
{
    // Does not block. Null means an empty queue or a lost connection; broken() tells the two
    // apart.
    xcb_generic_event_t *event = xcb_.pollForEvent(connection_);
    if (event == nullptr)
        return std::nullopt;
    // An event of another type is returned as Change::Other with window 0, not as nullopt, so a
    // caller that drains the queue does not stop early.
    Event out;
    // The top bit only marks an event that a client sent with SendEvent; the type is in the other
    // seven.
    const auto type = event->response_type & 0x7f;
    if (type == XCB_CREATE_NOTIFY) {
        out = {Change::NewWindow, reinterpret_cast<xcb_create_notify_event_t *>(event)->window};
    } else if (type == XCB_PROPERTY_NOTIFY) {
        const auto *notify = reinterpret_cast<xcb_property_notify_event_t *>(event);
        out = {changeOf(notify->window, notify->atom), notify->window};
    }
    std::free(event);
    return out;
}

X11Display::Change X11Display::changeOf(Window window, std::uint32_t atom) const
{
    // WM_STATE changes when a window is iconified or restored, _NET_WM_STATE when it is maximized,
    // among other states.
    if (window != root_)
        return atom == atoms_->wmState || atom == atoms_->netWmState ? Change::WindowState : Change::Other;
    return atom == atoms_->clientList  ? Change::ClientList
        : atom == atoms_->activeWindow ? Change::ActiveWindow
                                       : Change::Other;
}

void X11Display::flush() { xcb_.flush(connection_); }

// Reads a property as a list of 32-bit values. A missing property, another type or a failed
// request, as for a window that is gone, gives an empty list. The limit of 4096 counts 4-byte
// units, so at most 4096 values are read.
std::vector<std::uint32_t> X11Display::cardinals(Window window, std::uint32_t property,
                                                 std::uint32_t type)
{
    auto *reply = xcb_.getPropertyReply(
        connection_, xcb_.getProperty(connection_, 0, window, property, type, 0, 4096), nullptr);
    std::vector<std::uint32_t> values;
    if (reply && reply->format == 32) {
        const auto *data = static_cast<const std::uint32_t *>(xcb_.propertyValue(reply));
        // The length is in bytes: 12 bytes make three values. They are copied because the data
        // lies inside the reply freed below.
        values.assign(data, data + xcb_.propertyValueLength(reply) / 4);
    }
    std::free(reply);
    return values;
}

std::vector<X11Display::Window> X11Display::clients()
{
    return cardinals(root_, atoms_->clientList, XCB_ATOM_WINDOW);
}

std::vector<X11Display::Window> X11Display::stacking()
{
    return cardinals(root_, atoms_->clientListStacking, XCB_ATOM_WINDOW);
}

X11Display::Window X11Display::activeWindow()
{
    const auto values = cardinals(root_, atoms_->activeWindow, XCB_ATOM_WINDOW);
    // 0 stands for no active window, whether the property is missing or itself holds 0.
    return values.empty() ? 0 : values.front();
}

int X11Display::processIdOf(Window window)
{
    const auto values = cardinals(window, atoms_->wmPid, XCB_ATOM_CARDINAL);
    return values.empty() ? 0 : static_cast<int>(values.front());
}

std::string X11Display::startupIdOf(Window window)
{
    // The limit of 64 counts 4-byte units, so up to 256 bytes are read. The text does not end in a
    // null, which is why its length is passed to assign().
    auto *reply = xcb_.getPropertyReply(
        connection_,
        xcb_.getProperty(connection_, 0, window, atoms_->startupId, atoms_->utf8String, 0, 64),
        nullptr);
    std::string id;
    if (reply && reply->format == 8)
        id.assign(static_cast<const char *>(xcb_.propertyValue(reply)),
                  static_cast<std::size_t>(xcb_.propertyValueLength(reply)));
    std::free(reply);
    return id;
}

bool X11Display::isIconic(Window window)
{
    // The type of a WM_STATE property is the WM_STATE atom itself, and its first value is the
    // state.
    const auto state = cardinals(window, atoms_->wmState, atoms_->wmState);
    return !state.empty() && state.front() == kIconicState;
}

bool X11Display::isMaximized(Window window)
{
    const auto states = cardinals(window, atoms_->netWmState, XCB_ATOM_ATOM);
    auto holds = [&](xcb_atom_t atom) { return std::find(states.begin(), states.end(), atom) != states.end(); };
    // A window stretched in one direction only does not count as maximized.
    return holds(atoms_->maximizedVert) && holds(atoms_->maximizedHorz);
}

// Sends a request about `window` to the root, where the window manager receives it by its
// substructure selection. Nothing is returned: the manager may act later or not at all, so the
// result has to be read from the window's state.
void X11Display::sendToRoot(Window window, std::uint32_t type, const std::uint32_t (&data)[5])
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    // The array reference fixes the size at five values, 20 bytes, which fills the message's data
    // exactly.
    std::memcpy(message.data.data32, data, sizeof data);
    xcb_.sendEvent(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    flush();
}

void X11Display::iconify(Window window)
{
    sendToRoot(window, atoms_->changeState, {kIconicState, 0, 0, 0, 0});
}

void X11Display::maximize(Window window)
{
    // One message carries two states, so both directions are asked for together.
    sendToRoot(window, atoms_->netWmState,
               {kStateAdd, atoms_->maximizedVert, atoms_->maximizedHorz, kSourcePager, 0});
}

void X11Display::activate(Window window)
{
    sendToRoot(window, atoms_->activeWindow, {kSourcePager, XCB_CURRENT_TIME, 0, 0, 0});
}

void X11Display::markNotInteracted(Window window)
{
    // The manager looks at this when it maps the window, so it has to be set before then to have
    // an effect.
    const std::uint32_t never = 0;
    xcb_.changeProperty(connection_, XCB_PROP_MODE_REPLACE, window, atoms_->userTime,
                        XCB_ATOM_CARDINAL, 32, 1, &never);
    flush();
}

}  // namespace quill
