/*
 * Builds the task list in two stages: listedTasks() reads one snapshot of the settings file and
 * joins its tasks with their last starts from the history, then listTasks() narrows, checks and
 * prints them. A failure in the first stage travels back in the error field, and nothing is then
 * written to standard output. The name filter runs before problems are reported and launches are
 * planned, so asking for one task neither reports nor fails on another's faults. Start problems
 * are looked up in listTasks() alone; listedTasks() does not look for them.
 */
#include "app/tasklisting.h"

#include "platform/files/errorlog.h"
#include "platform/ini/profile.h"
#include "platform/instance/settingsplace.h"
#include "platform/launch/launchplan.h"
#include "platform/launch/processinfo.h"
#include "platform/text/shown.h"
#include "platform/text/translation.h"
#include "platform/text/translation.h"
#include "scheduler/runtask.h"
#include "store/dateorder.h"
#include "store/historytail.h"
#include "store/loadtasks.h"
#include "store/taskfile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>

namespace quill {
namespace {

std::string nextText(const TaskOverview &task) { return task.next ? isoMinute(*task.next) : ""; }

// The dash fills an empty column, so that each line still reads as the same seven tab-separated
// fields.
std::string orDash(const std::string &text) { return text.empty() ? "-" : shown(text); }

// The rule's text, with what the schedule options add, as the task's line shows it.
std::string ruleText(const TaskOverview &task)
{
    // The comma appears only between two non-empty parts. A task without a description stays empty
    // even when options are set, and its column then becomes a dash.
    const std::string suffix = scheduleOptionsSuffix(task.options);
    return suffix.empty() || task.description.empty() ? task.description : task.description + ", " + suffix;
}

// Each schedule option as its own field, null when it is not set.
void addScheduleOptions(JsonObject &object, const ScheduleOptions &options)
{
    const ScheduleOptionTexts texts = textsOf(options);
    // Zero stands for "not set" in these options, so it becomes null and never the number 0.
    const auto number = [](int value) { return value ? JsonValue(value) : JsonValue(); };
    object.insert("repeat", number(options.repeat));
    object.insert("repeat_until", textOrNull(texts.repeatUntil.value_or("")));
    JsonArray weekdays;
    // Days are written by number in rising order: options that hold for days 1 and 5 give [1,5].
    for (int day = 1; day <= 7; ++day)
        if (options.weekdays && options.onWeekday(day))
            weekdays.push_back(day);
    // Without a weekday restriction the field is null, not an empty array, which would read as "on
    // no day".
    object.insert("weekdays", options.weekdays ? JsonValue(weekdays) : JsonValue());
    object.insert("or_last_day", options.orLastDay ? JsonValue(true) : JsonValue());
    object.insert("from", textOrNull(texts.from.value_or("")));
    object.insert("until", textOrNull(texts.until.value_or("")));
    object.insert("every_weeks", number(options.everyWeeks));
}

// Says the problems of the file as a whole and of the tasks listed; returns whether there were any.
bool reportProblems(const std::vector<LoadProblem> &problems, const std::vector<TaskOverview> &listed)
{
    bool any = false;
    for (const LoadProblem &problem : problems) {
        // Task number 0 marks a problem of the file as a whole. It is reported even when the name
        // filter has left no task.
        const bool ofListed = problem.task == 0
            || std::any_of(listed.begin(), listed.end(),
                           [&](const TaskOverview &task) { return task.number == problem.task; });
        if (ofListed)
            writeStandardErrorLine("quillmorrow: " + problem.detail);
        any = any || ofListed;
    }
    return any;
}

// Why each task's program could not be started now, as the launcher would find it.
void findStartProblems(std::vector<TaskOverview> &tasks, const IniDocument &settings,
                       const std::string &settingsFile)
{
    // Only the error of the plan is kept; it is empty when the program could be started.
    const std::string folder = settingsFolderOf(settingsFile);
    for (TaskOverview &task : tasks)
        task.startProblem = planLaunch(launchRequestOf(settings, task.number), folder).error;
}

void reportStartProblems(const std::vector<TaskOverview> &tasks)
{
    // The name and the reason go through shown() one by one, because the finished line is printed
    // without a further pass. These lines leave the exit status as it is.
    for (const TaskOverview &task : tasks)
        if (!task.startProblem.empty())
            std::fprintf(stderr, "quillmorrow: %s\n",
                         withArgs(translated("quill::terminal",
                                             QT_TRANSLATE_NOOP("quill::terminal", "task %1 (%2) would not start now: %3")),
                                  {std::to_string(task.number), shown(task.name),
                                   shown(translatedMessage("quill::checks", task.startProblem))})
                             .c_str());
}

// Only the task of that name, when one is given.
std::vector<TaskOverview> named(std::vector<TaskOverview> tasks, const std::string &name)
{
    // An empty name means no filter, not a search for a task without a name.
    if (name.empty())
        return tasks;
    std::erase_if(tasks, [&](const TaskOverview &task) { return !IniDocument::sameName(task.name, name); });
    // The minimum keeps an empty result empty: three matches are cut to one, while none stays at
    // zero, where a plain resize to 1 would add a blank task.
    tasks.resize(std::min<std::size_t>(tasks.size(), 1));  // the file's first of that name
    return tasks;
}

}  // namespace

std::string noSuchTaskLine(const std::string &settingsFile, const std::string &name)
{
    // Returned with the name and path as they are; whoever prints the line passes it through
    // shown().
    return withArgs(translated("quill::terminal", QT_TRANSLATE_NOOP("quill::terminal", "no task named '%1' in %2")),
                    {name, settingsFile});
}

std::string taskListText(const std::vector<TaskOverview> &tasks)
{
    std::string text;
    for (const TaskOverview &task : tasks)
        text += std::to_string(task.number) + "\t" + shown(task.name) + "\t" + orDash(ruleText(task))
            + "\t" + orDash(nextText(task)) + "\t" + orDash(task.lastStart) + "\t"
            + orDash(task.lastResult) + "\t" + (task.paused ? "paused" : "-") + "\n";
    return text;
}

JsonValue numberOrNull(const std::optional<int> &number)
{
    // An optional that holds 0 is written as 0, and only an absent one as null, unlike the
    // schedule options, where 0 itself means unset.
    return number ? JsonValue(*number) : JsonValue();
}

JsonObject taskJson(const TaskOverview &task)
{
    const RunPolicy &policy = task.policy;
    // The description is the bare rule text here, without the suffix that the text listing
    // appends; the options follow as fields of their own.
    JsonObject object{{"number", task.number},
                      {"name", task.name},
                      {"description", task.description},
                      {"next", textOrNull(nextText(task))},
                      {"last_start", textOrNull(task.lastStart)},
                      {"last_result", textOrNull(task.lastResult)},
                      {"paused", task.paused},
                      {"start_problem", textOrNull(task.startProblem)},
                      {"if_running", numberOrNull(policy.ifRunning)},
                      {"stop_after", numberOrNull(policy.stopAfter)},
                      {"retry", numberOrNull(policy.retry)},
                      {"retry_every", numberOrNull(policy.retryEvery)},
                      {"keep_awake", numberOrNull(policy.keepAwake)},
                      {"running", task.running}};
    addScheduleOptions(object, task.options);
    return object;
}

std::string taskListJson(const std::vector<TaskOverview> &tasks)
{
    JsonArray array;
    for (const TaskOverview &task : tasks)
        array.push_back(taskJson(task));
    // The escaping is applied once to the finished document, so the values are put into the
    // objects unaltered.
    return shownInJson(indentedJson(array));
}

ListedTasks listedTasks(const SettingsLocation &location, const std::string &appDir)
{
    AppState state;
    state.AppDir = withTrailingSlash(appDir);
    state.settings = location;
    const std::string file = state.settingsFile();
    std::error_code error;
    // The overload with an error code does not throw. A missing file is only mentioned here, and
    // the listing goes on.
    if (!std::filesystem::exists(file, error))
        std::fprintf(stderr, "quillmorrow: there is no settings file %s yet\n",
                     shown(file).c_str());
    ProfileSnapshot snapshot = snapshotProfile(file);
    if (!snapshot)  // an empty list would read as "no tasks"; the file may well hold some
        return {{}, {}, {}, snapshot.error};
    if (const SettingsTrust trust = settingsTrust(file); !trust)
        return {{}, {}, {}, trust.error};
    // The document is moved out of the snapshot, so from here on the settings are read through
    // listed.settings.
    ListedTasks listed{std::move(snapshot.doc), {}, {}, {}};
    // The date order has to be in the state before LoadTasks() is given it.
    state.AmericanDates = dateOrderOf(listed.settings);
    PlainTaskList list;
    listed.problems = LoadTasks(state, list);
    const SystemClock clock;
    // The callback decides for a recorded start whether its program still runs, judged by the
    // clock and the age of the process.
    const LastStarts last = readLastStarts(historyFileFor(file), [&clock](const HistoryEvent &s) {
        return startedProgramRuns(s, clock, processAgeSeconds);
    });
    listed.tasks = taskOverviews(state, listed.settings, list.taskCount(), last, clock);
    return listed;
}

int listTasks(const SettingsLocation &location, const std::string &appDir, bool json,
              const std::string &onlyName)
{
    const ListedTasks listed = listedTasks(location, appDir);
    if (!listed) {
        std::fprintf(stderr, "quillmorrow: %s\n", shown(listed.error).c_str());
        return 1;
    }
    auto tasks = named(listed.tasks, onlyName);
    // Reported before the check for a missing name, so that a fault of the whole file is still
    // said when the task asked for is not found.
    const bool damaged = reportProblems(listed.problems, tasks);
    if (!onlyName.empty() && tasks.empty()) {
        std::fprintf(stderr, "quillmorrow: %s\n",
                     shown(noSuchTaskLine(location.file, onlyName)).c_str());
        return 1;
    }
    // Done after the filter, so that launches are planned only for the tasks that will be printed.
    // The JSON carries the result in start_problem, and the text listing says it on standard
    // error.
    findStartProblems(tasks, listed.settings, location.file);
    if (!json)
        reportStartProblems(tasks);
    const std::string text = json ? taskListJson(tasks) : taskListText(tasks);
    // Output is buffered, so a full disk may show only at the flush; both results count. The
    // damage flag comes last in the condition, so the list is written in full before it turns the
    // status to 1.
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size()
            && std::fflush(stdout) == 0 && !damaged
        ? 0
        : 1;
}

}  // namespace quill
