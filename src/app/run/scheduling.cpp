/*
 * Ties the turn, the tick, the timer and the settings watch together for one run. drive() gives
 * the tick and timer to scheduleInTurn and remembers the pair, which tickNow() and the reload
 * callback use later. Until drive() has run, the pair is null: tickNow() does nothing and a change
 * of the file only reloads.
 */
#include "app/run/scheduling.h"

#include "app/run/warning.h"
#include "minute/catchup.h"
#include "minute/missedstarts.h"
#include "minute/readying.h"
#include "platform/log/debuglog.h"

namespace quill {

RunScheduling::RunScheduling(EventLoop &loop, SchedulerRole &role, const AppState &state,
                             const Clock &clock, HistoryRecorder &recorder)
    : loop_(loop), role_(role), state_(state), clock_(clock), recorder_(recorder),
      settingsWatch_(std::make_unique<FileChangeWatch>(loop, state.settingsFile())),
      trust_(state.settingsFile()), decisions_(debugLineFor("quillmorrow.minute"))
{
    recorder_.setDecisionSink(decisions_);
}

void RunScheduling::drive(MinuteTimer &tmrSched, SchedulingTick &tick)
{
    tick.setDecisionSink(decisions_);
    scheduleInTurn(role_, loop_, tmrSched, tick, clock_);
    driven_ = {&tmrSched, &tick};
}

void RunScheduling::tickNow()
{
    if (role_.held() && driven_.second)
        driven_.second->onTimer();
}

void RunScheduling::recordMissedStarts(SchedulingTick &tick, const TaskListView &list)
{
    tick.setDecisionSink(decisions_);
    recordMissedStartsOf(tick, state_, list, clock_, recorder_);
}

void RunScheduling::makeUpAfterStart(SchedulingTick &tick, const TaskListView &list)
{
    // The handed-over minute is filled only when this copy becomes the holder. The `quill::` is
    // needed, since the member of the same name hides the free function.
    if (role_.held())
        quill::makeUpAfterStart(role_.handedOverMinute(), tick, state_, list.taskCount(), clock_,
                                recorder_);
}

void RunScheduling::reloadOnChange(std::function<void()> reload)
{
    warnIfSet(settingsWatch_->error());
    settingsWatch_->onChanged([this, reload = std::move(reload)] {
        // Judged first, so that `reload` finds refused() already matching the changed file.
        trust_.check();
        reload();
        if (driven_.first)
            readyNextMinute(*driven_.first, *driven_.second);
    });
}

}  // namespace quill
