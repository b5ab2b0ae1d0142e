#include "app/tasklisting.h"

#include "app/taskcommands.h"

#include "platform/launch/processinfo.h"
#include "platform/ini/profile.h"
#include "store/loadtasks.h"
#include "store/taskfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <filesystem>

namespace quill {
namespace {

std::string nextText(const TaskOverview &task) { return task.next ? isoMinute(*task.next) : ""; }

std::string orDash(const std::string &text) { return text.empty() ? "-" : text; }

QJsonValue stringOrNull(const std::string &text)
{
    return text.empty() ? QJsonValue(QJsonValue::Null) : QJsonValue(QString::fromStdString(text));
}

void reportProblems(const std::vector<LoadProblem> &problems)
{
    for (const LoadProblem &problem : problems)
        std::fprintf(stderr, "quillmorrow: %s\n", problem.detail.c_str());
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
        text += std::to_string(task.number) + "\t" + task.name + "\t" + orDash(task.description)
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
                                 {"paused", task.paused}});
    return QJsonDocument(array).toJson(QJsonDocument::Indented).toStdString();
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
        std::fprintf(stderr, "quillmorrow: there is no settings file %s yet\n", file.c_str());
    std::string readError;
    const IniDocument settings = readProfile(file, &readError);
    if (!readError.empty()) {
        // An empty list would read as "no tasks"; the file may well hold some.
        std::fprintf(stderr, "quillmorrow: %s\n", readError.c_str());
        return 1;
    }
    state.AmericanDates = profileInt(settings, kGeneral, "American", 0);
    PlainTaskList list;
    reportProblems(LoadTasks(state, list));
    const SystemClock clock;
    const auto tasks = named(taskOverviews(state, settings, list.taskCount(),
                                           HistoryFile(historyFileFor(file)).read(), clock),
                             onlyName);
    if (!onlyName.empty() && tasks.empty()) {
        std::fprintf(stderr, "quillmorrow: %s\n", noSuchTaskLine(file, onlyName).c_str());
        return 1;
    }
    const std::string text = json ? taskListJson(tasks) : taskListText(tasks);
    return std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace quill
