#pragma once
// The in-memory task table that the scheduling tick walks. Entries are numbered from 1 like the
// tasks; entry 0 is unused. The table has room for 100 tasks and grows for a hand-edited file
// with more. Entries above the last load's task count keep old values and are never read.

#include "store/runpolicy.h"

#include <string>
#include <vector>

namespace quill {

inline constexpr int kMaxTasks = 100;
inline constexpr const char *kTooManyTasks = "A maximum of 100 Tasks is allowed. You cannot add any more.";

struct TaskTable {
    std::vector<int> TaskType = std::vector<int>(kMaxTasks + 1);    // 1, 2, 3; 0: never due
    std::vector<int> TaskHour = std::vector<int>(kMaxTasks + 1);
    std::vector<int> TaskMinute = std::vector<int>(kMaxTasks + 1);
    std::vector<std::string> TaskDesc = std::vector<std::string>(kMaxTasks + 1);
    // The name each line was loaded with, so a command or the tick can tell whether the file
    // still holds that task at that number.
    std::vector<std::string> TaskName = std::vector<std::string>(kMaxTasks + 1);
    // Keys of the task's own section beyond the rule: Paused=1 keeps the tick from starting it,
    // CatchUp=1 makes up a start that was missed (taskflags.h).
    std::vector<char> TaskPaused = std::vector<char>(kMaxTasks + 1);
    std::vector<char> TaskCatchUp = std::vector<char>(kMaxTasks + 1);
    // What its runs may do beyond starting: IfRunning, StopAfter, Retry... (runpolicy.h).
    std::vector<RunPolicy> TaskPolicy = std::vector<RunPolicy>(kMaxTasks + 1);

    // Makes room for entries 1 to n.
    void reserve(int n);
};

}  // namespace quill
