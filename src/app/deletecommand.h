#pragma once
// "quillmorrow --delete NAME": removes the task as Delete Task does: the later names of the list
// move up one place and NoTasks goes down by one, in one replacement of the file under its save
// lock; the task's own section stays. Names match as the settings file matches them.
//
// Returns the exit status: 0 when the task was deleted, 1 otherwise (no such task, a file that
// cannot be written).

#include <string>

namespace quill {

int deleteTaskFromCommandLine(const std::string &settingsFile, const std::string &name);

}  // namespace quill
