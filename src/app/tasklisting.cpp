#include "app/tasklisting.h"

#include "app/taskcommands.h"

#include "platform/ini/profile.h"
#include "platform/instance/settingsplace.h"
#include "platform/launch/processinfo.h"
#include "store/historytail.h"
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

// The escape for one byte that a terminal would act on, or nothing for a byte shown as it is.
std::optional<std::string> escapeOf(unsigned char c)
{
    switch (c) {
    case '\\': return "\\\\";
    case '\t': return "\\t";
    case '\n': return "\\n";
    case '\r': return "\\r";
    default: break;
    }
    if (c >= 0x20 && c != 0x7F)
        return std::nullopt;
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x%02x", c);
    return escape;
}

// A text as a terminal shows it harmlessly: control characters (C0, DEL and, in UTF-8, C1)
// and the backslash written as escapes, so nothing in a name can move the cursor, change
// colours, end the listing early or, as a tab, shift the columns.
std::string shown(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", next);
            out += escape;
            ++i;
        } else if (const auto escape = escapeOf(c))
            out += *escape;
        else
            out += text[i];
    }
    return out;
}

std::string orDash(const std::string &text) { return text.empty() ? "-" : shown(text); }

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
    const ProfileSnapshot snapshot = snapshotProfile(file);
    if (!snapshot) {
        // An empty list would read as "no tasks"; the file may well hold some.
        std::fprintf(stderr, "quillmorrow: %s\n", snapshot.error.c_str());
        return 1;
    }
    const IniDocument &settings = snapshot.doc;
    if (const SettingsTrust trust = settingsTrust(file); !trust) {
        std::fprintf(stderr, "quillmorrow: %s\n", trust.error.c_str());
        return 1;
    }
    state.AmericanDates = profileInt(settings, kGeneral, "American", 0);
    PlainTaskList list;
    reportProblems(LoadTasks(state, list));
    const SystemClock clock;
    const LastStarts last = readLastStarts(historyFileFor(file), [&clock](const HistoryEvent &s) {
        return startedProgramRuns(s, clock);
    });
    const auto tasks =
        named(taskOverviews(state, settings, list.taskCount(), last, clock), onlyName);
    if (!onlyName.empty() && tasks.empty()) {
        std::fprintf(stderr, "quillmorrow: %s\n", noSuchTaskLine(file, onlyName).c_str());
        return 1;
    }
    const std::string text = json ? taskListJson(tasks) : taskListText(tasks);
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size()
            && std::fflush(stdout) == 0
        ? 0
        : 1;
}

}  // namespace quill
