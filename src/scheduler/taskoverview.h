#pragma once
// What can be told of each task: its line's parts, when it starts next and how its last start
// went. The main window's tooltips and "quillmorrow --list" both show these.

#include "platform/time/clock.h"
#include "platform/ini/inidocument.h"
#include "store/appstate.h"
#include "store/history.h"
#include "store/scheduleoptions.h"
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
    ScheduleOptions options = {};   // as loaded; none set for a task whose keys are at fault
    bool running = false;           // the program of its latest start still runs
    RunPolicy policy = {};          // IfRunning, StopAfter, Retry... as last loaded
};

// Tasks 1 to `count` of the table as last loaded, with the recurring codes from `settings` and
// the last starts already read (readLastStarts, with startedProgramRuns), as of the clock's now.
std::vector<TaskOverview> taskOverviews(const AppState &state, const IniDocument &settings,
                                        int count, const LastStarts &last, const Clock &clock);

// How long ago process `processId` began, in seconds on a clock no setting of the wall clock
// moves; nothing when there is no such process. The platform's processAgeSeconds tells it.
using ProcessAge = std::function<std::optional<double>(int processId)>;

// Whether the program `start` made still runs: its process exists and began when the start
// was recorded (isStartedProgram), as `processAge` tells.
bool startedProgramRuns(const HistoryEvent &start, const Clock &clock, const ProcessAge &processAge);

}  // namespace quill
