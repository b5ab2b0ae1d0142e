#pragma once
// Which starts still run, as the history and the process table tell, whichever copy of the
// program made them: what a copy that takes the scheduling over, or a command of its own
// (--stop), knows of the programs it did not start itself.

#include "platform/time/clock.h"
#include "scheduler/taskoverview.h"
#include "store/history.h"

#include <map>
#include <string>
#include <vector>

namespace quill {

// Of each task, the last start whose end the history does not hold and whose program still
// runs (startedProgramRuns, asking `processAge`), by task name.
using RunningStarts = std::map<std::string, HistoryEvent, NameOrder>;
RunningStarts runningStarts(const std::vector<HistoryEvent> &events, const Clock &clock,
                            const ProcessAge &processAge);

// Why the program of `start` was stopped, as the stop line after it says; empty when none does.
std::string recordedStopOf(const std::vector<HistoryEvent> &events, const HistoryEvent &start);

struct TaskStop {
    int processId = 0;  // the program that was told to end
    std::string error;  // why nothing was stopped, in words for the user
    explicit operator bool() const { return error.empty(); }
};

// Stops the running program of the task named `name` as the user asks it to: records
// "stopped by the user" and sends it SIGTERM. The caller sends SIGKILL if it is still there
// after kStopGrace. Fails when the task runs no program now.
TaskStop stopRunningTask(const HistoryFile &history, const std::string &name, const Clock &clock,
                         const ProcessAge &processAge);

// How long a stopped program has to end before it is killed.
inline constexpr std::chrono::seconds kStopGrace{10};

inline constexpr const char *kStoppedByUser = "stopped by the user";

}  // namespace quill
