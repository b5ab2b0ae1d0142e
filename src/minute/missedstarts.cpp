#include "minute/missedstarts.h"

#include "platform/ini/profile.h"
#include "minute/catchup.h"
#include "scheduler/nextstart.h"

#include <algorithm>
#include <deque>

namespace quill {

using namespace std::chrono;

namespace {

// The newest kMissedPerTask starts of a task at hour:minute with `rule` in [from, to).
std::deque<sys_seconds> startsIn(const Clock &clock, int hour, int minute, const DateRule &rule,
                                 sys_seconds from, sys_seconds to)
{
    std::deque<sys_seconds> starts;
    for (auto start = nextStart(clock, hour, minute, rule, from); start && *start < to;
         start = nextStart(clock, hour, minute, rule, *start + minutes(1))) {
        starts.push_back(*start);
        if (static_cast<int>(starts.size()) > kMissedPerTask)
            starts.pop_front();
    }
    return starts;
}

}  // namespace

void recordMissedStarts(const SkippedMinutes &skipped, const AppState &state, int count,
                        const Clock &clock, HistoryRecorder &recorder, const StartedFor &started)
{
    const TaskTable &table = state.table;
    const IniDocument settings = readProfile(state.settingsFile());
    const sys_seconds from = std::max(skipped.from(), skipped.to() - kMissedSearch);
    for (int i = 1; i <= count && i < static_cast<int>(table.TaskType.size()); ++i) {
        if (table.TaskPaused[i])
            continue;  // a paused task was not to start, so it missed nothing
        const DateRule rule = ruleOfEntry(table, i, state.AmericanDates,
                                          [&]() -> const IniDocument & { return settings; });
        for (const sys_seconds start :
             startsIn(clock, table.TaskHour[i], table.TaskMinute[i], rule, from, skipped.to()))
            if (!started || !started(table.TaskName[i], start))
                recorder.recordMissed(i, table.TaskName[i], clock.at(start));
    }
}

void recordMissedStartsOf(SchedulingTick &tick, const AppState &state, const TaskListView &list,
                          const Clock &clock, HistoryRecorder &recorder)
{
    StartLedger &ledger = tick.ledger();
    tick.setSkipObserver([&state, &list, &clock, &recorder, &ledger](const SkippedMinutes &skipped) {
        const auto started = [&ledger](const std::string &name, sys_seconds start) {
            return ledger.started(name, start);
        };
        recordMissedStarts(skipped, state, list.taskCount(), clock, recorder, started);
        const IniDocument settings = readProfile(state.settingsFile());
        std::vector<MissedStart> missed = missedCatchUps(skipped, state, settings, list.taskCount(), clock);
        std::erase_if(missed, [&](const MissedStart &m) {
            return started(state.table.TaskName[m.taskNo], m.minute);
        });
        makeUp(missed, state, settings, clock, recorder, &ledger);
    });
}

}  // namespace quill
