#pragma once
// What can be told of each task: its line's parts, when it starts next and how its last start
// went. The main window's tooltips and "quillmorrow --list" both show these.

#include "platform/time/clock.h"
#include "platform/ini/inidocument.h"
#include "store/appstate.h"
#include "store/history.h"
#include "store/runpolicy.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quill {

struct TaskOverview {
    int number = 0;
    std::string name;
    std::string description;        // the rule text of the task's line
    std::optional<LocalTime> next;  // none when the task can never start again
    std::string lastStart;          // local ISO 8601 with seconds; empty when none
    std::string lastResult;         // as LastStart::result; empty when none
    bool paused = false;            // Paused=1: kept, but the tick does not start it
    std::string startProblem = {};  // why its program could not be started now; empty for none
    bool running = false;           // the program of its latest start still runs
    RunPolicy policy = {};          // IfRunning, StopAfter, Retry... as last loaded
};

// Tasks 1 to `count` of the table as last loaded, with the recurring codes from `settings` and
// the last starts from `history` (matched by task name), as of the clock's now. Whether a
// started program still runs is asked of `isRunning`, by default of /proc (startedProgramRuns).
std::vector<TaskOverview> taskOverviews(const AppState &state, const IniDocument &settings,
                                        int count, const std::vector<HistoryEvent> &history,
                                        const Clock &clock,
                                        const RunningCheck &isRunning = {});

// The same with the last starts already read (readLastStarts, with startedProgramRuns).
std::vector<TaskOverview> taskOverviews(const AppState &state, const IniDocument &settings,
                                        int count, const LastStarts &last, const Clock &clock);

// Whether the program `start` made still runs: its process exists and began when the start
// was recorded (isStartedProgram), as /proc tells.
bool startedProgramRuns(const HistoryEvent &start, const Clock &clock);

}  // namespace quill
