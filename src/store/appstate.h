#pragma once
// The program-wide values that every window and the scheduler share. There is one AppState per
// run, made at start-up and passed by reference.

#include "platform/files/settingslocation.h"
#include "store/tasktable.h"

#include <string>

namespace quill {

struct AppState {
    std::string AppDir;     // the executable's folder, ending in "/"; set once at start-up
    SettingsLocation settings;  // chosen before start-up; left empty, QUILLMO.INI in AppDir
    int AmericanDates = 0;  // 1: month before day in every date; read once at start-up
    int NewTask = 0;        // set by the main window just before it shows the editor
    int EditTaskNo = 0;
    TaskTable table;

    std::string settingsFile() const
    {
        return settings.file.empty() ? AppDir + kSettingsFileName : settings.file;
    }
};

}  // namespace quill
