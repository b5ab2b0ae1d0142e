#include "store/settingscheck.h"

#include "platform/ini/profile.h"
#include "store/descriptions.h"
#include "store/namelist.h"
#include "store/rulecodes.h"
#include "store/scheduleoptions.h"
#include "store/runpolicy.h"
#include "store/taskfile.h"
#include "store/taskflags.h"
#include "store/tasktable.h"

#include <algorithm>
#include <array>
#include <optional>

namespace quill {
namespace {

// The keys of the editor's fields, in the order a save writes them.
constexpr std::array<std::string_view, 11> kFieldKeys = {
    "Type", "DateDay", "DateMonth", "DateYear", "Every", "In", "DayNo", "Time", "Path", "CmdLine", "WinStyle"};
constexpr std::array<std::string_view, 2> kExtraKeys = {kPausedKey, kCatchUpKey};
// [General] holds these besides the names of the list.
constexpr std::array<std::string_view, 3> kListKeys = {"NoTasks", "American", "Notify"};

template <std::size_t N>
bool isOneOf(std::string_view key, const std::array<std::string_view, N> &keys)
{
    return std::any_of(keys.begin(), keys.end(),
                       [&](std::string_view known) { return IniDocument::sameName(known, key); });
}

// The value as stored, whole (not cut to what a reader takes), or empty when missing.
std::string storedValue(const IniDocument &doc, std::string_view section, std::string_view key)
{
    const auto value = doc.value(section, key);
    return value ? std::string(*value) : std::string();
}

bool wholeNumberIn(std::string_view text, int low, int high)
{
    const auto value = toInteger(text);
    return value && *value >= low && *value <= high;
}

std::string rangeMessage(std::string_view key, int low, int high)
{
    return std::string(key) + " must be a whole number from " + std::to_string(low) + " to "
        + std::to_string(high);
}

// Gathers problems, each at the line of the key it is about, else of its section.
class Problems {
public:
    explicit Problems(const IniDocument &doc) : doc_(doc) {}

    void add(std::string_view section, std::string_view key, std::string task, std::string message)
    {
        auto line = doc_.lineOf(section, key);
        if (!line)
            line = doc_.lineOf(section);
        list_.push_back({line.value_or(0), std::move(task), std::move(message)});
    }
    void addAt(std::size_t line, std::string task, std::string message)
    {
        list_.push_back({line, std::move(task), std::move(message)});
    }
    bool empty() const { return list_.empty(); }
    // In the file's order, as a person reads the file.
    std::vector<SettingsProblem> take()
    {
        std::stable_sort(list_.begin(), list_.end(),
                         [](const SettingsProblem &a, const SettingsProblem &b) { return a.line < b.line; });
        return std::move(list_);
    }

private:
    const IniDocument &doc_;
    std::vector<SettingsProblem> list_;
};

// Lines that are no settings, as the loader would say of them.
void checkStrayLines(const IniDocument &doc, Problems &problems)
{
    if (const IniDocument::StrayLines stray = doc.strayLines(); stray.count > 0)
        problems.addAt(stray.first, {},
                       std::to_string(stray.count) + (stray.count == 1 ? " line is" : " lines are")
                           + " no setting (a [section], or a key=value line)");
}

// The loader's own judgement of the name list against the task sections (namelist.h), for what
// the checks above let through (a section of tasks and no list at all, say): a file installed
// must load without a word about its list.
void checkNameListAsLoaded(const IniDocument &doc, Problems &problems)
{
    for (std::string &words : checkNameList(doc).problems)
        problems.add(kGeneral, "NoTasks", {}, std::move(words));
}

void checkList(const IniDocument &doc, Problems &problems)
{
    const auto declared = doc.value(kGeneral, "NoTasks");
    if (declared && !wholeNumberIn(*declared, 0, kMaxTasks))
        problems.add(kGeneral, "NoTasks", {}, rangeMessage("NoTasks", 0, kMaxTasks));
    const int count = taskCountIn(doc);
    for (const std::string_view key : doc.keyNames(kGeneral)) {
        const auto number = taskNumberOfKey(key);
        if (number && *number > count && !doc.value(kGeneral, key)->empty())
            problems.add(kGeneral, key, {},
                         std::string(key) + " names a task beyond NoTasks (" + std::to_string(count)
                             + "), so it would not be loaded");
        else if (!number && !isOneOf(key, kListKeys))
            problems.add(kGeneral, key, {}, "unknown key '" + std::string(key) + "' in [General]");
    }
}

// The keys and values of the section beyond what the editor's checks look at. Returns whether
// Time was found at fault, so that the editor's hour or minute message does not repeat it.
bool checkKeys(const IniDocument &doc, const std::string &name, Problems &problems)
{
    for (const std::string_view key : doc.keyNames(name))
        if (!isTaskKey(key))
            problems.add(name, key, name, "unknown key '" + std::string(key) + "'");
    const auto type = toInteger(storedValue(doc, name, "Type"));
    if (!type || !isTaskType(*type))
        problems.add(name, "Type", name, "Type must be 1, 2 or 3");
    const std::string time = storedValue(doc, name, "Time");
    const bool badTime = time.size() != 5 || time[2] != ':';
    if (badTime)
        problems.add(name, "Time", name, "Time must be HH:MM");
    auto checkRange = [&](std::string_view key, int high, int low = 1) {
        if (const auto value = doc.value(name, key); value && !wholeNumberIn(*value, low, high))
            problems.add(name, key, name, rangeMessage(key, low, high));
    };
    if (type == kOnceType)
        checkRange("DateYear", 9999, 1000);  // the loader reads no other year
    if (type == kRecurringType) {
        checkRange("Every", kRecurrenceCodes);
        checkRange("In", kMonthCodes);
    }
    checkRange("WinStyle", kWindowStyles);
    for (const std::string_view key : kExtraKeys)
        if (const auto value = doc.value(name, key))
            if (const TaskCheck check = checkExtraKey(key, *value); !check)
                problems.add(name, key, name, check.error);
    const std::optional<int> taskMinute = badTime ? std::nullopt : minuteOfDay(time);
    for (const ScheduleOptionFault &fault : readScheduleOptions(doc, name, taskMinute).faults)
        problems.add(name, fault.key, name, fault.message);
    for (const std::string_view key : kRunPolicyKeys)
        if (const auto value = doc.value(name, key))
            if (const RunPolicyCheck check = checkRunPolicyValue(key, *value); !check)
                problems.add(name, key, name, check.error);
    return badTime;
}

void checkListedTask(const IniDocument &doc, int taskNo, int americanDates, Problems &problems)
{
    const std::string listKey = taskKey(taskNo);
    const std::string name = storedValue(doc, kGeneral, listKey);
    if (name.empty()) {
        problems.add(kGeneral, listKey, {},
                     listKey + " holds no task name, but NoTasks is " + std::to_string(taskCountIn(doc)));
        return;
    }
    // A task named General is refused by the editor's checks; its "keys" are the list's.
    const bool ownSection = !IniDocument::sameName(name, kGeneral);
    if (ownSection && !doc.lineOf(name)) {
        problems.add(kGeneral, listKey, name, "there is no section [" + name + "] for this task");
        return;
    }
    const bool timeReported = ownSection && checkKeys(doc, name, problems);
    const TaskCheck check = checkTask(doc, taskFormOf(doc, taskNo, americanDates), taskNo, americanDates);
    if (check)
        return;
    const std::string_view key = keyOfCheck(check);
    if (key == "Time" && timeReported)
        return;
    if (key == kNameChecked)
        problems.add(kGeneral, listKey, name, check.error);
    else
        problems.add(name, key, name, check.error);
}

int americanDatesOf(const IniDocument &doc) { return profileInt(doc, kGeneral, "American", 0); }

// A second line of a name that counts once is a change that would not take effect.
void checkRepeats(const IniDocument &doc, int first, int last, Problems &problems)
{
    for (const IniDocument::RepeatedLine &repeated : doc.repeatedLines()) {
        const bool ofTheList = IniDocument::sameName(repeated.section, kGeneral);
        std::optional<std::string> task;
        for (int i = first; i <= last && !task && !ofTheList; ++i)
            if (const auto name = doc.value(kGeneral, taskKey(i)); name && IniDocument::sameName(*name, repeated.section))
                task = std::string(*name);
        if (!ofTheList && !task)
            continue;  // a section nothing reads
        const std::string what = repeated.key.empty() ? "[" + std::string(repeated.section) + "]"
                                                      : std::string(repeated.key);
        problems.addAt(repeated.line, task.value_or(""),
                       what + " is given more than once; only the first one counts");
    }
}

}  // namespace

std::vector<SettingsProblem> checkSettings(const IniDocument &doc)
{
    Problems problems(doc);
    checkStrayLines(doc, problems);
    checkList(doc, problems);
    const int count = taskCountIn(doc);
    for (int i = 1; i <= count; ++i)
        checkListedTask(doc, i, americanDatesOf(doc), problems);
    checkRepeats(doc, 1, count, problems);
    if (problems.empty())
        checkNameListAsLoaded(doc, problems);
    return problems.take();
}

std::vector<SettingsProblem> checkListedTasks(const IniDocument &doc, int first, int last)
{
    Problems problems(doc);
    for (int i = first; i <= last; ++i)
        checkListedTask(doc, i, americanDatesOf(doc), problems);
    return problems.take();
}

TaskForm taskFormOf(const IniDocument &doc, int taskNo, int americanDates)
{
    TaskForm form;
    form.name = storedValue(doc, kGeneral, taskKey(taskNo));
    const std::string &name = form.name;
    const std::string time = storedValue(doc, name, "Time");
    form.hour = time.substr(0, 2);
    form.minute = time.size() >= 2 ? time.substr(time.size() - 2) : "";
    const auto type = toInteger(storedValue(doc, name, "Type"));
    form.rule = type && isTaskType(*type) ? *type : 0;
    const std::string day = storedValue(doc, name, "DateDay");
    const std::string month = storedValue(doc, name, "DateMonth");
    form.date = {americanDates == 1 ? month : day, americanDates == 1 ? day : month,
                 storedValue(doc, name, "DateYear")};
    form.every = profileInt(doc, name, "Every", kEveryDay);
    form.in = profileInt(doc, name, "In", kEveryMonth);
    form.dayNo = storedValue(doc, name, "DayNo");
    form.path = storedValue(doc, name, "Path");
    form.cmdLine = storedValue(doc, name, "CmdLine");
    form.winStyle = profileInt(doc, name, "WinStyle", 1);
    return form;
}

namespace {

bool isScheduleOptionKey(std::string_view key)
{
    const std::vector<std::string_view> keys = scheduleOptionKeys();
    return std::any_of(keys.begin(), keys.end(),
                       [&](std::string_view known) { return IniDocument::sameName(known, key); });
}

}  // namespace

bool isTaskKey(std::string_view key)
{
    return isOneOf(key, kFieldKeys) || isOneOf(key, kExtraKeys) || isScheduleOptionKey(key)
        || isOneOf(key, kRunPolicyKeys);
}

std::vector<std::string_view> extraTaskKeys()
{
    std::vector<std::string_view> keys(kExtraKeys.begin(), kExtraKeys.end());
    for (const std::string_view key : scheduleOptionKeys())
        keys.push_back(key);
    keys.insert(keys.end(), kRunPolicyKeys.begin(), kRunPolicyKeys.end());
    return keys;
}

// A schedule option's value is checked with the task's others (checkTask), as they depend on
// one another (EveryWeeks on From, RepeatUntil on the task's time).
TaskCheck checkExtraKey(std::string_view key, std::string_view value)
{
    if (isScheduleOptionKey(key))
        return {};
    if (isOneOf(key, kRunPolicyKeys))
        return {checkRunPolicyValue(key, value).error};
    if (!isOneOf(key, kExtraKeys))
        return {"unknown key '" + std::string(key) + "'"};
    // Paused and CatchUp are flags: only 1 turns them on, and 0 is how they are turned off.
    if (value != "0" && value != "1")
        return {std::string(key) + " must be 0 or 1"};
    return {};
}

}  // namespace quill
