#pragma once
// The main window's start-up sequence, apart from the window itself so that the windowless run
// and the tests share it. No Qt.

#include "store/appstate.h"
#include "store/loadtasks.h"
#include "store/tasklistview.h"

#include <string>

namespace quill {

// Sets AppDir (appDir with "/" at the end) and AmericanDates ([General] American of
// state.settingsFile(), 0 when missing), then runs LoadTasks on `list`. The settings file's
// place (state.settings) is chosen before.
//
// Nothing stops the sequence: every problem LoadTasks reports, and any exception a step
// throws, appends one line to QUILLMO.LOG in the current directory (startUpLogLine) and the
// sequence goes on with its next step. The load's problems are one run of the log (ErrorLog):
// past its first lines a closing line counts the rest.
void startUp(AppState &state, TaskListView &list, const std::string &appDir);

// "Error Code: 13" for a problem with a code; "Error: " and the problem's words for a problem
// of the file as a whole (code 0).
std::string startUpLogLine(const LoadProblem &problem);

}  // namespace quill
