#include "scheduler/tick.h"

#include "platform/profile.h"
#include "scheduler/daterule.h"
#include "scheduler/runtask.h"

namespace quill {

SchedulingTick::SchedulingTick(AppState &state, const TaskListView &list, const Clock &clock,
                               Launcher &launcher)
    : state_(state), list_(list), clock_(clock), launcher_(launcher)
{
    // A user who starts the program (or restarts it) in the middle of 13:05 expects the tasks
    // of 13:05 neither to start late nor to start a second time; "&Run Task" is there to start
    // one at once. Only a start in second 0 is early enough to count as being on time.
    const LocalTime start = clock_.now();
    if (start.second != 0)
        lastHandled_ = minuteOf(start);
}

SchedulingTick::Minute SchedulingTick::minuteOf(const LocalTime &t)
{
    return {t.year, t.month, t.day, t.hour, t.minute};
}

// A minute is handled at the first tick that falls in it, normally the one of second 0; a late
// or busy timer that misses second 0 still handles the minute, once. Any change of minute
// counts, so when the clock is set back, the minutes that come again are handled again.
void SchedulingTick::onTimer()
{
    launcher_.reapFinished();
    const Minute current = minuteOf(clock_.now());
    if (lastHandled_ == current)
        return;
    lastHandled_ = current;
    minuteLeft_ = false;
    settings_.reset();
    const int count = list_.taskCount();
    for (int i = 1; i <= count; ++i) {
        const bool due = isDue(i);
        if (minuteLeft_)
            break;  // that verdict rests on another minute's clock; the next tick handles it
        if (due)
            RunTask(settings(), i, launcher_);
    }
}

// Every comparison reads the clock afresh, so a walk sees a clock change at once. A walk
// handles one minute only: once a reading falls outside it (the walk ran into the next minute,
// or the clock was set), the walk stops and the next tick handles the minute the clock now
// shows. So no task is judged on hour and minute from one minute and date from another, and
// no task of the next minute is started twice (once here and once by the next tick). The tasks
// left unvisited belonged to a minute the clock has already left, which the rule of no
// catch-up gives up; it takes a first tick in the last instant of a minute, or a clock set
// during the few milliseconds of a walk.
LocalTime SchedulingTick::now()
{
    const LocalTime t = clock_.now();
    if (minuteOf(t) != lastHandled_)
        minuteLeft_ = true;
    return t;
}

bool SchedulingTick::isDue(int taskNo)
{
    const TaskTable &table = state_.table;
    if (taskNo >= static_cast<int>(table.TaskType.size()))
        return false;
    if (table.TaskHour[taskNo] != now().hour || table.TaskMinute[taskNo] != now().minute)
        return false;
    const DateRule rule = ruleOfEntry(table, taskNo, state_.AmericanDates,
                                      [this]() -> const IniDocument & { return settings(); });
    return ruleHolds(rule, now());
}

// The codes and the programs come from the file, not the table, so that an edit applies before
// the next reload. One walk reads the file once, at its first due or recurring task of the
// minute: the walk lasts milliseconds on the thread that would save an edit, and a parse per
// task would make the hundredth task of a busy minute start noticeably later (and a walk over
// a huge damaged file take minutes).
const IniDocument &SchedulingTick::settings()
{
    if (!settings_)
        settings_ = readProfile(state_.settingsFile());
    return *settings_;
}

}  // namespace quill
