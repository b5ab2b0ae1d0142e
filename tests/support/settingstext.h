#pragma once
// The text of a test's settings file, built from the tasks it lists. No Qt and no store: the
// tests of the real program use it too.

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
    std::string cmdLine = {};  // its CmdLine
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

// The task's section: its keys, Path, CmdLine and WinStyle=1.
inline std::string sectionOf(const TaskEntry &task)
{
    return "[" + task.name + "]\n" + task.keys + "Path=" + (task.path.empty() ? task.name : task.path)
        + "\nCmdLine=" + task.cmdLine + "\nWinStyle=1\n";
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

}  // namespace quill::test
