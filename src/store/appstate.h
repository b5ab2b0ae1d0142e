#pragma once
// The program-wide values that every window and the scheduler share. There is one AppState per
// run, made at start-up and passed by reference.
//
// Who writes each field, and from when a reader may rely on it:
//
//   field           written by                                valid
//   settings        the run, from the command line and the    before start-up, for the whole
//                   program's folder (locateSettingsFile)     run
//   AppDir          startUp (--list: listTasks)               from start-up on
//   AmericanDates   startUp ([General] American)              from start-up on; a later edit
//                                                             of the key waits for a restart
//   table           LoadTasks: at start-up, at every reload   after each load, until the next
//                   after the file changed, after each save
//                   or delete (main window, editor)
//   NewTask,        the main window, just before it shows     while that editor is open
//   EditTaskNo      the editor (the editor hand-over)

#include "platform/files/settingslocation.h"
#include "store/tasktable.h"

#include <string>

namespace quill {

struct AppState {
    std::string AppDir;         // the executable's folder, ending in "/"
    SettingsLocation settings;  // where the settings file lives
    int AmericanDates = 0;      // 1: month before day in every date
    int NewTask = 0;            // 1: the editor makes a new task; 0: it edits EditTaskNo
    int EditTaskNo = 0;
    TaskTable table;

    const std::string &settingsFile() const { return settings.file; }
};

}  // namespace quill
