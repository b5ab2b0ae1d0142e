#pragma once
// Starts made up after a miss: a task with CatchUp=1 whose starts were missed (the program was
// not running, the machine slept, the clock was set forward) starts once as soon as the
// scheduler runs again or notices the gap, however many were missed, for the newest of them
// and only when that one lies within kCatchUpSpan, or within the task's CatchUpWithin hours
// when it has them. The history records the start as made up
// for that minute; the missed lines stay. A paused task makes up nothing, and a task due in the
// minute the scheduler goes on with starts there and then only.

#include "platform/time/clock.h"
#include "platform/ini/inidocument.h"
#include "scheduler/historyrecorder.h"
#include "minute/tick.h"
#include "store/appstate.h"
#include "store/history.h"

#include <chrono>
#include <optional>
#include <vector>

namespace quill {

inline constexpr std::chrono::days kCatchUpSpan{31};

struct MissedStart {
    int taskNo = 0;
    std::chrono::sys_seconds minute;  // the newest start the task missed
};

// The CatchUp tasks among 1 to `count` that missed a start in `skipped`, each with its newest
// missed start (within kCatchUpSpan of its end), leaving out a task due in skipped.resumed.
std::vector<MissedStart> missedCatchUps(const SkippedMinutes &skipped, const AppState &state,
                                        const IniDocument &settings, int count, const Clock &clock);

// Starts each task of `missed` once, through `recorder`, as made up for its minute, claimed in
// `ledger` (when given) for that minute. The tasks were judged from the table: one the file no
// longer holds under that name is found by its name elsewhere in the file, or left out.
void makeUp(const std::vector<MissedStart> &missed, const AppState &state,
            const IniDocument &settings, const Clock &clock, HistoryRecorder &recorder,
            StartLedger *ledger = nullptr);

// At the start of a scheduler, for the time no scheduler ran: from the minute the last one
// handled (`lastHandled`, as the lock's record keeps it while the session lasts) or, without
// it, from the newest line of the history, up to the first minute this one's tick handles.
// Every task's start in that time that the history does not already answer with one of the
// task's own lines at or after its minute gets its missed line; the CatchUp tasks among them
// their made-up start.
void makeUpAfterStart(std::optional<std::chrono::sys_seconds> lastHandled, SchedulingTick &tick,
                      const AppState &state, int count, const Clock &clock, HistoryRecorder &recorder);

}  // namespace quill
