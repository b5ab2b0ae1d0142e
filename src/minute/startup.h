#pragma once
// The main window's start-up sequence, apart from the window itself so that the windowless run
// and the tests share it. No Qt.

#include "store/appstate.h"
#include "store/loadtasks.h"
#include "store/tasklistview.h"

#include <string>
#include <vector>

namespace quill {

// Sets AppDir (appDir with "/" at the end) and AmericanDates ([General] American of
// state.settingsFile(), 0 when missing), then runs LoadTasks on `list`. The settings file's
// place (state.settings) is chosen before.
//
// Nothing stops the sequence: every problem LoadTasks reports is told (tellLoadProblems), any
// exception a step throws appends one line to QUILLMO.LOG in the current directory, and the
// sequence goes on with its next step. Returns the load's problems.
std::vector<LoadProblem> startUp(AppState &state, TaskListView &list, const std::string &appDir);

// Says each problem on standard error ("quillmorrow: " and its words) and in QUILLMO.LOG in the
// current directory (startUpLogLine), as one run of the log (ErrorLog): past its first lines
// a closing line counts the rest, on standard error too.
void tellLoadProblems(const std::vector<LoadProblem> &problems);

// "Error Code: 13: " and the problem's words for a problem with a code; "Error: " and its
// words for any other.
std::string startUpLogLine(const LoadProblem &problem);

}  // namespace quill
