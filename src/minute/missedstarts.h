#pragma once
// Missed starts: a task due in a minute that passed with no tick (the process was stopped, the
// machine slept, the clock was set forward) is not started late, but the history says so.

#include "platform/time/clock.h"
#include "scheduler/historyrecorder.h"
#include "minute/tick.h"
#include "store/appstate.h"
#include "store/tasklistview.h"

#include <functional>
#include <string>

namespace quill {

// How far back a span is searched, and how many missed starts a task gets in the history for
// one span: a clock set years ahead must not bury the history under one task's days.
inline constexpr std::chrono::days kMissedSearch{31};
inline constexpr int kMissedPerTask = 10;

// Whether task `name` started (or failed to) for the minute that begins at `start`.
using StartedFor = std::function<bool(const std::string &name, std::chrono::sys_seconds start)>;

// Records each task's starts that fell in `skipped` (the newest kMissedPerTask of those in its
// last kMissedSearch days) and did not start after all (`started`: the tick's ledger, or the
// history), with the rules of the table as last loaded and the recurring codes as the
// settings file holds them now.
void recordMissedStarts(const SkippedMinutes &skipped, const AppState &state, int count,
                        const Clock &clock, HistoryRecorder &recorder,
                        const StartedFor &started = nullptr);

// Makes the tick record the missed starts of every span it reports, and make up the CatchUp
// tasks' (catchup.h), leaving out what its ledger says started.
void recordMissedStartsOf(SchedulingTick &tick, const AppState &state, const TaskListView &list,
                          const Clock &clock, HistoryRecorder &recorder);

}  // namespace quill
