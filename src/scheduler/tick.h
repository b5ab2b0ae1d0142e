#pragma once
// The scheduling tick: the handler of the one-second timer tmrSched.

#include "platform/clock.h"
#include "platform/launcher.h"
#include "store/appstate.h"
#include "store/tasklistview.h"

namespace quill {

class SchedulingTick {
public:
    SchedulingTick(AppState &state, const TaskListView &list, const Clock &clock,
                   Launcher &launcher);

    // Called once a second. Handles each minute once, at the first call that falls in it,
    // and starts every due task in task-number order.
    void onTimer();

private:
    AppState &state_;
    const TaskListView &list_;
    const Clock &clock_;
    Launcher &launcher_;
};

}  // namespace quill
