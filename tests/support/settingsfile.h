#pragma once
// A test's settings file written into the test's own folder, and the state of a run that reads
// it. The file's text comes from settingstext.h.

#include "store/appstate.h"
#include "store/loadtasks.h"
#include "store/tasklistview.h"
#include "support/settingstext.h"
#include "support/tempdir.h"

#include <string>
#include <vector>

namespace quill::test {

// A state that reads the settings file `name` of `dir`.
inline AppState stateIn(const TempDir &dir, const std::string &name = kSettingsName)
{
    AppState state;
    state.settings.file = dir.file(name);
    return state;
}

// Points `state` at the settings file `name` of `dir`, leaving the rest of it as it is.
inline void useSettingsOf(AppState &state, const TempDir &dir, const std::string &name = kSettingsName)
{
    state.settings.file = dir.file(name);
}

// Points `state` at the settings file of `dir` as a run of a program kept in `dir` (its AppDir),
// where the log and the history go beside the settings file.
inline void runFrom(AppState &state, const TempDir &dir)
{
    state.AppDir = dir.dir();
    useSettingsOf(state, dir);
}

// Writes `text` as the settings file of `dir`, points `state` at it as runFrom() does and takes
// `american` as the run's AmericanDates (start-up reads it from the file; the tests say it).
inline void writeSettings(AppState &state, const TempDir &dir, const std::string &text,
                          int american = 0)
{
    dir.write(kSettingsName, text);
    runFrom(state, dir);
    state.AmericanDates = american;
}

// A run whose program and settings file live in a folder of the test's own, and the task list
// its tasks are loaded into.
struct SettingsFolder {
    void write(const std::string &text, int american = 0)
    {
        writeSettings(state, dir, text, american);
    }
    // Writes the file as write() does and loads its tasks into the table and the list, as
    // start-up does. Returns the load's problems.
    std::vector<LoadProblem> load(const std::string &text, int american = 0)
    {
        write(text, american);
        return LoadTasks(state, list);
    }
    std::vector<LoadProblem> load(const std::vector<TaskEntry> &tasks, int american = 0)
    {
        return load(settingsWith(tasks, american), american);
    }

    TempDir dir;
    AppState state;
    PlainTaskList list;
};

}  // namespace quill::test
