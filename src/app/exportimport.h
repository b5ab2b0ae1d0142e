#pragma once
// "quillmorrow --export" prints every task as a JSON array: the objects of --list --json, each
// with "keys", the keys of the task's section as stored (values as text).
// "quillmorrow --import FILE" (FILE "-": standard input) adds the tasks of such an array at the
// end of the list: "name" and "keys" are read, the other fields are --list's own and left
// alone. All or nothing: every task is written into the file as it is inside the save lock and
// checked there as --edit checks a task (the editor's checks, its keys and their values), and
// the file is replaced once only when every task passes. Names the list already holds are
// refused, all of them named.
//
// Each returns the exit status: 0, or 1 with its reasons on standard error.

#include "platform/files/settingslocation.h"

#include <string>

namespace quill {

int exportTasks(const SettingsLocation &settings, const std::string &appDir);
int importTasks(const SettingsLocation &settings, const std::string &source);

}  // namespace quill
