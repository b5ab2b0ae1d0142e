#pragma once
// "&Delete Task": removes one task from the settings file's name list.

#include "platform/ini/profile.h"
#include "store/appstate.h"

namespace quill {

// Deletes task k: every later name moves down one place (Task(i+1) to Taski for i from k to C,
// so TaskC is left present and empty), then NoTasks = C - 1. The deleted task's own section
// stays. C is NoTasks as the file holds it when the lock is taken, counted as the loader counts
// it, so a second copy of the program that changed the list in between is not overwritten.
//
// All the writes replace the file once, together; on failure (k outside 1..C, or the file could
// not be read or written) nothing is written and the status says why. Asks nothing; the caller
// reloads the task list afterwards.
ProfileStatus deleteTask(const AppState &state, int k);

// The same on a document, for a caller that checks the file inside its own updateProfile.
ProfileStatus deleteTaskIn(IniDocument &doc, int k);

}  // namespace quill
