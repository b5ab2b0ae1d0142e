#pragma once
// The scheduling both runs put around their task list, their tick and their minute timer:
// the tick runs only while this copy holds the turn at scheduling (schedulerrole.h), the
// minutes that passed with no tick are recorded as missed starts, and the list is reloaded
// when the settings file changes. The windowless run and the window differ only in the list
// they keep, who owns the tick and the timer, and how a reload shows.

#include "app/run/trustreport.h"
#include "app/schedulerrole.h"
#include "app/filechangewatch.h"
#include "platform/time/clock.h"
#include "scheduler/decisions.h"
#include "scheduler/historyrecorder.h"
#include "minute/tick.h"
#include "store/appstate.h"
#include "store/tasklistview.h"

#include <functional>
#include <memory>
#include <utility>

namespace quill {

class MinuteTimer;

class RunScheduling {
public:
    // `role` has had its first try at the turn. Everything passed in outlives this. The
    // settings file is watched from here on: made before the run's first load, the watch sees
    // a change saved while the copy starts up, which a watch made after the load would miss.
    RunScheduling(EventLoop &loop, SchedulerRole &role, const AppState &state, const Clock &clock,
                  HistoryRecorder &recorder);

    // The tick driver of the run: `tick` runs from `tmrSched` while this copy holds the turn,
    // from the moment it takes it over when another copy holds it now (scheduleInTurn). The
    // role's error() may say afterwards why the turn cannot be waited for.
    void drive(MinuteTimer &tmrSched, SchedulingTick &tick);

    // Records the missed starts of `list`'s tasks in every span of minutes `tick` reports, and
    // makes up those of its CatchUp tasks (catchup.h).
    void recordMissedStarts(SchedulingTick &tick, const TaskListView &list);
    // For a copy that holds the turn from its start, once `tick` is driven: makes up the
    // starts its CatchUp tasks missed while no copy ran.
    void makeUpAfterStart(SchedulingTick &tick, const TaskListView &list);

    // Runs the driven tick now, while this copy holds the turn: after a resume, so that the
    // minutes the machine slept through are handled at once, not at the next wakeup.
    void tickNow();

    // Calls `reload` each time the settings file changes (its mode or its folder's too), once
    // the trust report has judged the file; then readies the next minute's starts again from
    // the reloaded table (readyNextMinute).
    void reloadOnChange(std::function<void()> reload);
    // Whether the settings file is refused since the last change, said once (trustreport.h).
    SettingsTrustReport &trustReport() { return trust_; }

private:
    EventLoop &loop_;
    SchedulerRole &role_;
    const AppState &state_;
    const Clock &clock_;
    HistoryRecorder &recorder_;
    std::unique_ptr<FileChangeWatch> settingsWatch_;
    SettingsTrustReport trust_;
    // The minute's decisions, to standard error where QT_LOGGING_RULES turns them on; given to
    // the recorder at once and to the tick at the first of drive() and recordMissedStarts().
    DecisionSink decisions_;
    std::pair<MinuteTimer *, SchedulingTick *> driven_{nullptr, nullptr};
};

}  // namespace quill
