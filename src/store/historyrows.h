#pragma once
// The history as a list of starts: each start made, failed or missed, with what became of it,
// as the history window shows them. Results are worded as "quillmorrow --list" words them.

#include "store/history.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quill {

struct HistoryRow {
    std::string time;  // local ISO 8601 with seconds: the start, the failure or the missed minute
    int taskNo = 0;
    std::string name;
    std::string result;             // as LastStart::result words it; empty when a start's
                                    // end is unknown
    std::optional<double> seconds;  // how long the program ran, once it ended
    std::string madeUpFor;          // a start made up for a missed one: that minute
    std::string outputFile;         // what the program printed, when its end names a kept file
    int processId = 0;              // a start's program; 0 for a failed or missed one
    std::string retry = {};         // "retry 2 of 3" for a start made again after a failure
};

// The rows of `events` (oldest first, as the file holds them), newest first, of the task named
// `onlyTask` (names compared as the settings file compares them) or of every task when it is
// empty. A start whose end is not recorded is "running" while `isRunning` says its process is.
std::vector<HistoryRow> historyRows(const std::vector<HistoryEvent> &events, const std::string &onlyTask,
                                    const std::function<bool(int processId)> &isRunning = processExists);

}  // namespace quill
