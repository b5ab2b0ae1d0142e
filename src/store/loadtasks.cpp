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
        const std::string name = profileString(doc, kGeneral, taskKey(i), "", kTextCapacity);
        const std::string time = profileString(doc, name, "Time", "", kTextCapacity);
        int type = profileInt(doc, name, "Type", 0);
        int hour = 0;
        int minute = 0;
        std::string description;
        if (splitTime(time, hour, minute)) {
            description = describeTask(doc, name, type, state.AmericanDates);
        } else {
            type = 0;
            problems.push_back({i, kConversionError,
                                "Task " + std::to_string(i) + " (" + name + ") has no valid time"});
        }
        list.appendTask(name + " " + time + " " + description);
        table.TaskType[i] = type;
        table.TaskHour[i] = hour;
        table.TaskMinute[i] = minute;
        table.TaskDesc[i] = description;
        table.TaskName[i] = name;
    }
    return problems;
}

}  // namespace quill
