/*
 * Writes a missed-start line to the history for the starts that fell in minutes the tick skipped.
 * The tick's skip observer hands recordMissedStarts the span, which walks nextStart through it for
 * each task and passes what it finds to the recorder. Task entries count from 1, and the end of
 * the span is exclusive.
 */
#include "scheduler/missedstarts.h"

#include "platform/profile.h"
#include "scheduler/nextstart.h"

#include <algorithm>
#include <deque>

namespace quill {

using namespace std::chrono;

void recordMissedStarts(const SkippedMinutes &skipped, const AppState &state, int count,
                        const Clock &clock, HistoryRecorder &recorder)
{
    const TaskTable &table = state.table;
    const IniDocument settings = readProfile(state.settingsFile());
    // After a long gap only its last kMissedSearch is walked, which bounds the work for a task
    // that starts often.
    const sys_seconds from = std::max(skipped.from(), skipped.to() - kMissedSearch);
    for (int i = 1; i <= count && i < static_cast<int>(table.TaskType.size()); ++i) {
        const DateRule rule = ruleOfEntry(table, i, state.AmericanDates,
                                          [&]() -> const IniDocument & { return settings; });
        std::deque<sys_seconds> missed;
        for (auto start = nextStart(clock, table.TaskHour[i], table.TaskMinute[i], rule, from);
             start && *start < skipped.to();
             start = nextStart(clock, table.TaskHour[i], table.TaskMinute[i], rule, *start + minutes(1))) {
            missed.push_back(*start);
            // Over the limit the oldest start goes, so the newest kMissedPerTask remain, still in
            // time order.
            if (static_cast<int>(missed.size()) > kMissedPerTask)
                missed.pop_front();
        }
        for (const sys_seconds start : missed)
            recorder.recordMissed(i, table.TaskName[i], clock.at(start));
    }
}

void recordMissedStartsOf(SchedulingTick &tick, const AppState &state, const TaskListView &list,
                          const Clock &clock, HistoryRecorder &recorder)
{
    // The observer keeps references: state, list, clock and recorder must outlive its last call.
    tick.setSkipObserver([&state, &list, &clock, &recorder](const SkippedMinutes &skipped) {
        recordMissedStarts(skipped, state, list.taskCount(), clock, recorder);
    });
}

}  // namespace quill
