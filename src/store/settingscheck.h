#pragma once
// The checks a whole settings file passes before it takes the place of the one in use, as a
// hand edit or an import brings it: the name list ([General] NoTasks and Task1 to TaskN),
// every listed task through the editor's checks, and the keys of each task's section and their
// values, Paused and CatchUp among them. Sections that no list entry names (left by a deletion
// or a rename) are not looked at: nothing reads them.

#include "platform/ini/inidocument.h"
#include "store/tasksave.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

struct SettingsProblem {
    std::size_t line = 0;  // the file's line, from 1, where the problem is; 0 for none
    std::string task;      // the task's name; empty for a problem of the list itself
    std::string message;
    bool operator==(const SettingsProblem &) const = default;
};

// Every problem of the file, in the order of its lines; none for a sound file.
std::vector<SettingsProblem> checkSettings(const IniDocument &doc);

// Only the problems of tasks `first` to `last` of the list: for tasks added to a sound file.
std::vector<SettingsProblem> checkListedTasks(const IniDocument &doc, int first, int last);

// Task `taskNo` as the editor would hold it, from the values as stored: the hour and minute
// from the first and last two characters of Time, as every reader takes them, the date fields
// in the order `americanDates` gives.
TaskForm taskFormOf(const IniDocument &doc, int taskNo, int americanDates);

// A key the program reads in a task's section (letter case aside).
bool isTaskKey(std::string_view key);

// The keys of a task's section beyond the editor's fields that may be given by name.
std::vector<std::string_view> extraTaskKeys();

// A key of extraTaskKeys() with a value its rule allows; else why not.
TaskCheck checkExtraKey(std::string_view key, std::string_view value);

}  // namespace quill
