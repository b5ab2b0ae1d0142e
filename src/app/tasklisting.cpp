#include "app/tasklisting.h"

#include "app/taskcommands.h"

#include "platform/ini/profile.h"
#include "platform/instance/settingsplace.h"
#include "platform/launch/launchplan.h"
#include "platform/launch/processinfo.h"
#include "platform/text/shown.h"
#include "scheduler/runtask.h"
#include "store/loadtasks.h"
#include "store/taskfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>

namespace quill {
namespace {

std::string nextText(const TaskOverview &task) { return task.next ? isoMinute(*task.next) : ""; }

std::string orDash(const std::string &text) { return text.empty() ? "-" : shown(text); }

QJsonValue stringOrNull(const std::string &text)
{
    return text.empty() ? QJsonValue(QJsonValue::Null) : QJsonValue(QString::fromStdString(text));
}

void reportProblems(const std::vector<LoadProblem> &problems)
{
    for (const LoadProblem &problem : problems)
        std::fprintf(stderr, "quillmorrow: %s\n", shown(problem.detail).c_str());
}

// Why each task's program could not be started now, as the launcher would find it.
void findStartProblems(std::vector<TaskOverview> &tasks, const IniDocument &settings,
                       const std::string &settingsFile)
{
    const std::string folder = settingsFolderOf(settingsFile);
    for (TaskOverview &task : tasks)
        task.startProblem = planLaunch(launchRequestOf(settings, task.number), folder).error;
}

void reportStartProblems(const std::vector<TaskOverview> &tasks)
{
    for (const TaskOverview &task : tasks)
        if (!task.startProblem.empty())
            std::fprintf(stderr, "quillmorrow: task %d (%s) would not start now: %s\n", task.number,
                         shown(task.name).c_str(), shown(task.startProblem).c_str());
}

// Only the task of that name, when one is given.
std::vector<TaskOverview> named(std::vector<TaskOverview> tasks, const std::string &name)
{
    if (name.empty())
        return tasks;
    std::erase_if(tasks, [&](const TaskOverview &task) { return !IniDocument::sameName(task.name, name); });
    tasks.resize(std::min<std::size_t>(tasks.size(), 1));  // the file's first of that name
    return tasks;
}

}  // namespace

std::string taskListText(const std::vector<TaskOverview> &tasks)
{
    std::string text;
    for (const TaskOverview &task : tasks)
        text += std::to_string(task.number) + "\t" + shown(task.name) + "\t" + orDash(task.description)
            + "\t" + orDash(nextText(task)) + "\t" + orDash(task.lastStart) + "\t"
            + orDash(task.lastResult) + "\t" + (task.paused ? "paused" : "-") + "\n";
    return text;
}

std::string taskListJson(const std::vector<TaskOverview> &tasks)
{
    QJsonArray array;
    for (const TaskOverview &task : tasks)
        array.append(QJsonObject{{"number", task.number},
                                 {"name", QString::fromStdString(task.name)},
                                 {"description", QString::fromStdString(task.description)},
                                 {"next", stringOrNull(nextText(task))},
                                 {"last_start", stringOrNull(task.lastStart)},
                                 {"last_result", stringOrNull(task.lastResult)},
                                 {"paused", task.paused},
                                 {"start_problem", stringOrNull(task.startProblem)}});
    return shownInJson(QJsonDocument(array).toJson(QJsonDocument::Indented).toStdString());
}

int listTasks(const SettingsLocation &location, const std::string &appDir, bool json,
              const std::string &onlyName)
{
    AppState state;
    state.AppDir = withTrailingSlash(appDir);
    state.settings = location;
    const std::string file = state.settingsFile();
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        std::fprintf(stderr, "quillmorrow: there is no settings file %s yet\n",
                     shown(file).c_str());
    const ProfileSnapshot snapshot = snapshotProfile(file);
    if (!snapshot) {
        // An empty list would read as "no tasks"; the file may well hold some.
        std::fprintf(stderr, "quillmorrow: %s\n", shown(snapshot.error).c_str());
        return 1;
    }
    const IniDocument &settings = snapshot.doc;
    if (const SettingsTrust trust = settingsTrust(file); !trust) {
        std::fprintf(stderr, "quillmorrow: %s\n", shown(trust.error).c_str());
        return 1;
    }
    state.AmericanDates = profileInt(settings, kGeneral, "American", 0);
    PlainTaskList list;
    reportProblems(LoadTasks(state, list));
    const SystemClock clock;
    auto tasks = named(taskOverviews(state, settings, list.taskCount(),
                                     HistoryFile(historyFileFor(file)).read(), clock),
                       onlyName);
    if (!onlyName.empty() && tasks.empty()) {
        std::fprintf(stderr, "quillmorrow: %s\n", shown(noSuchTaskLine(file, onlyName)).c_str());
        return 1;
    }
    findStartProblems(tasks, settings, file);
    if (!json)
        reportStartProblems(tasks);
    const std::string text = json ? taskListJson(tasks) : taskListText(tasks);
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size()
            && std::fflush(stdout) == 0
        ? 0
        : 1;
}

}  // namespace quill
