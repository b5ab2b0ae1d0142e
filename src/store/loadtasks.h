#pragma once
// Rebuilds the task list and the task table from the settings file.

#include "platform/ini/inidocument.h"
#include "store/appstate.h"
#include "store/scheduleoptions.h"
#include "store/tasklistview.h"

#include "store/runpolicy.h"

#include <array>
#include <set>
#include <string>
#include <vector>

namespace quill {

struct LoadProblem {
    int task = 0;        // the task's number; 0 for the file as a whole
    int code = 0;        // kConversionError for a task whose time is not a number
    std::string detail;  // words for a person reading the log or a message
};

// Remembers what a run has said of its settings file, so that each problem is said once and
// not at every reload: of a load's problems, those the load before did not have. A problem
// mended and made again is new again.
class LoadProblemMemory {
public:
    std::vector<LoadProblem> unsaid(const std::vector<LoadProblem> &problems);

private:
    std::set<std::string> said_;
};

// Clears the list, disables the three selection-bound commands, and appends one line per task
// named in [General] (name, blank, stored time, blank, description), setting the table's
// entries as it goes. The whole load reads one snapshot of the file.
//
// The list gets one line per task of taskCountIn: NoTasks lines, unless a NoTasks beyond the
// limit of 100 was cut to the tasks [General] names, which is reported. A damaged task (no name
// in [General], no section, or a time that does not read as hour and minute) keeps its line
// with an empty description, becomes never due (type 0) and is reported with code 13; the load
// goes on. Every other key that keeps a task from starting (a time past 23:59, a Type other
// than 1, 2 or 3, a date, code or day number out of its range) is reported with code 0, one
// problem per key, naming the task and the key. So is a file that exists but cannot be read,
// lines that are no settings, and a name list that does not agree with the sections
// (namelist.h), with what the next save will write. A schedule option that cannot mean anything
// (scheduleoptions.h) is reported with code 0 too, naming the task and the key; the task then
// keeps its date rule alone.
std::vector<LoadProblem> LoadTasks(AppState &state, TaskListView &list);

// Task `taskNo` of the snapshot `doc`, as LoadTasks puts it into the list and the table.
struct LoadedTask {
    std::string name;
    std::string time;        // as stored
    bool timeValid = false;  // false: a damaged task (no name, or no valid time), type 0, no description
    int type = 0;
    int hour = 0;
    int minute = 0;
    std::string description;
    // The keys of the rule as read: DateDay, DateMonth, DateYear; Every, In; or DayNo.
    std::array<int, 3> rule{};
    bool paused = false;      // Paused=1
    bool catchUp = false;     // CatchUp=1
    ScheduleOptions options;  // none when a key of them is at fault (scheduleoptions.h)
    std::vector<ScheduleOptionFault> optionFaults;
    RunPolicy policy = {};
};
LoadedTask readTask(const IniDocument &doc, int taskNo, int americanDates);

}  // namespace quill
