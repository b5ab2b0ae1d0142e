#pragma once
// Starting one task's program, as read afresh from the settings file.

#include "platform/launcher.h"
#include "store/appstate.h"

namespace quill {

// Reads Task<n>, Path, CmdLine and WinStyle, builds the request and hands it to the launcher.
// A program that cannot be started is reported on standard error and in QUILLMO.LOG as
// "Could not start task N (name): reason".
LaunchResult RunTask(const AppState &state, int taskNo, Launcher &launcher);

}  // namespace quill
