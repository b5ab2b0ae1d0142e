#include "app/run/scheduling.h"

#include "app/run/warning.h"
#include "platform/log/debuglog.h"
#include "scheduler/catchup.h"
#include "scheduler/missedstarts.h"

namespace quill {

RunScheduling::RunScheduling(SchedulerRole &role, const AppState &state, const Clock &clock,
                             HistoryRecorder &recorder)
    : role_(role), state_(state), clock_(clock), recorder_(recorder),
      watch_(std::make_unique<SettingsWatch>(state.settingsFile())), trust_(state.settingsFile()),
      decisions_(debugLineFor("quillmorrow.minute"))
{
    recorder_.setDecisionSink(decisions_);
}

void RunScheduling::drive(MinuteTimer &tmrSched, SchedulingTick &tick)
{
    tick.setDecisionSink(decisions_);
    scheduleInTurn(role_, tmrSched, tick, clock_);
    driven_ = {&tmrSched, &tick};
}

std::function<void(MinuteTimer &, SchedulingTick &)> RunScheduling::tickDriver()
{
    return [this](MinuteTimer &tmrSched, SchedulingTick &tick) { drive(tmrSched, tick); };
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
    if (role_.held())
        quill::makeUpAfterStart(role_.handedOverMinute(), tick, state_, list.taskCount(), clock_,
                                recorder_);
}

void RunScheduling::reloadOnChange(QObject *context, std::function<void()> reload)
{
    warnIfSet(watch_->error());
    QObject::connect(watch_.get(), &SettingsWatch::changed, context, [this] { trust_.check(); });
    QObject::connect(watch_.get(), &SettingsWatch::changed, context, std::move(reload));
    // Queued, so that it comes after the reload whatever the order of the connections.
    QObject::connect(watch_.get(), &SettingsWatch::changed, context, [this] {
        if (driven_.first)
            readyNextMinute(*driven_.first, *driven_.second);
    }, Qt::QueuedConnection);
}

}  // namespace quill
