#include "store/loadtasks.h"

#include "platform/ini/freedmemory.h"
#include "platform/ini/profile.h"
#include "store/descriptions.h"
#include "store/namelist.h"
#include "store/rulecodes.h"
#include "store/taskfile.h"
#include "store/taskflags.h"

#include <algorithm>
#include <optional>

namespace quill {
namespace {

// The keys of the task's rule, with the loader's defaults: DateDay, DateMonth, DateYear for
// Type 1; Every, In for Type 2; DayNo for Type 3.
struct RuleKey {
    const char *key;
    int fallback;  // what a missing key reads as
    int low, high;
    std::string meaning;
};

std::string codeMeaning(const char *what, int high)
{
    return std::string(what) + " (1 to " + std::to_string(high) + ")";
}

const std::vector<RuleKey> &ruleKeysOf(int type)
{
    static const std::vector<RuleKey> kOnceKeys = {
        {"DateDay", 0, 1, 31, "a day of a month (1 to 31)"},
        {"DateMonth", 0, 1, 12, "a month (1 to 12)"},
        {"DateYear", 0, 1000, 9999, "a year of four digits"}};
    static const std::vector<RuleKey> kRecurringKeys = {
        {"Every", kEveryDay, 1, kRecurrenceCodes, codeMeaning("a rule code", kRecurrenceCodes)},
        {"In", kEveryMonth, 1, kMonthCodes, codeMeaning("a month code", kMonthCodes)}};
    static const std::vector<RuleKey> kDayNumberKeys = {
        {"DayNo", 0, 1, kLastDayNo, codeMeaning("a day number", kLastDayNo)}};
    static const std::vector<RuleKey> kNone;
    switch (type) {
    case kOnceType: return kOnceKeys;
    case kRecurringType: return kRecurringKeys;
    case kDayNumberType: return kDayNumberKeys;
    default: return kNone;
    }
}

std::array<int, 3> readRule(const IniDocument &doc, const std::string &name, int type)
{
    std::array<int, 3> values{};
    const std::vector<RuleKey> &keys = ruleKeysOf(type);
    for (std::size_t i = 0; i < keys.size(); ++i)
        values[i] = profileInt(doc, name, keys[i].key, keys[i].fallback);
    return values;
}

std::string describeTask(int type, const std::array<int, 3> &rule, int americanDates)
{
    switch (type) {
    case kOnceType: return onceDescription(rule[0], rule[1], rule[2], americanDates);
    case kRecurringType: return recurringDescription(rule[0], rule[1]);
    case kDayNumberType: return dayNumberDescription(rule[0]);
    default: return {};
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

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string valueFault(const IniDocument &doc, const std::string &section, const char *key,
                       const std::string &meaning)
{
    const auto text = doc.value(section, key);
    if (!text)
        return "its section has no " + std::string(key);
    return std::string(key) + " is " + quoted(*text) + ", not " + meaning;
}

// The keys that decide on which days a task starts, each one read outside its range said with
// what is wrong (a missing key reads as its default, which for some keys is out of range).
std::vector<std::string> ruleFaults(const IniDocument &doc, const LoadedTask &task)
{
    std::vector<std::string> faults;
    // A damaged task's rule was not read.
    const int type = task.timeValid ? task.type : profileInt(doc, task.name, "Type", 0);
    const std::array<int, 3> rule = task.timeValid ? task.rule : readRule(doc, task.name, type);
    if (!isTaskType(type))
        faults.push_back(valueFault(doc, task.name, "Type", "1, 2 or 3"));
    const std::vector<RuleKey> &keys = ruleKeysOf(type);
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (rule[i] < keys[i].low || rule[i] > keys[i].high)
            faults.push_back(valueFault(doc, task.name, keys[i].key, keys[i].meaning));
    return faults;
}

// What is wrong with task `taskNo`, each fault naming its key. For a damaged task (no name, no
// section, no time that reads as hour and minute) the first says why.
std::vector<std::string> taskFaults(const IniDocument &doc, int taskNo, const LoadedTask &task)
{
    const std::string key = taskKey(taskNo);
    // A time that reads as hour and minute came from the task's own section.
    if (task.name.empty())
        return {"[General] " + key + (doc.value(kGeneral, key) ? " is empty" : " is missing")};
    if (!task.timeValid && !doc.hasSection(task.name))
        return {"[General] " + key + " names " + quoted(task.name) + ", but the file has no section ["
                + task.name + "]"};
    std::vector<std::string> faults;
    if (!task.timeValid && !doc.value(task.name, "Time"))
        faults.push_back("its section has no Time");
    else if (!task.timeValid || task.hour > 23 || task.minute > 59)
        faults.push_back("Time is " + quoted(task.time) + ", not a time of day (00:00 to 23:59)");
    for (std::string &fault : ruleFaults(doc, task))
        faults.push_back(std::move(fault));
    for (const ScheduleOptionFault &fault : task.optionFaults)
        faults.push_back(std::string(fault.key) + " is " + quoted(doc.value(task.name, fault.key).value_or(""))
                         + ": " + fault.message + "; the task keeps its date rule alone");
    return faults;
}

// One problem for each fault of task `i`; the first of a damaged task is the conversion error.
void addTaskProblems(std::vector<LoadProblem> &problems, const IniDocument &doc, int i,
                     const LoadedTask &task)
{
    const std::string which =
        "Task " + std::to_string(i) + (task.name.empty() ? "" : " (" + task.name + ")") + ": ";
    bool first = true;
    for (const std::string &fault : taskFaults(doc, i, task)) {
        problems.push_back({i, first && !task.timeValid ? kConversionError : 0, which + fault});
        first = false;
    }
}

// Said when the text holds lines that are no settings, as random bytes or a damaged disk give.
std::optional<std::string> strayLinesDetail(const IniDocument &doc)
{
    const IniDocument::StrayLines stray = doc.strayLines();
    if (stray.count == 0)
        return std::nullopt;
    return "The settings file has " + std::to_string(stray.count)
        + (stray.count == 1 ? " line" : " lines")
        + " that are no [section], key=value or ;comment (the first is line "
        + std::to_string(stray.first) + "); nothing in them is read";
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

// The line as the tick reads it back (name, time, rule text), then what the schedule options
// add, in the words of --list.
std::string listLine(const LoadedTask &task)
{
    const std::string suffix = scheduleOptionsSuffix(task.options);
    return task.name + " " + task.time + " " + task.description + (suffix.empty() ? "" : ", " + suffix);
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
    table.TaskOptions[i] = task.options;
    table.TaskPolicy[i] = task.policy;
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
        entry.rule = readRule(doc, entry.name, entry.type);
        entry.description = describeTask(entry.type, entry.rule, americanDates);
    }
    entry.paused = taskFlag(doc, entry.name, kPausedKey);
    entry.catchUp = taskFlag(doc, entry.name, kCatchUpKey);
    if (entry.timeValid) {
        ScheduleOptionsRead options =
            readScheduleOptions(doc, entry.name, entry.hour * 60 + entry.minute);
        entry.options = options.options;
        entry.optionFaults = std::move(options.faults);
    }
    entry.policy = readRunPolicy(doc, entry.name);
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
    if (const auto stray = strayLinesDetail(doc))
        problems.push_back({0, 0, *stray});
    const int declared = profileInt(doc, kGeneral, "NoTasks", 0);
    const int count = taskCountIn(doc);
    if (count < declared)
        problems.push_back({0, 0, cutCountDetail(doc, declared, count)});

    state.table.reserve(count);
    for (int i = 1; i <= count; ++i) {
        const LoadedTask task = readTask(doc, i, state.AmericanDates);
        addTaskProblems(problems, doc, i, task);
        // The entry first: a list that marks a line (a paused task's sign) reads it.
        enter(state.table, i, task);
        list.appendTask(listLine(task));
    }
    // After the tasks, so that what a save will do comes last.
    for (std::string &words : checkNameList(doc).problems)
        problems.push_back({0, 0, std::move(words)});
    return problems;
}

}  // namespace

std::vector<LoadProblem> LoadProblemMemory::unsaid(const std::vector<LoadProblem> &problems)
{
    std::vector<LoadProblem> fresh;
    std::set<std::string> said;
    for (const LoadProblem &problem : problems)
        if (said.insert(problem.detail).second && !said_.contains(problem.detail))
            fresh.push_back(problem);
    said_ = std::move(said);
    return fresh;
}

// The memory of a large file goes back to the system once the load is done with it.
std::vector<LoadProblem> LoadTasks(AppState &state, TaskListView &list)
{
    std::size_t size = 0;
    std::vector<LoadProblem> problems = loadTasksFrom(state, list, size);
    returnFreedMemory(size);
    return problems;
}

}  // namespace quill
