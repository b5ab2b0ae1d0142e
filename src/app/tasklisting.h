#pragma once
// "quillmorrow --list": each task with its next start and its last, read from the settings file
// and its history. It only reads: it takes no part in scheduling, needs no display, and works
// while another copy runs.
//
// The text has one line per task, its fields separated by tabs: number, name, description (the
// rule text of its line), next start, last start, last result, with "-" for none, and last
// "paused" for a paused task ("-" else). The JSON is an array of objects with the keys number,
// name, description, next, last_start and last_result, null for none, paused (true or false),
// and start_problem: why the task's program could not be started now (not found along PATH, a
// file that is not there or cannot run), null when it could; the text says that on standard
// error, one line per such task. A paused task has no next start. Times are local ISO 8601:
// 2024-03-08T17:00, the last start with seconds. Every field of the text, and every message on
// standard error, is written as shown() gives it (platform/text/shown.h), so a field holds no
// tab and the terminal is sent nothing it would act on; the JSON keeps the values, with what a
// terminal would act on as \u escapes (shownInJson). A settings file that settingsTrust()
// refuses is not listed.

#include "app/jsonwriter.h"
#include "platform/files/settingslocation.h"
#include "platform/ini/inidocument.h"
#include "scheduler/taskoverview.h"
#include "store/loadtasks.h"

#include <string>
#include <vector>

namespace quill {

// The line said for a name the settings file does not hold.
std::string noSuchTaskLine(const std::string &settingsFile, const std::string &name);

std::string taskListText(const std::vector<TaskOverview> &tasks);
std::string taskListJson(const std::vector<TaskOverview> &tasks);
// One task's object of the JSON array.
JsonObject taskJson(const TaskOverview &task);

// The tasks as they are listed, with the snapshot of the settings file they were read from.
// Problems of single tasks are said on standard error; a file that cannot be read or is not
// trusted gives no tasks and `error`.
struct ListedTasks {
    IniDocument settings;
    std::vector<TaskOverview> tasks;
    std::vector<LoadProblem> problems;  // what LoadTasks found wrong with the file
    std::string error;
    explicit operator bool() const { return error.empty(); }
};
ListedTasks listedTasks(const SettingsLocation &location, const std::string &appDir);

// Prints the list of the settings file at `location` on standard output, or only the task
// named `onlyName` when it is not empty; problems with the file go to standard error. Returns
// the exit status: 0, also when there is no settings file yet (the list is empty); 1 when the
// file exists but cannot be read (a folder, a FIFO, no permission, too large; no list is
// printed), when no task has the name asked for, or when the output failed; 1 also when the
// file or a task listed could not be read as it stands (LoadTasks's problems), which standard
// error names while the list shows what could be read.
int listTasks(const SettingsLocation &location, const std::string &appDir, bool json,
              const std::string &onlyName = {});

}  // namespace quill
