#include "minute/tick.h"

#include "platform/ini/freedmemory.h"
#include "platform/ini/profile.h"
#include "scheduler/daterule.h"
#include "scheduler/nextstart.h"
#include "scheduler/runtask.h"
#include "store/history.h"
#include "store/loadtasks.h"

#include <algorithm>
#include <string_view>

namespace quill {

using namespace std::chrono;

namespace {

// A walk that finds the file changed under the table reloads it and starts over; a file that
// keeps changing faster than that gets no more tries in this minute.
constexpr int kMaxReloads = 3;

std::string minuteText(const WallMinute &minute)
{
    return isoMinute(localTimeOf(minute.local, static_cast<int>(minute.utcOffset.count())));
}

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

SchedulingTick::SchedulingTick(AppState &state, TaskListView &list, const Clock &clock,
                               Launcher &launcher, std::optional<WallMinute> lastHandled)
    : state_(state), list_(list), clock_(clock), launcher_(launcher)
{
    resumeAfter(lastHandled);
}

// A user who starts the program (or restarts it) in the middle of 13:05 expects the tasks
// of 13:05 neither to start late nor to start a second time; "&Run Task" is there to start
// one at once. Only a start in second 0 is early enough to count as being on time.
void SchedulingTick::resumeAfter(std::optional<WallMinute> lastHandled)
{
    lastHandled_ = lastHandled;
    latestHandled_ = lastHandled;
    const LocalTime start = clock_.now();
    if (!lastHandled_ && start.second != 0)
        lastHandled_ = latestHandled_ = wallMinuteOf(start);
    lastReading_ = start;
    lastSteady_ = clock_.steadyNow();
}

// A minute is handled at the first tick that falls in it, normally the one at its boundary; a
// tick a little late (a busy machine) still handles the minute, once. One that comes kLateBound
// or more after its second 0 finds that second 0 passed without the scheduler (it was stopped,
// the machine slept, the clock was set forward over it): the minute is missed, as it is for a
// scheduler that only starts then, and only what its readied starts ran counts as started.
// Any change of minute counts, so when the clock is set back by hand the minutes whose second
// 0 comes again are handled again; the minutes that come again because the zone put the clock
// back have no due tasks (dueMinutesAt).
void SchedulingTick::onTimer()
{
    launcher_.reapFinished();
    const LocalTime now = clock_.now();
    const auto steady = clock_.steadyNow();
    const WallMinute current = wallMinuteOf(now);
    const Wakeup wakeup =
        classifyWakeup({lastReading_, lastSteady_, now, steady, lastHandled_, latestHandled_});
    lastReading_ = now;
    lastSteady_ = steady;
    switch (wakeup) {
    case Wakeup::again:
        return;
    case Wakeup::stepBack:
        if (decisions_)
            decisions_(minuteText(current) + ": clock stepped back under a minute: its tasks "
                                             "were handled already, nothing starts again");
        lastHandled_ = current;  // this minute's tasks have started already
        return;
    case Wakeup::setBack:
        if (!reopenAfterSetBack(now, current) || lastHandled_ == current)
            return;
        break;
    case Wakeup::onTime:
    case Wakeup::late:
    case Wakeup::setForward:
    case Wakeup::offsetChange:
        break;
    }
    handleNewMinute(current, wakeup == Wakeup::late);
}

void SchedulingTick::handleNewMinute(const WallMinute &current, bool late)
{
    const std::optional<WallMinute> before = lastHandled_;
    lastHandled_ = current;
    latestHandled_ = current;
    if (minuteObserver_)
        minuteObserver_(current);
    if (decisions_)
        decisions_(minuteText(current)
                   + (late ? ": late (its second 0 passed " + std::to_string(kLateBound.count())
                              + " s or more ago): only what readied starts ran counts"
                           : ": on time"));
    if (late) {
        handle(current, Starts::TakeReadiedOnly);
        reportSkipped(before, wallMinuteAt(clock_, current.instant() + minutes(1)));
    } else {
        reportSkipped(before, current);
        handle(current, Starts::Make);
    }
    withdrawReadied(current);
}

// What is readied and still to come will not start.
void SchedulingTick::withdrawReadied(const WallMinute &current)
{
    if (readied_)
        launcher_.readyStarts({}, system_clock::time_point(current.instant()));
    readiedNoted_.clear();
    readied_ = false;
}

// A time service corrects a clock by steps of a second or so: a step back of less than a
// minute does not make the minutes it returns to come again, or their tasks would start
// twice (Wakeup::stepBack). A clock set back further does (the user set it by hand): the
// minutes from the one it shows on are open again in the ledger. Set back into the middle of a
// minute, that minute's second 0 does not come again, so it counts as handled, as it does for
// a program started in it: false then. In its second 0 the minute is handled now: true.
bool SchedulingTick::reopenAfterSetBack(const LocalTime &now, const WallMinute &current)
{
    latestHandled_.reset();
    const bool inSecondZero = now.second == 0;
    ledger_.reopen(inSecondZero ? current.instant() : current.instant() + minutes(1));
    if (decisions_)
        decisions_(minuteText(current) + ": clock set back by a minute or more"
                   + (inSecondZero ? ", in second 0: the minute is handled again"
                                   : ", into the minute: it counts as handled"));
    if (inSecondZero)
        return true;
    lastHandled_ = latestHandled_ = current;
    withdrawReadied(current);
    return false;
}

void SchedulingTick::reportSkipped(const std::optional<WallMinute> &before, const WallMinute &resumed)
{
    if (!skipObserver_ || !before)
        return;
    const SkippedMinutes skipped{*before, resumed};
    if (skipped.from() < skipped.to())
        skipObserver_(skipped);
}

// The table was judged by position, and RunTask reads the file by number: when the file's task
// N is no longer the task the table holds as N, the walk reloads and judges the minute again,
// and the tasks it has already started are not started twice.
void SchedulingTick::handle(const WallMinute &minute, Starts starts)
{
    const DueMinutes due = dueMinutesAt(clock_, minute.instant());
    if (due.empty())
        return;
    for (int reloads = 0; walk(due, minute, starts) == WalkEnd::TableChanged && reloads < kMaxReloads;
         ++reloads)
        LoadTasks(state_, list_);
    dropSnapshot();
}

int SchedulingTick::nextMinuteTimedTaskCount() const
{
    if (nextMinuteIsHandled())
        return 0;
    const DueMinutes due = dueInNextMinute();
    int count = 0;
    for (int i = 1; i <= list_.taskCount(); ++i)
        count += !dueReadingsOf(i, due).empty();
    return count;
}

// A minute that was handled before a small step back of the clock is not readied again: its
// tasks have started.
void SchedulingTick::readyNext()
{
    const sys_seconds boundary = wallMinuteOf(clock_.now()).instant() + minutes(1);
    std::vector<LaunchRequest> requests;
    if (!nextMinuteIsHandled()) {
        const DueMinutes due = dueInNextMinute();
        settings_.reset();
        for (int i = 1; i <= list_.taskCount(); ++i) {
            if (isDue(i, dueReadingsOf(i, due)) && !ledger_.claimed(state_.table.TaskName[i], boundary)
                && fileHoldsJudgedTask(i))
                requests.push_back(launchRequestOf(settings(), i));
        }
        dropSnapshot();
    } else if (decisions_) {
        decisions_(minuteText(wallMinuteAt(clock_, boundary))
                   + ": handled before the clock stepped back: nothing readied");
    }
    if (decisions_)
        noteReadied(wallMinuteAt(clock_, boundary), requests);
    launcher_.readyStarts(requests, system_clock::time_point(boundary));
    readied_ = !requests.empty();
}

bool SchedulingTick::nextMinuteIsHandled() const
{
    return latestHandled_
        && wallMinuteOf(clock_.now()).instant() + minutes(1) <= latestHandled_->instant();
}

DueMinutes SchedulingTick::dueInNextMinute() const
{
    return dueMinutesAt(clock_, wallMinuteOf(clock_.now()).instant() + minutes(1));
}

// The due tasks are gathered first and started together, so that the launcher can start them
// side by side. Each is claimed in the ledger first, so a walk that starts over after a reload
// (or a minute handled again) starts none twice. A walk that comes too late only takes what the
// readied starts ran.
SchedulingTick::WalkEnd SchedulingTick::walk(const DueMinutes &due, const WallMinute &minute,
                                             Starts starts)
{
    settings_.reset();
    std::vector<int> toStart;
    WalkEnd end = WalkEnd::Done;
    const int count = list_.taskCount();
    for (int i = 1; i <= count; ++i) {
        const std::vector<LocalTime> readings = dueReadingsOf(i, due);
        const bool isDueNow = isDue(i, readings);
        if (!stillInMinute()) {
            if (decisions_)
                decisions_(minuteText(minute) + ": the clock left the minute: task "
                           + std::to_string(i) + " and those after it are not judged");
            break;  // that verdict rests on another minute's clock; the next tick handles it
        }
        if (decisions_)
            noteVerdict(minute, i, readings, isDueNow);
        if (!isDueNow)
            continue;
        if (!fileHoldsJudgedTask(i)) {
            if (decisions_)
                noteTask(minute, i, "the file no longer holds it as loaded: reloading");
            end = WalkEnd::TableChanged;
            break;
        }
        const std::string &name = state_.table.TaskName[i];
        if (starts == Starts::Make ? !ledger_.claim(name, minute.instant())
                                   : ledger_.claimed(name, minute.instant())) {
            if (decisions_)
                noteTask(minute, i, starts == Starts::Make ? "skipped: already started for this minute" : "skipped: started for this minute before the delay");
            continue;
        }
        if (decisions_ && starts == Starts::Make)
            noteTask(minute, i, "claimed: starts now");
        toStart.push_back(i);
    }
    if (toStart.empty())
        return end;
    if (starts == Starts::Make) {
        RunTasks(settings(), toStart, launcher_);
        return end;
    }
    std::vector<LaunchRequest> requests;
    for (const int i : toStart)
        requests.push_back(launchRequestOf(settings(), i));
    const std::vector<bool> taken = launcher_.takeReadied(requests);
    for (std::size_t k = 0; k < toStart.size(); ++k) {
        if (taken[k])
            ledger_.claim(state_.table.TaskName[toStart[k]], minute.instant());
        if (decisions_)
            noteTask(minute, toStart[k], taken[k] ? "claimed: its readied start ran" : "missed: too late, and no readied start ran");
    }
    return end;
}

// Why a task is due in `minute` or not, from what the walk found: paused, no time, another time,
// or its rule on the day.
void SchedulingTick::noteVerdict(const WallMinute &minute, int taskNo,
                                 const std::vector<LocalTime> &readings, bool due)
{
    const TaskTable &table = state_.table;
    const int hour = table.TaskHour[taskNo];
    const int minuteOfHour = table.TaskMinute[taskNo];
    const std::string at = twoDigits(hour) + ":" + twoDigits(minuteOfHour);
    const std::string rule = "\"" + table.TaskDesc[taskNo] + "\"";
    std::string why;
    if (due)
        why = "due: " + at + ", " + rule + " holds on " + isoMinute(readings.front()).substr(0, 10);
    else if (table.TaskPaused[taskNo])
        why = "not due: paused";
    else if (hour < 0 || hour > 23 || minuteOfHour < 0 || minuteOfHour > 59)
        why = "not due: it has no valid time";
    else if (readings.empty())
        why = "not due: its time is " + at;
    else
        why = "not due: " + rule + " does not hold on " + isoMinute(readings.front()).substr(0, 10);
    noteTask(minute, taskNo, why);
}

// Each start readied now, and each readied before that this call no longer lists.
void SchedulingTick::noteReadied(const WallMinute &minute, const std::vector<LaunchRequest> &requests)
{
    std::vector<std::string> readied;
    for (const LaunchRequest &request : requests) {
        noteTask(minute, request.taskNo, "readied for its boundary");
        readied.push_back("task " + std::to_string(request.taskNo) + " (" + request.taskName + ")");
    }
    for (const std::string &task : readiedNoted_)
        if (std::find(readied.begin(), readied.end(), task) == readied.end())
            decisions_(minuteText(minute) + ": " + task + ": withdrawn: no longer due at its boundary");
    readiedNoted_ = std::move(readied);
}

void SchedulingTick::noteTask(const WallMinute &minute, int taskNo, std::string_view what)
{
    decisions_(minuteText(minute) + ": task " + std::to_string(taskNo) + " ("
               + state_.table.TaskName[taskNo] + "): " + std::string(what));
}

// The clock is read afresh for each task judged, so a walk sees a clock change at once. A walk
// handles one minute only: once a reading falls outside it (the walk ran into the next minute,
// or the clock was set), the walk stops judging, starts what it has found due, and leaves the
// minute the clock now shows to the next tick. So no task is judged on another minute's
// clock, and no task of the next minute is started twice (once here and once by the next
// tick). The tasks left unjudged belonged to a minute the clock has already left, which the
// rule of no catch-up gives up; it takes a first tick in the last instant of a minute, or a
// clock set during the few milliseconds of a walk.
bool SchedulingTick::stillInMinute()
{
    return wallMinuteOf(clock_.now()) == lastHandled_;
}

// Judged from the table, started from the file: the two must name the same task with the same
// time and rule, or the start would be of a task nobody judged.
bool SchedulingTick::fileHoldsJudgedTask(int taskNo)
{
    const TaskTable &table = state_.table;
    const LoadedTask file = readTask(settings(), taskNo, state_.AmericanDates);
    return file.timeValid && file.name == table.TaskName[taskNo] && file.type == table.TaskType[taskNo]
        && file.hour == table.TaskHour[taskNo] && file.minute == table.TaskMinute[taskNo]
        && file.description == table.TaskDesc[taskNo] && file.options == table.TaskOptions[taskNo];
}

// The minutes among the due ones that the task's time, or a start of its day's series (a
// Repeat), names, as readings of the clock (the dates on which its rule is tested). That is one
// minute at most, except where the zone skips a whole day: the span then runs from that day's
// 00:00 to the 00:00 after it, so a task at 00:00 is due when its rule holds on the skipped day
// or on the day the clock resumes on.
std::vector<LocalTime> SchedulingTick::dueReadingsOf(int taskNo, const DueMinutes &due) const
{
    const TaskTable &table = state_.table;
    if (!table.holds(taskNo))
        return {};
    if (table.TaskPaused[taskNo])
        return {};  // a paused task is kept but never due; Run Task still starts it
    const int hour = table.TaskHour[taskNo];
    const int minute = table.TaskMinute[taskNo];
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || due.empty())
        return {};
    const ScheduleOptions &options = table.TaskOptions[taskNo];
    std::vector<LocalTime> readings;
    for (local_days date = floor<days>(due.first); date <= floor<days>(due.last); date += days(1)) {
        // One start of the day's series among the due minutes is enough: the rule is the
        // date's, and a series' starts in one minute of the tick start once.
        const int firstDue = std::max(0, int(ceil<minutes>(due.first - date).count()));
        const auto start = seriesStartFrom(options, hour * 60 + minute, firstDue);
        const local_seconds at = date + minutes(start.value_or(0));
        if (start && due.contains(at))
            readings.push_back(localTimeOf(at, 0));
    }
    return readings;
}

// A task due on two dates of one span starts once.
bool SchedulingTick::isDue(int taskNo, const std::vector<LocalTime> &readings)
{
    if (readings.empty())
        return false;
    const DateRule rule = ruleOfEntry(state_.table, taskNo, state_.AmericanDates,
                                      [this]() -> const IniDocument & { return settings(); });
    return std::any_of(readings.begin(), readings.end(),
                       [&](const LocalTime &when) { return ruleHolds(rule, when); });
}

// The codes and the programs come from the file, not the table, so that an edit applies before
// the next reload. One walk reads the file once, at its first due or recurring task of the
// minute: the walk lasts milliseconds on the thread that would save an edit, and a parse per
// task would make the hundredth task of a busy minute start noticeably later (and a walk over
// a huge damaged file take minutes).
// Not kept from one walk to the next: a large file's memory goes back to the system.
void SchedulingTick::dropSnapshot()
{
    const std::size_t size = settings_ ? settings_->text().size() : 0;
    settings_.reset();
    returnFreedMemory(size);
}

const IniDocument &SchedulingTick::settings()
{
    if (!settings_)
        settings_ = readProfile(state_.settingsFile());
    return *settings_;
}

}  // namespace quill
