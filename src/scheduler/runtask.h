#pragma once
// Starting one task's program, as read afresh from the settings file.

#include "platform/ini/inidocument.h"
#include "platform/launch/launcher.h"
#include "store/appstate.h"

#include <vector>

namespace quill {

// Reads Task<n>, Path, CmdLine and WinStyle, builds the request and hands it to the launcher.
// A program that cannot be started is reported on standard error and in QUILLMO.LOG as
// "Could not start task N (name): reason".
LaunchResult RunTask(const AppState &state, int taskNo, Launcher &launcher);

// The same on a snapshot of the settings file that the caller has just read: the tick starts
// all of a minute's tasks from the one snapshot its walk took, rather than parsing the whole
// file again for each task.
LaunchResult RunTask(const IniDocument &settings, int taskNo, Launcher &launcher);

// The tasks of a minute from one snapshot, handed to the launcher together (launchAll) in the
// order given, each failure reported as RunTask reports it.
std::vector<LaunchResult> RunTasks(const IniDocument &settings, const std::vector<int> &taskNos,
                                   Launcher &launcher);

// How RunTask reports a program that could not be started.
void reportStartFailure(int taskNo, const std::string &name, const std::string &reason);

// What RunTask hands to the launcher for task `taskNo` of the snapshot.
LaunchRequest launchRequestOf(const IniDocument &settings, int taskNo);

}  // namespace quill
