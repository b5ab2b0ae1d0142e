#pragma once
// The scheduling tick: the handler of the one-second timer tmrSched.

#include "platform/clock.h"
#include "platform/inidocument.h"
#include "platform/launcher.h"
#include "store/appstate.h"
#include "store/tasklistview.h"

#include <optional>
#include <string>

namespace quill {

class SchedulingTick {
public:
    // The minute in which the tick is made is handled only when it is made in that minute's
    // second 0: a program started at 13:05:30 leaves the tasks of 13:05 alone.
    SchedulingTick(AppState &state, const TaskListView &list, const Clock &clock,
                   Launcher &launcher);

    // Called once a second. Handles each minute once, at the first call that falls in it,
    // and starts every due task in task-number order.
    void onTimer();

private:
    // A minute of the calendar: year, month, day, hour and minute.
    struct Minute {
        int year, month, day, hour, minute;
        bool operator==(const Minute &) const = default;
    };
    static Minute minuteOf(const LocalTime &t);

    LocalTime now();
    bool isDue(int taskNo);
    const IniDocument &settings();

    AppState &state_;
    const TaskListView &list_;
    const Clock &clock_;
    Launcher &launcher_;
    std::optional<Minute> lastHandled_;  // the minute the last walk handled
    bool minuteLeft_ = false;            // the walk has read the clock outside its minute
    std::optional<IniDocument> settings_;  // the settings file as this walk read it
};

}  // namespace quill
