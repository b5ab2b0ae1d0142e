#include "store/loadtasks.h"

#include "platform/ini/freedmemory.h"
#include "platform/ini/profile.h"
#include "store/descriptions.h"
#include "store/taskfile.h"
#include "store/taskflags.h"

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

// Why task `taskNo` is damaged, in words for the log.
std::string damageOf(const LoadedTask &task, int taskNo)
{
    const std::string which = "Task " + std::to_string(taskNo);
    if (task.name.empty())
        return which + " has no name in [General]";
    return which + " (" + task.name + ") has no valid time";
}

// Said when a NoTasks beyond the limit was cut; it quotes NoTasks as the file holds it, not as
// the number it was clamped to.
std::string cutCountDetail(const IniDocument &doc, int declared, int count)
{
    const std::string head = "NoTasks is " + std::string(doc.value(kGeneral, "NoTasks").value_or(""));
    if (highestNamedTask(doc, declared) > count)
        return head + ", but a list holds at most " + std::to_string(kMaxListedTasks)
            + " tasks: the names above " + taskKey(count) + " are left out";
    if (count == 0)
        return head + ", but [General] names no task, so the list is empty";
    return head + ", but [General] names no task above " + taskKey(count) + ", so the list ends there";
}

void enter(TaskTable &table, int i, const LoadedTask &task)
{
    table.TaskType[i] = task.type;
    table.TaskHour[i] = task.hour;
    table.TaskMinute[i] = task.minute;
    table.TaskDesc[i] = task.description;
    table.TaskName[i] = task.name;
    table.TaskPaused[i] = task.paused;
    table.TaskCatchUp[i] = task.catchUp;
}

}  // namespace

LoadedTask readTask(const IniDocument &doc, int taskNo, int americanDates)
{
    LoadedTask entry;
    entry.name = profileString(doc, kGeneral, taskKey(taskNo), "", kTextCapacity);
    if (entry.name.empty())
        return entry;  // no task at all: damaged, whatever a section named "" may hold
    entry.time = profileString(doc, entry.name, "Time", "", kTextCapacity);
    entry.timeValid = splitTime(entry.time, entry.hour, entry.minute);
    if (entry.timeValid) {
        entry.type = profileInt(doc, entry.name, "Type", 0);
        entry.description = describeTask(doc, entry.name, entry.type, americanDates);
    }
    entry.paused = taskFlag(doc, entry.name, kPausedKey);
    entry.catchUp = taskFlag(doc, entry.name, kCatchUpKey);
    return entry;
}

namespace {

std::vector<LoadProblem> loadTasksFrom(AppState &state, TaskListView &list, std::size_t &size)
{
    std::vector<LoadProblem> problems;
    list.clearTasks();
    list.setSelectionCommandsEnabled(false);

    const ProfileSnapshot snapshot = snapshotProfile(state.settingsFile());
    const IniDocument &doc = snapshot.doc;
    size = doc.text().size();
    if (!snapshot)
        problems.push_back({0, 0, snapshot.error});
    const int declared = profileInt(doc, kGeneral, "NoTasks", 0);
    const int count = taskCountIn(doc);
    if (count < declared)
        problems.push_back({0, 0, cutCountDetail(doc, declared, count)});

    state.table.reserve(count);
    for (int i = 1; i <= count; ++i) {
        const LoadedTask task = readTask(doc, i, state.AmericanDates);
        if (!task.timeValid)
            problems.push_back({i, kConversionError, damageOf(task, i)});
        // The entry first: a list that marks a line (a paused task's sign) reads it.
        enter(state.table, i, task);
        list.appendTask(task.name + " " + task.time + " " + task.description);
    }
    return problems;
}

}  // namespace

// The memory of a large file goes back to the system once the load is done with it.
std::vector<LoadProblem> LoadTasks(AppState &state, TaskListView &list)
{
    std::size_t size = 0;
    std::vector<LoadProblem> problems = loadTasksFrom(state, list, size);
    returnFreedMemory(size);
    return problems;
}

}  // namespace quill
