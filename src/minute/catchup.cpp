#include "minute/catchup.h"

#include "platform/ini/profile.h"
#include "scheduler/nextstart.h"
#include "minute/missedstarts.h"
#include "scheduler/runtask.h"
#include "store/taskfile.h"
#include "scheduler/wallminute.h"
#include "store/historytail.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace quill {

using namespace std::chrono;

namespace {

// The newest start in [from, to) of a table entry.
std::optional<sys_seconds> newestStartIn(const AppState &state, const IniDocument &settings,
                                         const TaskRow &task, const Clock &clock, sys_seconds from,
                                         sys_seconds to)
{
    const DateRule rule = ruleOfEntry(task, state.AmericanDates,
                                      [&]() -> const IniDocument & { return settings; });
    return lastStartBefore(clock, task.hour(), task.minute(), rule, from, to);
}

bool dueAt(const AppState &state, const IniDocument &settings, const TaskRow &task,
           const Clock &clock, sys_seconds minute)
{
    return newestStartIn(state, settings, task, clock, minute, minute + minutes(1)).has_value();
}

// The newest line of each task in the history's tail, and of the history as a whole.
struct HistoryTimes {
    LastStarts byTask;
    std::string newest;  // local ISO time; empty when there is none
};

HistoryTimes historyTimes(const std::string &settingsFile)
{
    const HistoryTail tail = readHistoryTail(historyFileFor(settingsFile));
    HistoryTimes times{lastStarts(tail.events, [](const HistoryEvent &) { return false; }), {}};
    if (!tail.events.empty())
        times.newest = tail.events.back().time;
    return times;
}

// The instant a local ISO time of the history stands for, in the clock's zone.
std::optional<sys_seconds> instantOfIso(const std::string &iso, const Clock &clock)
{
    LocalTime t;
    if (std::sscanf(iso.c_str(), "%d-%d-%dT%d:%d:%d", &t.year, &t.month, &t.day, &t.hour,
                    &t.minute, &t.second)
        < 5)
        return std::nullopt;
    return startInstant(clock, localSecondsOf(t));
}

// Where the file holds the task named `name`: at `taskNo` as the table had it, or elsewhere
// when the file changed since the table was loaded; none when it is gone.
std::optional<int> taskNumberIn(const IniDocument &settings, const std::string &name, int taskNo)
{
    const auto nameAt = [&](int n) {
        return profileString(settings, kGeneral, taskKey(n), "", kTextCapacity);
    };
    if (IniDocument::sameName(nameAt(taskNo), name))
        return taskNo;
    const int count = profileInt(settings, kGeneral, "NoTasks", 0);
    for (int n = 1; n <= count; ++n)
        if (IniDocument::sameName(nameAt(n), name))
            return n;
    return std::nullopt;
}

// When the settings file last changed; none when that cannot be told.
std::optional<sys_seconds> lastChangeOf(const std::string &file)
{
    std::error_code error;
    const auto changed = std::filesystem::last_write_time(file, error);
    if (error)
        return std::nullopt;
    return floor<seconds>(std::chrono::file_clock::to_sys(changed));
}

// Without a record of the last minute a copy handled, the newest line of the history is as
// far back as a copy surely ran; but a task may have been added since, after its time, and a
// copy may have run with nothing to record. Only what came due after the file last changed
// counts as missed then: a start the file did not hold yet was never due.
std::optional<sys_seconds> fallbackStart(const HistoryTimes &history, const AppState &state,
                                         const Clock &clock)
{
    const auto newest = instantOfIso(history.newest, clock);
    if (!newest)
        return std::nullopt;
    const auto changed = lastChangeOf(state.settingsFile());
    return changed ? std::max(*newest, *changed) : *newest;
}

}  // namespace

std::vector<MissedStart> missedCatchUps(const SkippedMinutes &skipped, const AppState &state,
                                        const IniDocument &settings, int count, const Clock &clock)
{
    const sys_seconds from = std::max(skipped.from(), skipped.to() - kCatchUpSpan);
    std::vector<MissedStart> missed;
    for (const TaskRow task : state.table.rows(count)) {
        if (!task.catchUp() || task.paused())
            continue;
        // CatchUpWithin bounds how old a miss may be and still be made up.
        const std::optional<int> within = task.policy().catchUpWithin;
        const sys_seconds taskFrom = within ? std::max(from, skipped.to() - hours(*within)) : from;
        const auto newest = newestStartIn(state, settings, task, clock, taskFrom, skipped.to());
        if (newest && !dueAt(state, settings, task, clock, skipped.resumed.instant()))
            missed.push_back({task.taskNo(), *newest});
    }
    return missed;
}

void makeUp(const std::vector<MissedStart> &missed, const AppState &state,
            const IniDocument &settings, const Clock &clock, HistoryRecorder &recorder,
            StartLedger *ledger)
{
    std::vector<LaunchRequest> requests;
    for (const MissedStart &start : missed) {
        const std::string &name = state.table.TaskName[start.taskNo];
        const std::optional<int> inFile = taskNumberIn(settings, name, start.taskNo);
        if (!inFile || (ledger && !ledger->claim(name, start.minute)))
            continue;
        requests.push_back(launchRequestOf(settings, *inFile));
        requests.back().madeUpFor = isoMinute(clock.at(start.minute));
    }
    const std::vector<LaunchResult> results = recorder.startsThrough().launchAll(requests);
    for (std::size_t i = 0; i < results.size(); ++i)
        if (!results[i].started && !results[i].skipped)
            reportStartFailure(requests[i].taskNo, requests[i].taskName, results[i].reason);
}

void makeUpAfterStart(std::optional<sys_seconds> lastHandled, SchedulingTick &tick,
                      const AppState &state, int count, const Clock &clock, HistoryRecorder &recorder)
{
    const HistoryTimes history = historyTimes(state.settingsFile());
    const auto since = lastHandled ? lastHandled : fallbackStart(history, state, clock);
    if (!since)
        return;  // no scheduler ran here before, so nothing was missed
    const WallMinute current = wallMinuteOf(clock.now());
    // The tick counts a minute it starts in after its second 0 as handled: that one was missed.
    const bool currentIsHandled = tick.lastHandled() == current;
    const WallMinute resumed = currentIsHandled ? wallMinuteAt(clock, current.instant() + minutes(1))
                                                : current;
    const SkippedMinutes skipped{wallMinuteAt(clock, floor<minutes>(*since)), resumed};
    if (skipped.from() >= skipped.to())
        return;
    const auto answered = [&](const std::string &name, sys_seconds start) {
        const auto found = history.byTask.find(name);
        const auto line = found == history.byTask.end() ? std::nullopt
                                                        : instantOfIso(found->second.time, clock);
        return (line && *line >= start) || tick.ledger().started(name, start);
    };
    recordMissedStarts(skipped, state, count, clock, recorder, answered);
    const IniDocument settings = readProfile(state.settingsFile());
    std::vector<MissedStart> missed = missedCatchUps(skipped, state, settings, count, clock);
    std::erase_if(missed, [&](const MissedStart &start) {
        return answered(state.table.TaskName[start.taskNo], start.minute);
    });
    makeUp(missed, state, settings, clock, recorder, &tick.ledger());
}

}  // namespace quill
