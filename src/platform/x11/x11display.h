#pragma once
// One connection to the X display, with the window-manager conventions (EWMH and ICCCM) that
// applying a window style needs. Every call may wait for the X server: use it off the
// interface thread (x11windowstyler.h).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace quill {

struct XcbLibrary;

class X11Display {
public:
    using Window = std::uint32_t;

    // What the root window, or a window we watch, told us of.
    enum class Change {
        ClientList,
        ActiveWindow,
        NewWindow,
        WindowState,
        Other
    };
    struct Event {
        Change change = Change::Other;
        Window window = 0;  // for NewWindow and WindowState
    };

    // The display of $DISPLAY; nothing when it is not set or cannot be reached.
    static std::unique_ptr<X11Display> open();
    ~X11Display();
    X11Display(const X11Display &) = delete;
    X11Display &operator=(const X11Display &) = delete;

    int descriptor() const;
    bool broken() const;
    // Whether the root window reports new windows, the client list and the active window.
    void watchRoot(bool on);
    // Whether a window reports the changes of its state (WindowState).
    void watchWindow(Window window, bool on);
    std::optional<Event> nextEvent();
    void flush();

    std::vector<Window> clients();   // the managed top-level windows, oldest first
    std::vector<Window> stacking();  // the same, bottom to top
    Window activeWindow();
    int processIdOf(Window window);  // 0 when it does not say
    std::string startupIdOf(Window window);
    bool isIconic(Window window);
    bool isMaximized(Window window);

    void iconify(Window window);
    void maximize(Window window);
    void activate(Window window);           // as a pager asks, so the manager does not refuse it
    void markNotInteracted(Window window);  // _NET_WM_USER_TIME 0: map it without focus

private:
    struct Atoms;
    X11Display(const XcbLibrary &xcb, xcb_connection_t *connection);
    Change changeOf(Window window, std::uint32_t atom) const;
    std::vector<std::uint32_t> cardinals(Window window, std::uint32_t property, std::uint32_t type);
    void sendToRoot(Window window, std::uint32_t type, const std::uint32_t (&data)[5]);

    const XcbLibrary &xcb_;
    xcb_connection_t *connection_;
    Window root_ = 0;
    std::unique_ptr<Atoms> atoms_;
};

}  // namespace quill
