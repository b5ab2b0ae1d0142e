/*
 * Turns a span of minutes that passed with no tick into missed lines in the history and made-up
 * starts. The observer set on the tick first records the missed starts, then hands the remaining
 * catch-ups to makeUp. Both halves ask the tick's ledger, so a minute a task was claimed for
 * yields neither. Recording goes first because makeUp gets the same ledger: a claim made there
 * would hide the minute from the history.
 */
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
    // Each start found becomes the upper bound of the next search, so the walk goes backwards and
    // push_front leaves the oldest first. Of 15 daily starts the ten newest stay.
    for (auto start = lastStartBefore(clock, hour, minute, rule, from, to);
         start && static_cast<int>(starts.size()) < kMissedPerTask;
         start = lastStartBefore(clock, hour, minute, rule, from, *start))
        starts.push_front(*start);
    return starts;
}

}  // namespace

void recordMissedStarts(const SkippedMinutes &skipped, const AppState &state, int count,
                        const Clock &clock, HistoryRecorder &recorder, const StartedFor &started)
{
    const IniDocument settings = readProfile(state.settingsFile());
    // A span of 40 days is searched from 9 days after its beginning, a shorter one than 31 from
    // its very start.
    const sys_seconds from = std::max(skipped.from(), skipped.to() - kMissedSearch);
    for (const TaskRow task : state.table.rows(count)) {
        if (task.paused())
            continue;  // a paused task was not to start, so it missed nothing
        const DateRule rule = ruleOfEntry(task, state.AmericanDates,
                                          [&]() -> const IniDocument & { return settings; });
        for (const sys_seconds start :
             startsIn(clock, task.hour(), task.minute(), rule, from, skipped.to()))
            if (!started || !started(task.name(), start))
                recorder.recordMissed(task.taskNo(), task.name(), clock.at(start));
    }
}

void recordMissedStartsOf(SchedulingTick &tick, const AppState &state, const TaskListView &list,
                          const Clock &clock, HistoryRecorder &recorder)
{
    StartLedger &ledger = tick.ledger();
    // Runs later on captured references, so state, list, clock and recorder must outlive the
    // observer.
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
