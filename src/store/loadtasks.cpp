#include "store/loadtasks.h"

#include "platform/profile.h"
#include "store/descriptions.h"
#include "store/taskfile.h"

#include <algorithm>

namespace quill {
namespace {

std::string describeTask(const IniDocument &doc, const std::string &name, int type,
                         int americanDates)
{
    switch (type) {
    case 1:
        return onceDescription(profileInt(doc, name, "DateDay", 0),
                               profileInt(doc, name, "DateMonth", 0),
                               profileInt(doc, name, "DateYear", 0), americanDates);
    case 2:
        return recurringDescription(profileInt(doc, name, "Every", 1),
                                    profileInt(doc, name, "In", 1));
    case 3:
        return dayNumberDescription(profileInt(doc, name, "DayNo", 0));
    default:
        return {};
    }
}

// The hour from the first two characters of the time, the minute from its last two.
bool splitTime(const std::string &time, int &hour, int &minute)
{
    const auto h = toInteger(std::string_view(time).substr(0, 2));
    const auto m = toInteger(std::string_view(time).substr(time.size() - std::min<std::size_t>(2, time.size())));
    if (!h || !m)
        return false;
    hour = *h;
    minute = *m;
    return true;
}

}  // namespace

LoadedTask readTask(const IniDocument &doc, int taskNo, int americanDates)
{
    LoadedTask entry;
    entry.name = profileString(doc, kGeneral, taskKey(taskNo), "", kTextCapacity);
    entry.time = profileString(doc, entry.name, "Time", "", kTextCapacity);
    entry.timeValid = splitTime(entry.time, entry.hour, entry.minute);
    if (entry.timeValid) {
        entry.type = profileInt(doc, entry.name, "Type", 0);
        entry.description = describeTask(doc, entry.name, entry.type, americanDates);
    }
    return entry;
}

std::vector<LoadProblem> LoadTasks(AppState &state, TaskListView &list)
{
    std::vector<LoadProblem> problems;
    list.clearTasks();
    list.setSelectionCommandsEnabled(false);

    std::string readError;
    const IniDocument doc = readProfile(state.settingsFile(), &readError);
    if (!readError.empty())
        problems.push_back({0, 0, readError});
    const int declared = profileInt(doc, kGeneral, "NoTasks", 0);
    const int count = taskCountIn(doc);
    if (count <= 0)
        return problems;
    if (count < declared)
        problems.push_back({0, 0, "NoTasks is " + std::to_string(declared) + " but [General] names at most "
                                      + std::to_string(count) + " tasks"});

    TaskTable &table = state.table;
    table.reserve(count);
    for (int i = 1; i <= count; ++i) {
        const LoadedTask entry = readTask(doc, i, state.AmericanDates);
        if (!entry.timeValid)
            problems.push_back({i, kConversionError,
                                "Task " + std::to_string(i) + " (" + entry.name + ") has no valid time"});
        list.appendTask(entry.name + " " + entry.time + " " + entry.description);
        table.TaskType[i] = entry.type;
        table.TaskHour[i] = entry.hour;
        table.TaskMinute[i] = entry.minute;
        table.TaskDesc[i] = entry.description;
        table.TaskName[i] = entry.name;
    }
    return problems;
}

}  // namespace quill
