#pragma once
// The starts that wait for their first window, and the windows that got their style, on one
// X display (x11windowstyler.h). Every call may wait for the X server; it lives on the
// styler's thread only.
//
// A window that got its style is checked again for a few seconds, whenever its state changes
// and every quarter second, and put right: a manager may not yet act on a request for a window
// it has only just listed, and may activate a new window a little after listing it.

#include "platform/x11/x11display.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace quill {

struct StyleRequest {
    int processId = 0;
    int showValue = 0;
    std::string startupId;
    std::chrono::steady_clock::time_point at;  // when the program started
};

class StyleSession {
public:
    using Clock = std::chrono::steady_clock;
    using Window = X11Display::Window;

    explicit StyleSession(X11Display &display) : display_(display) {}

    bool idle() const { return waiting_.empty() && styled_.empty(); }
    // Watches the root window again after an idle spell.
    void begin();
    void add(StyleRequest request);
    void handle(const X11Display::Event &event);
    // Checks what is due, forgets the starts and windows whose time is up, and tells when the
    // next of them is.
    std::optional<Clock::time_point> expire(Clock::time_point now);

private:
    struct StyledWindow {
        Window window;
        int showValue;
        Clock::time_point until;
        Clock::time_point nextCheck;
    };

    void takeNewClients();
    bool match(Window window);
    bool forget(const StyledWindow &styled);
    void check(StyledWindow &styled);
    void keepNewWindowFromFocus(Window window);
    bool isStyled(Window window) const;
    void onActiveWindow();
    void giveFocusBack();

    X11Display &display_;
    std::vector<StyleRequest> waiting_;
    std::vector<StyledWindow> styled_;
    std::vector<Window> clients_;  // the manager's list as last seen
    Window lastActive_ = 0;        // the last active window that is not one of ours
};

}  // namespace quill
