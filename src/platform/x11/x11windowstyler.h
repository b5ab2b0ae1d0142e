#pragma once
// Window styles on X11: the first top-level window of a started program (its _NET_WM_PID is the
// program's or a descendant's, or its _NET_STARTUP_ID is the program's) is iconified,
// maximized or kept from taking the focus, through the window manager's conventions, if it
// appears within 15 seconds of the start.
//
// All X work runs on a thread of its own, so neither the tick nor the window ever waits for the
// X server. The thread starts with the first start that asks for a style; it loads libxcb and
// connects to $DISPLAY only then, and without a display that can be reached the programs simply
// start as they open themselves. While no start waits for its window, the thread sleeps
// without any wakeup.

#include "platform/launch/windowstyler.h"
#include "platform/x11/x11stylesession.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace quill {

class X11WindowStyler : public WindowStyler {
public:
    X11WindowStyler();
    ~X11WindowStyler() override;
    X11WindowStyler(const X11WindowStyler &) = delete;
    X11WindowStyler &operator=(const X11WindowStyler &) = delete;

    void started(int processId, int showValue, const std::string &startupId) override;

private:
    void run();
    bool takeStarts(std::vector<StyleRequest> &starts);  // false once the styler is being destroyed

    std::mutex mutex_;
    std::vector<StyleRequest> queue_;
    bool stopping_ = false;
    int wake_ = -1;  // an eventfd that wakes the thread for new starts and for the end
    std::thread thread_;
};

}  // namespace quill
