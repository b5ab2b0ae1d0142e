#pragma once
// The in-memory task table that the scheduling tick walks. Entries are numbered from 1 like the
// tasks; entry 0 is unused. The table has room for 100 tasks and grows for a hand-edited file
// with more. Entries above the last load's task count keep old values and are never read.

#include "platform/text/translation.h"
#include "store/rulecodes.h"
#include "store/scheduleoptions.h"
#include "store/runpolicy.h"

#include <string>
#include <vector>

namespace quill {

class TaskRows;

inline constexpr int kMaxTasks = 100;
inline constexpr const char *kTooManyTasks =
    QT_TRANSLATE_NOOP("quill::checks", "A maximum of 100 Tasks is allowed. You cannot add any more.");

struct TaskTable {
    std::vector<int> TaskType = std::vector<int>(kMaxTasks + 1);  // TaskTypeCode; 0: never due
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
    // Repeats, weekdays, a span of dates and the like (scheduleoptions.h); none set for a task
    // whose keys could not be read as they stand.
    std::vector<ScheduleOptions> TaskOptions = std::vector<ScheduleOptions>(kMaxTasks + 1);
    // What its runs may do beyond starting: IfRunning, StopAfter, Retry... (runpolicy.h).
    std::vector<RunPolicy> TaskPolicy = std::vector<RunPolicy>(kMaxTasks + 1);

    // Makes room for entries 1 to n.
    void reserve(int n);
    // Whether entry `taskNo` is one the table has room for (it may be above the task count).
    bool holds(int taskNo) const
    {
        return taskNo >= 1 && taskNo < static_cast<int>(TaskType.size());
    }
    // Entries 1 to `count` (the last load's task count) as rows, or as many as the table holds.
    TaskRows rows(int count) const;
};

// Entry `taskNo` of a table, read in place: the view a walk over the tasks is given. A field
// added to the table gets its accessor here. Valid while the table is neither grown nor gone.
class TaskRow {
public:
    TaskRow(const TaskTable &table, int taskNo) : table_(&table), taskNo_(taskNo) {}

    int taskNo() const { return taskNo_; }
    const int &type() const { return table_->TaskType[taskNo_]; }
    const int &hour() const { return table_->TaskHour[taskNo_]; }
    const int &minute() const { return table_->TaskMinute[taskNo_]; }
    const std::string &desc() const { return table_->TaskDesc[taskNo_]; }
    const std::string &name() const { return table_->TaskName[taskNo_]; }
    bool paused() const { return table_->TaskPaused[taskNo_] != 0; }
    bool catchUp() const { return table_->TaskCatchUp[taskNo_] != 0; }
    const ScheduleOptions &options() const { return table_->TaskOptions[taskNo_]; }
    const RunPolicy &policy() const { return table_->TaskPolicy[taskNo_]; }

private:
    const TaskTable *table_;
    int taskNo_;
};

// Rows 1 to a last one, for a range-for.
class TaskRows {
public:
    class Iterator {
    public:
        Iterator(const TaskTable &table, int taskNo) : table_(&table), taskNo_(taskNo) {}
        TaskRow operator*() const { return TaskRow(*table_, taskNo_); }
        Iterator &operator++()
        {
            ++taskNo_;
            return *this;
        }
        bool operator==(const Iterator &other) const { return taskNo_ == other.taskNo_; }

    private:
        const TaskTable *table_;
        int taskNo_;
    };

    TaskRows(const TaskTable &table, int last) : table_(&table), last_(last) {}
    Iterator begin() const { return {*table_, 1}; }
    Iterator end() const { return {*table_, last_ + 1}; }

private:
    const TaskTable *table_;
    int last_;
};

}  // namespace quill
