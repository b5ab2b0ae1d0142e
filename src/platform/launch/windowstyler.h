#pragma once
// Giving a started program's first window the style its task asks for (the show value).

#include <string>

namespace quill {

class WindowStyler {
public:
    virtual ~WindowStyler() = default;
    // The program was just started with `showValue`; `startupId` is the startup notification
    // id it was given in DESKTOP_STARTUP_ID. Returns at once.
    virtual void started(int processId, int showValue, const std::string &startupId) = 0;
};

// Whether the show value asks anything of the window: minimized (2, 6), maximized (3) or
// without focus (4, 6). A normal window with focus (1) is what every program opens anyway, and
// a value of no known style (0) leaves the window as the program opens it.
inline bool asksForStyle(int showValue)
{
    return showValue == 2 || showValue == 3 || showValue == 4 || showValue == 6;
}

}  // namespace quill
