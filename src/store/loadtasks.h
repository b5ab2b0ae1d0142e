#pragma once
// Rebuilds the task list and the task table from the settings file.

#include "platform/inidocument.h"
#include "store/appstate.h"
#include "store/tasklistview.h"

#include <string>
#include <vector>

namespace quill {

struct LoadProblem {
    int task = 0;        // the task's number; 0 for the file as a whole
    int code = 0;        // kConversionError for a task whose time is not a number
    std::string detail;  // words for a person reading the log or a message
};

// Clears the list, disables the three selection-bound commands, and appends one line per task
// named in [General] (name, blank, stored time, blank, description), setting the table's
// entries as it goes. The whole load reads one snapshot of the file.
//
// A damaged task (its time does not read as hour and minute) keeps its line with an empty
// description and becomes never due (type 0); the load goes on, so the list has one line per
// NoTasks. A NoTasks beyond the number of entries [General] holds is cut to that number (the
// names above it cannot exist). Each damaged task, and a file that exists but cannot be read,
// is reported.
std::vector<LoadProblem> LoadTasks(AppState &state, TaskListView &list);

// Task `taskNo` of the snapshot `doc`, as LoadTasks puts it into the list and the table.
struct LoadedTask {
    std::string name;
    std::string time;  // as stored
    bool timeValid = false;  // false: a damaged task, type 0 and no description
    int type = 0;
    int hour = 0;
    int minute = 0;
    std::string description;
};
LoadedTask readTask(const IniDocument &doc, int taskNo, int americanDates);

}  // namespace quill
