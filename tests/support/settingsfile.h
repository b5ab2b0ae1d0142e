#pragma once
// A test's settings file: its text built from the tasks it lists, written into the test's own
// folder, and the state of a run that reads it.

#include "store/appstate.h"
#include "store/loadtasks.h"
#include "store/tasklistview.h"
#include "support/tempdir.h"

#include <string>
#include <vector>

namespace quill::test {

inline constexpr const char *kSettingsName = "QUILLMO.INI";

// One task: its name and the keys of its section before Path (each line ending in "\n"). Its
// Path is `path`, or the name when that is empty, so that a launch shows which task ran.
struct TaskEntry {
    std::string name;
    std::string keys;
    std::string path = {};
};

// A day-number task: Type=3, DayNo=`dayNo`, Time=`time`, Path=`path`.
inline TaskEntry dayNumberTask(const std::string &name, int dayNo, const std::string &time = "08:00",
                               const std::string &path = "/bin/true")
{
    return {name, "Type=3\nDayNo=" + std::to_string(dayNo) + "\nTime=" + time + "\n", path};
}

// Day-number tasks of these names, each as dayNumberTask() makes it.
inline std::vector<TaskEntry> dayNumberTasks(const std::vector<std::string> &names, int dayNo,
                                             const std::string &time = "08:00",
                                             const std::string &path = "/bin/true")
{
    std::vector<TaskEntry> tasks;
    for (const std::string &name : names)
        tasks.push_back(dayNumberTask(name, dayNo, time, path));
    return tasks;
}

// The task's section: its keys, Path, an empty CmdLine and WinStyle=1.
inline std::string sectionOf(const TaskEntry &task)
{
    return "[" + task.name + "]\n" + task.keys + "Path=" + (task.path.empty() ? task.name : task.path)
        + "\nCmdLine=\nWinStyle=1\n";
}

// A settings file listing `tasks` in this order: [General] with NoTasks, American when it is not
// 0 and Task1, Task2 …, then each task's section.
inline std::string settingsWith(const std::vector<TaskEntry> &tasks, int american = 0)
{
    std::string text = "[General]\nNoTasks=" + std::to_string(tasks.size()) + "\n";
    if (american)
        text += "American=" + std::to_string(american) + "\n";
    for (std::size_t i = 0; i < tasks.size(); ++i)
        text += "Task" + std::to_string(i + 1) + "=" + tasks[i].name + "\n";
    for (const TaskEntry &task : tasks)
        text += "\n" + sectionOf(task);
    return text;
}

// `count` tasks T1, T2 …, task i made by `taskOf("Ti", i)`.
template <class TaskOf>
std::vector<TaskEntry> numberedTasks(int count, TaskOf &&taskOf)
{
    std::vector<TaskEntry> tasks;
    for (int i = 1; i <= count; ++i)
        tasks.push_back(taskOf("T" + std::to_string(i), i));
    return tasks;
}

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
