#include "minute/tick.h"
#include "store/loadtasks.h"
#include "support/civiltime.h"
#include "support/currentdirectory.h"
#include "support/recordinglauncher.h"
#include "support/settingsfile.h"
#include "support/tempdir.h"
#include "support/zoneclock.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace quill {
namespace {

using test::localTime;
using test::localTimeAt;
using test::secondsOf;
using test::settingsWith;
using test::TaskEntry;
using namespace std::chrono;

class TickTest : public testing::Test, protected test::SettingsFolder {
protected:
    void load(const std::vector<TaskEntry> &tasks, int american = 0)
    {
        // Dates and codes no day matches are fine here; a task without its name or time is not.
        for (const LoadProblem &problem : SettingsFolder::load(tasks, american))
            ASSERT_NE(problem.code, 13) << problem.detail;
    }

    // The tick as made at program start, at `start`.
    void startAt(const LocalTime &start)
    {
        clock.set(start);
        tick = std::make_unique<SchedulingTick>(state, list, clock, launcher);
    }

    void tickAt(const LocalTime &t)
    {
        clock.set(t);
        tick->onTimer();
    }

    // One tick a second, from `from` up to and not including `to`.
    void runSeconds(sys_seconds from, sys_seconds to)
    {
        for (sys_seconds s = from; s < to; s += std::chrono::seconds(1))
            tickAt(localTimeAt(s));
    }

    FixedClock clock;
    test::RecordingLauncher launcher{clock};
    std::unique_ptr<SchedulingTick> tick;
};

TEST_F(TickTest, StartsATaskAtSecondZeroOfItsMinuteAndAtNoOtherSecond)
{
    load({{"Backup", "Type=2\nEvery=1\nIn=1\nTime=13:05\n"}});
    startAt(localTime(2024, 5, 6, 12, 0, 30));
    runSeconds(secondsOf(2024, 5, 6, 12, 0, 31), secondsOf(2024, 5, 6, 14, 0, 0));
    ASSERT_EQ(launcher.launches.size(), 1u);
    const LocalTime at = launcher.launches[0].at;
    EXPECT_EQ(at.hour * 3600 + at.minute * 60 + at.second, 13 * 3600 + 5 * 60);
}

TEST_F(TickTest, StartsTheTasksOfOneMinuteLowestNumberFirst)
{
    load({{"First", "Type=3\nDayNo=6\nTime=08:30\n"},
          {"Other", "Type=2\nTime=08:31\n"},
          {"Second", "Type=2\nEvery=3\nIn=1\nTime=08:30\n"},  // every Monday; 6 May 2024 is one
          {"Third", "Type=1\nDateDay=6\nDateMonth=5\nDateYear=2024\nTime=08:30\n"}});
    startAt(localTime(2024, 5, 6, 8, 29, 59));
    tickAt(localTime(2024, 5, 6, 8, 30, 0));
    EXPECT_EQ(launcher.programs(), (std::vector<std::string>{"First", "Second", "Third"}));
}

TEST_F(TickTest, AnEmptyListStartsNothing)
{
    load({});
    startAt(localTime(2024, 5, 6, 0, 0, 0));
    runSeconds(secondsOf(2024, 5, 6, 0, 0, 0), secondsOf(2024, 5, 6, 0, 3, 0));
    EXPECT_TRUE(launcher.launches.empty());
}

struct OnceCase {
    const char *name;
    int american;
    const char *dateKeys;  // as the editor saves them
    LocalTime due;         // at the task's minute, 10:15
    LocalTime notDue;
};

void PrintTo(const OnceCase &c, std::ostream *os) { *os << c.name; }

class OnceTask : public TickTest, public testing::WithParamInterface<OnceCase> {};

TEST_P(OnceTask, IsDueOnItsDateOnlyAndStaysInTheList)
{
    const OnceCase &c = GetParam();
    load({{"Once", std::string("Type=1\n") + c.dateKeys + "Time=10:15\n"}}, c.american);
    startAt(localTime(1998, 1, 1, 0, 0, 30));
    tickAt(c.notDue);
    EXPECT_TRUE(launcher.launches.empty());
    tickAt(c.due);
    EXPECT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(list.taskCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, OnceTask,
    testing::Values(
        // The rule text reads 03-04-1998 in both rows; AmericanDates says which is the month.
        OnceCase{"DayFirst", 0, "DateDay=3\nDateMonth=4\nDateYear=1998\n",
                 localTime(1998, 4, 3, 10, 15, 0), localTime(1998, 3, 4, 10, 15, 0)},
        OnceCase{"MonthFirst", 1, "DateMonth=3\nDateDay=4\nDateYear=1998\n",
                 localTime(1998, 3, 4, 10, 15, 0), localTime(1998, 4, 3, 10, 15, 0)},
        OnceCase{"OtherYear", 0, "DateDay=3\nDateMonth=4\nDateYear=1999\n",
                 localTime(1999, 4, 3, 10, 15, 0), localTime(1998, 4, 3, 10, 15, 0)}),
    [](const auto &row) { return std::string(row.param.name); });

// A year of fewer than four digits leaves a dash in the last four characters of the rule text:
// the task is never due, and the walk goes on.
TEST_F(TickTest, AOnceTaskWhoseDateDoesNotReadBackIsNotDueAndTheWalkGoesOn)
{
    load({{"ShortYear", "Type=1\nDateDay=3\nDateMonth=4\nDateYear=98\nTime=10:15\n"},
          {"NoYear", "Type=1\nDateDay=3\nDateMonth=4\nTime=10:15\n"},
          {"Daily", "Type=2\nTime=10:15\n"}});
    startAt(localTime(1998, 4, 3, 10, 14, 30));
    for (int year : {98, 1998, 0})
        tickAt(localTime(year, 4, 3, 10, 15, 0));
    EXPECT_EQ(launcher.programs(), (std::vector<std::string>(3, "Daily")));
}

class DayNumberTasks : public TickTest, public testing::WithParamInterface<int> {};

TEST_P(DayNumberTasks, RunOnlyOnDaysTheMonthHas)
{
    const int year = GetParam();
    load({{"D29", "Type=3\nDayNo=29\nTime=09:00\n"},
          {"D30", "Type=3\nDayNo=30\nTime=09:00\n"},
          {"D31", "Type=3\nDayNo=31\nTime=09:00\n"}});
    startAt(localTime(year, 1, 1, 0, 0, 30));
    std::map<std::string, std::vector<int>> monthsRun;
    launcher.onLaunch = [&](const LaunchRequest &r) { monthsRun[r.program].push_back(clock.now().month); };
    for (auto day = secondsOf(year, 1, 1, 9, 0, 0); day < secondsOf(year + 1, 1, 1, 0, 0, 0);
         day += std::chrono::days(1))
        tickAt(localTimeAt(day));
    const bool leap = year % 4 == 0;
    std::vector<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    std::vector<int> notFebruary = all;
    notFebruary.erase(notFebruary.begin() + 1);
    EXPECT_EQ(monthsRun["D29"], leap ? all : notFebruary);
    EXPECT_EQ(monthsRun["D30"], notFebruary);
    EXPECT_EQ(monthsRun["D31"], (std::vector<int>{1, 3, 5, 7, 8, 10, 12}));
}

INSTANTIATE_TEST_SUITE_P(LeapAndCommon, DayNumberTasks, testing::Values(2024, 2023),
                         [](const auto &row) { return "Year" + std::to_string(row.param); });

TEST_F(TickTest, ARecurringTaskWithoutEveryAndInRunsEveryDay)
{
    load({{"Daily", "Type=2\nTime=23:59\n"}});
    startAt(localTime(2024, 2, 25, 0, 0, 30));
    for (int day = 25; day <= 29; ++day)
        tickAt(localTime(2024, 2, day, 23, 59, 0));
    tickAt(localTime(2024, 3, 1, 23, 59, 0));
    EXPECT_EQ(launcher.launches.size(), 6u);
}

TEST_F(TickTest, RecurringCodesAreReadFromTheFileAtTheTaskMinute)
{
    load({{"Mondays", "Type=2\nEvery=3\nIn=1\nTime=07:00\n"}});
    startAt(localTime(2024, 5, 6, 0, 0, 30));
    dir.write("QUILLMO.INI", settingsWith({{"Mondays", "Type=2\nEvery=4\nIn=1\nTime=07:00\n"}}, 0));
    tickAt(localTime(2024, 5, 6, 7, 0, 0));  // a Monday, but the file now says Tuesday
    tickAt(localTime(2024, 5, 7, 7, 0, 0));
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].at.day, 7);
}

TEST_F(TickTest, ALateTickStillStartsTheMinutesTasksOnce)
{
    load({{"Morning", "Type=2\nTime=08:00\n"}});
    startAt(localTime(2024, 5, 6, 7, 59, 30));
    runSeconds(secondsOf(2024, 5, 6, 7, 59, 31), secondsOf(2024, 5, 6, 8, 0, 0));
    runSeconds(secondsOf(2024, 5, 6, 8, 0, 1), secondsOf(2024, 5, 6, 8, 2, 0));  // no 08:00:00
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].at.second, 1);
}

TEST_F(TickTest, TwoTicksInOneSecondStartTheTaskOnce)
{
    load({{"Morning", "Type=2\nTime=08:00\n"}});
    startAt(localTime(2024, 5, 6, 7, 59, 30));
    tickAt(localTime(2024, 5, 6, 8, 0, 0));
    tickAt(localTime(2024, 5, 6, 8, 0, 0));
    EXPECT_EQ(launcher.launches.size(), 1u);
}

TEST_F(TickTest, AClockSetBackStartsAOnceTaskAgain)
{
    load({{"Once", "Type=1\nDateDay=1\nDateMonth=5\nDateYear=2024\nTime=12:00\n"}});
    startAt(localTime(2024, 5, 1, 11, 59, 30));
    runSeconds(secondsOf(2024, 5, 1, 11, 59, 31), secondsOf(2024, 5, 1, 12, 1, 10));
    EXPECT_EQ(launcher.launches.size(), 1u);
    runSeconds(secondsOf(2024, 5, 1, 11, 59, 50), secondsOf(2024, 5, 1, 12, 0, 30));
    EXPECT_EQ(launcher.launches.size(), 2u);
}

// A clock stepped back across a boundary, with the kernel's notice (a wakeup at once). A step
// of less than a minute, as a time service makes, starts nothing again that already started;
// a clock set back further starts the minutes that come again.
struct StepBackCase {
    const char *name;
    int secondsBack;    // from 12:00:00 + `at`
    int at;             // seconds after 12:00 when the clock steps back
    std::size_t again;  // starts of 11:59's and 12:00's tasks after the step
};

void PrintTo(const StepBackCase &c, std::ostream *os) { *os << c.name; }

class StepBack : public TickTest, public testing::WithParamInterface<StepBackCase> {};

TEST_P(StepBack, StartsAgainOnlyWhenTheClockWentBackAMinuteOrMore)
{
    const StepBackCase &c = GetParam();
    load({{"Before", "Type=2\nTime=11:59\n"}, {"At", "Type=2\nTime=12:00\n"}});
    startAt(localTime(2024, 5, 6, 11, 58, 30));
    const sys_seconds stepAt = secondsOf(2024, 5, 6, 12, 0, 0) + seconds(c.at);
    runSeconds(secondsOf(2024, 5, 6, 11, 58, 31), stepAt + seconds(1));
    ASSERT_EQ(launcher.programs(), (std::vector<std::string>{"Before", "At"}));
    const sys_seconds back = stepAt - seconds(c.secondsBack);
    runSeconds(back, secondsOf(2024, 5, 6, 12, 0, 30));
    EXPECT_EQ(launcher.launches.size() - 2, c.again);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StepBack,
    testing::Values(StepBackCase{"OneSecondAcrossTheBoundary", 1, 0, 0},
                    StepBackCase{"FiftyNineSeconds", 59, 29, 0},
                    StepBackCase{"SixtyOneSecondsIntoTheMiddleOfAMinute", 61, 29, 1},
                    StepBackCase{"SixtyOneSecondsOntoSecondZero", 61, 1, 2},
                    StepBackCase{"AnHour", 3600, 29, 2}),
    [](const auto &row) { return std::string(row.param.name); });

// A time service steps the clock 1 s back just after 12:00, and the kernel says so (a wakeup
// at once): the minute 12:00 has been handled, so it is neither readied nor started again.
TEST_F(TickTest, AMinuteHandledBeforeASmallStepBackIsNotReadiedAgain)
{
    load({{"At", "Type=2\nTime=12:00\n"}});
    startAt(localTime(2024, 5, 6, 11, 59, 30));
    tickAt(localTime(2024, 5, 6, 12, 0, 0));
    ASSERT_EQ(launcher.launches.size(), 1u);
    tickAt(localTime(2024, 5, 6, 11, 59, 59));
    EXPECT_EQ(tick->nextMinuteTimedTaskCount(), 0);
    tick->readyNext();
    ASSERT_FALSE(launcher.readiedLists.empty());
    EXPECT_TRUE(launcher.readiedLists.back().empty());
    tickAt(localTime(2024, 5, 6, 12, 0, 0));
    tickAt(localTime(2024, 5, 6, 12, 0, 1));
    EXPECT_EQ(launcher.launches.size(), 1u);
}

// The program was started during the minute: its tasks are neither started late nor, after a
// restart within the minute, a second time.
struct StartCase {
    const char *name;
    int startSecond;
    std::size_t launches;
};

void PrintTo(const StartCase &c, std::ostream *os) { *os << c.name; }

class StartMinute : public TickTest, public testing::WithParamInterface<StartCase> {};

TEST_P(StartMinute, IsHandledOnlyWhenTheProgramStartsInSecondZero)
{
    load({{"Task", "Type=2\nTime=13:05\n"}});
    startAt(localTime(2024, 5, 6, 13, 5, GetParam().startSecond));
    runSeconds(secondsOf(2024, 5, 6, 13, 5, GetParam().startSecond), secondsOf(2024, 5, 6, 13, 7, 0));
    EXPECT_EQ(launcher.launches.size(), GetParam().launches);
}

INSTANTIATE_TEST_SUITE_P(Seconds, StartMinute,
                         testing::Values(StartCase{"AtSecondZero", 0, 1},
                                         StartCase{"AtSecondOne", 1, 0},
                                         StartCase{"AtSecondThirty", 30, 0}),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_F(TickTest, AFailedStartDoesNotStopTheNextTaskOfTheMinute)
{
    load({{"Broken", "Type=2\nTime=06:00\n"}, {"Fine", "Type=2\nTime=06:00\n"}});
    launcher.failing = {"Broken"};
    const test::CurrentDirectoryGuard cwd(dir.path());
    startAt(localTime(2024, 5, 6, 5, 59, 30));
    testing::internal::CaptureStderr();
    tickAt(localTime(2024, 5, 6, 6, 0, 0));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(launcher.programs(), (std::vector<std::string>{"Broken", "Fine"}));
    EXPECT_EQ(errors, "Could not start task 1 (Broken): it was told to fail\n");
    EXPECT_EQ(dir.read("QUILLMO.LOG"), "Could not start task 1 (Broken): it was told to fail\r\n");
    tickAt(localTime(2024, 5, 6, 6, 1, 0));  // and the program goes on ticking
}

// The start of task 1 takes the clock into the next minute. The walk must not start task 2 of
// that minute there, since the next tick handles that minute and would start it again.
TEST_F(TickTest, AWalkThatRunsIntoTheNextMinuteLeavesItToTheNextTick)
{
    load({{"Late", "Type=2\nTime=13:05\n"}, {"Next", "Type=2\nTime=13:06\n"}});
    startAt(localTime(2024, 5, 6, 13, 4, 30));
    launcher.onLaunch = [&](const LaunchRequest &) { clock.set(localTime(2024, 5, 6, 13, 6, 0)); };
    tickAt(localTime(2024, 5, 6, 13, 5, 2));
    launcher.onLaunch = nullptr;
    runSeconds(secondsOf(2024, 5, 6, 13, 6, 1), secondsOf(2024, 5, 6, 13, 8, 0));
    EXPECT_EQ(launcher.programs(), (std::vector<std::string>{"Late", "Next"}));
}

// The tick readies the next minute's due tasks, by the date rule, and drops what is readied
// once it has handled that minute.
TEST_F(TickTest, ReadiesTheNextMinutesDueTasksAndDropsThemOnceItIsHandled)
{
    load({{"Due", "Type=2\nTime=13:06\n"},
          {"OtherDate", "Type=1\nDateDay=7\nDateMonth=5\nDateYear=2024\nTime=13:06\n"},
          {"Later", "Type=2\nTime=13:07\n"}});
    startAt(localTime(2024, 5, 6, 13, 5, 30));
    EXPECT_TRUE(tick->nextMinuteHasTimedTasks());
    tick->readyNext();
    ASSERT_EQ(launcher.readiedLists.size(), 1u);
    ASSERT_EQ(launcher.readiedLists[0].size(), 1u);
    EXPECT_EQ(launcher.readiedLists[0][0].program, "Due");
    EXPECT_EQ(launcher.readiedLists[0][0].taskNo, 1);

    tickAt(localTime(2024, 5, 6, 13, 6, 0));
    EXPECT_EQ(launcher.programs(), (std::vector<std::string>{"Due"}));
    ASSERT_EQ(launcher.readiedLists.size(), 2u);
    EXPECT_TRUE(launcher.readiedLists[1].empty());
    EXPECT_TRUE(tick->nextMinuteHasTimedTasks());  // Later, at 13:07
    clock.set(localTime(2024, 5, 6, 13, 7, 30));
    EXPECT_FALSE(tick->nextMinuteHasTimedTasks());
}

// Told to its sink, the tick says why each task of a minute starts or not: readied, withdrawn
// once an edit moves it, not due at another time, and a minute whose tick came too late.
TEST_F(TickTest, SaysEachDecisionOfAMinuteAndWhy)
{
    load({{"Due", "Type=2\nTime=13:06\n"}, {"Later", "Type=2\nTime=13:07\n"}});
    startAt(localTime(2024, 5, 6, 13, 5, 30));
    std::vector<std::string> said;
    tick->setDecisionSink([&said](std::string_view line) { said.emplace_back(line); });
    tick->readyNext();
    load({{"Due", "Type=2\nTime=13:08\n"}, {"Later", "Type=2\nTime=13:07\n"}});
    tick->readyNext();
    tickAt(localTime(2024, 5, 6, 13, 6, 0));
    tickAt(localTime(2024, 5, 6, 13, 7, 5));
    EXPECT_EQ(said, (std::vector<std::string>{"2024-05-06T13:06: task 1 (Due): readied for its boundary", "2024-05-06T13:06: task 1 (Due): withdrawn: no longer due at its boundary", "2024-05-06T13:06: on time", "2024-05-06T13:06: task 1 (Due): not due: its time is 13:08", "2024-05-06T13:06: task 2 (Later): not due: its time is 13:07", "2024-05-06T13:07: late (its second 0 passed 3 s or more ago): only what readied starts ran counts", "2024-05-06T13:07: task 1 (Due): not due: its time is 13:08", "2024-05-06T13:07: task 2 (Later): due: 13:07, \"Every Day in Every Month\" holds on 2024-05-06", "2024-05-06T13:07: task 2 (Later): missed: too late, and no readied start ran"}));
    EXPECT_TRUE(launcher.programs().empty());
}

// A paused task keeps its line but neither starts nor is readied; Paused=0 or another value
// leaves it running, and a reload after the key changes applies at the next minute.
TEST_F(TickTest, APausedTaskIsNeitherReadiedNorStartedUntilResumed)
{
    load({{"Held", "Type=2\nTime=13:06\nPaused=1\n"},
          {"NotHeld", "Type=2\nTime=13:06\nPaused=0\n"},
          {"Odd", "Type=2\nTime=13:06\nPaused=yes\n"}});
    EXPECT_EQ(list.taskCount(), 3);
    startAt(localTime(2024, 5, 6, 13, 5, 30));
    tick->readyNext();
    ASSERT_EQ(launcher.readiedLists.size(), 1u);
    ASSERT_EQ(launcher.readiedLists[0].size(), 2u);
    EXPECT_EQ(launcher.readiedLists[0][0].program, "NotHeld");
    tickAt(localTime(2024, 5, 6, 13, 6, 0));
    EXPECT_EQ(launcher.programs(), (std::vector<std::string>{"NotHeld", "Odd"}));

    load({{"Held", "Type=2\nTime=13:06\nPaused=0\n"}});
    tickAt(localTime(2024, 5, 7, 13, 6, 0));
    EXPECT_EQ(launcher.programs(), (std::vector<std::string>{"NotHeld", "Odd", "Held"}));
}

// A repeat's starts are readied and started like single starts, up to its last time; a paused
// series and one whose weekday is not today start none. 6 May 2024 is a Monday.
TEST_F(TickTest, ASeriesStartsAtEachOfItsTimesAndIsReadiedForThem)
{
    load({{"Series", "Type=2\nTime=13:00\nRepeat=3\nRepeatUntil=13:07\n"},
          {"HeldSeries", "Type=2\nTime=13:00\nRepeat=1\nPaused=1\n"},
          {"SundaySeries", "Type=2\nTime=13:00\nRepeat=1\nWeekdays=1\n"}});
    startAt(localTime(2024, 5, 6, 13, 0, 30));
    clock.set(localTime(2024, 5, 6, 13, 2, 30));
    EXPECT_EQ(tick->nextMinuteTimedTaskCount(), 2);  // the date rules aside: the paused one is not counted
    tick->readyNext();
    ASSERT_EQ(launcher.readiedLists.size(), 1u);
    ASSERT_EQ(launcher.readiedLists[0].size(), 1u);
    EXPECT_EQ(launcher.readiedLists[0][0].program, "Series");
    runSeconds(secondsOf(2024, 5, 6, 13, 2, 31), secondsOf(2024, 5, 6, 13, 12, 0));
    std::vector<std::string> starts;
    for (const test::Launch &l : launcher.launches)
        starts.push_back(l.request.program + " " + std::to_string(l.at.hour) + ":" + std::to_string(l.at.minute));
    EXPECT_EQ(starts, (std::vector<std::string>{"Series 13:3", "Series 13:6"}));
}

// A tick handed the minute that the copy scheduling before it handled last goes on from there:
// the minute after it, whose second 0 passed with no copy to start its tasks, is missed.
TEST_F(TickTest, AHandedOverMinuteIsWhereTheTickGoesOn)
{
    load({{"Task", "Type=2\nTime=13:05\n"}});
    const LocalTime midMinute = localTime(2024, 5, 6, 13, 5, 30);
    clock.set(midMinute);
    SchedulingTick behind(state, list, clock, launcher, wallMinuteOf(localTime(2024, 5, 6, 13, 4, 0)));
    SchedulingTick upToDate(state, list, clock, launcher, wallMinuteOf(midMinute));
    std::vector<SkippedMinutes> skips;
    upToDate.setSkipObserver([&](const SkippedMinutes &s) { skips.push_back(s); });
    behind.setSkipObserver([&](const SkippedMinutes &s) { skips.push_back(s); });
    upToDate.onTimer();
    EXPECT_TRUE(skips.empty());
    behind.onTimer();
    EXPECT_TRUE(launcher.launches.empty());
    EXPECT_EQ(behind.lastHandled(), wallMinuteOf(midMinute));
    ASSERT_EQ(skips.size(), 1u);
    EXPECT_EQ(skips[0].from(), secondsOf(2024, 5, 6, 13, 5, 0));
    EXPECT_EQ(skips[0].to(), secondsOf(2024, 5, 6, 13, 6, 0));
}

// The file changed after the table was loaded, and nothing has reloaded it yet: the tick must
// start the tasks that are due by the file, each once, and never the task that merely stands
// at a due task's old position.
struct ChangedFileCase {
    const char *name;
    std::vector<TaskEntry> loaded;
    std::vector<TaskEntry> onDisk;
    std::vector<std::string> started;
};

void PrintTo(const ChangedFileCase &c, std::ostream *os) { *os << c.name; }

class ChangedFile : public TickTest, public testing::WithParamInterface<ChangedFileCase> {};

TEST_P(ChangedFile, StartsOnlyWhatTheFileMakesDueEachOnce)
{
    const ChangedFileCase &c = GetParam();
    load(c.loaded);
    startAt(localTime(2024, 5, 6, 7, 59, 30));
    dir.write("QUILLMO.INI", settingsWith(c.onDisk, 0));
    tickAt(localTime(2024, 5, 6, 8, 0, 0));
    EXPECT_EQ(launcher.programs(), c.started);
    EXPECT_EQ(list.taskCount(), int(c.onDisk.size()));
}

const TaskEntry kDailyA{"A", "Type=2\nTime=08:00\n"};
const TaskEntry kDailyB{"B", "Type=2\nTime=08:00\n"};
const TaskEntry kOnceC{"C", "Type=1\nDateDay=6\nDateMonth=5\nDateYear=2024\nTime=08:00\n"};
const TaskEntry kIn2030{"Later", "Type=1\nDateDay=6\nDateMonth=5\nDateYear=2030\nTime=08:00\n"};

INSTANTIATE_TEST_SUITE_P(
    Reloads, ChangedFile,
    testing::Values(
        ChangedFileCase{"TaskInsertedBeforeDueOnes", {kDailyA, kDailyB, kOnceC}, {kDailyA, kIn2030, kDailyB, kOnceC}, {"A", "B", "C"}},
        ChangedFileCase{"DueTaskDeleted", {kDailyA, kOnceC, kDailyB}, {kIn2030, kDailyB}, {"B"}},
        ChangedFileCase{"DueTaskMovedToAnotherTime", {kDailyA, kDailyB}, {kDailyA, {"B", "Type=2\nTime=09:00\n"}}, {"A"}},
        ChangedFileCase{"DueTaskGivenAnotherRule", {kOnceC, kDailyA}, {{"C", "Type=1\nDateDay=7\nDateMonth=5\nDateYear=2024\nTime=08:00\n"}, kDailyA}, {"A"}},
        ChangedFileCase{"TasksSwapped", {kDailyA, kOnceC}, {kOnceC, kDailyA}, {"C", "A"}}),
    [](const auto &row) { return std::string(row.param.name); });

// The tick in a real zone, woken once a minute at the boundary and once more in mid-minute.
struct ZonedCase {
    const char *name;
    const char *zone;
    sys_seconds from;  // the tick is made here (mid-minute), and runs until `to`
    sys_seconds to;
    std::vector<TaskEntry> tasks;
    std::vector<std::pair<std::string, sys_seconds>> starts;
};

void PrintTo(const ZonedCase &c, std::ostream *os) { *os << c.name; }

class ZonedTick : public TickTest, public testing::WithParamInterface<ZonedCase> {
protected:
    test::ScopedTimeZone tz{GetParam().zone};
    test::ZoneClock zone;
    test::RecordingLauncher zoneLauncher{zone};
    std::vector<SkippedMinutes> skips;

    std::unique_ptr<SchedulingTick> makeTick(sys_seconds at)
    {
        zone.instant = at;
        auto made = std::make_unique<SchedulingTick>(state, list, zone, zoneLauncher);
        made->setSkipObserver([this](const SkippedMinutes &s) { skips.push_back(s); });
        return made;
    }

    std::vector<std::pair<std::string, sys_seconds>> starts() const
    {
        std::vector<std::pair<std::string, sys_seconds>> out;
        for (const test::Launch &l : zoneLauncher.launches)
            out.emplace_back(l.request.program,
                             sys_seconds((localSecondsOf(l.at) - seconds(l.at.utcOffset)).time_since_epoch()));
        return out;
    }
};

TEST_P(ZonedTick, StartsEachTaskOnceAcrossTheChange)
{
    const ZonedCase &c = GetParam();
    load(c.tasks);
    auto zonedTick = makeTick(c.from + seconds(30));
    for (sys_seconds t = c.from + minutes(1); t < c.to; t += minutes(1)) {
        for (const auto s : {seconds(0), seconds(30)}) {
            zone.instant = t + s;
            zonedTick->onTimer();
        }
    }
    EXPECT_EQ(starts(), c.starts);
    EXPECT_TRUE(skips.empty());
}

std::string dateKeys(int day, int month, int year)
{
    return "Type=1\nDateDay=" + std::to_string(day) + "\nDateMonth=" + std::to_string(month)
        + "\nDateYear=" + std::to_string(year) + "\n";
}

// Both zones skip 02:00 to 02:59 in spring; Berlin repeats 02:00 to 02:59 in autumn, New York
// 01:00 to 01:59. The tasks of a skipped time start at the change, in task-number order with
// the change minute's own, where their date rule holds that day.
std::vector<TaskEntry> springTasks(int day, int month)
{
    return {{"AtChange", "Type=2\nTime=03:00\n"},
            {"InGap", "Type=2\nTime=02:30\n"},
            {"GapNotToday", dateKeys(day + 1, month, 2024) + "Time=02:15\n"},
            {"GapToday", dateKeys(day, month, 2024) + "Time=02:45\n"},
            {"LastBefore", "Type=2\nTime=01:59\n"},
            {"AfterChange", "Type=3\nDayNo=" + std::to_string(day) + "\nTime=03:01\n"}};
}

std::vector<TaskEntry> autumnTasks(const char *inRepeat, const char *lastOfRepeat,
                                   const char *after)
{
    return {{"InRepeat", std::string("Type=2\nTime=") + inRepeat + "\n"},
            {"LastOfRepeat", std::string("Type=2\nTime=") + lastOfRepeat + "\n"},
            {"After", std::string("Type=2\nTime=") + after + "\n"}};
}

// Apia skips 30 December 2011 and Kwajalein 21 August 1993, from 23:59:59 to 00:00 of the
// day after. Every time of the skipped day starts at the change, 00:00 too, which is then due
// on both days; a task whose rule holds on both starts once.
std::vector<TaskEntry> skippedDayTasks(int day, int month, int year)
{
    return {{"SkippedMidnight", dateKeys(day, month, year) + "Time=00:00\n"},
            {"SkippedHalfPast", dateKeys(day, month, year) + "Time=00:30\n"},
            {"ResumedMidnight", dateKeys(day + 1, month, year) + "Time=00:00\n"},
            {"DailyMidnight", "Type=2\nTime=00:00\n"},
            {"LastBefore", dateKeys(day - 1, month, year) + "Time=23:59\n"},
            {"DayAfterNext", dateKeys(day + 2, month, year) + "Time=00:00\n"},
            {"SkippedDayNumber", "Type=3\nDayNo=" + std::to_string(day) + "\nTime=00:00\n"},
            {"AfterChange", dateKeys(day + 1, month, year) + "Time=00:01\n"}};
}

std::vector<std::pair<std::string, sys_seconds>> skippedDayStarts(sys_seconds change)
{
    return {{"LastBefore", change - minutes(1)}, {"SkippedMidnight", change}, {"SkippedHalfPast", change}, {"ResumedMidnight", change}, {"DailyMidnight", change}, {"SkippedDayNumber", change}, {"AfterChange", change + minutes(1)}};
}

using test::utc;

INSTANTIATE_TEST_SUITE_P(
    Zones, ZonedTick,
    testing::Values(
        ZonedCase{"BerlinForward", "Europe/Berlin", utc(2024, 3, 31, 0, 55), utc(2024, 3, 31, 1, 5), springTasks(31, 3), {{"LastBefore", utc(2024, 3, 31, 0, 59)}, {"AtChange", utc(2024, 3, 31, 1, 0)}, {"InGap", utc(2024, 3, 31, 1, 0)}, {"GapToday", utc(2024, 3, 31, 1, 0)}, {"AfterChange", utc(2024, 3, 31, 1, 1)}}},
        ZonedCase{"NewYorkForward", "America/New_York", utc(2024, 3, 10, 6, 55), utc(2024, 3, 10, 7, 5), springTasks(10, 3), {{"LastBefore", utc(2024, 3, 10, 6, 59)}, {"AtChange", utc(2024, 3, 10, 7, 0)}, {"InGap", utc(2024, 3, 10, 7, 0)}, {"GapToday", utc(2024, 3, 10, 7, 0)}, {"AfterChange", utc(2024, 3, 10, 7, 1)}}},
        ZonedCase{"BerlinBack", "Europe/Berlin", utc(2024, 10, 26, 23, 50), utc(2024, 10, 27, 2, 5), autumnTasks("02:30", "02:59", "03:00"), {{"InRepeat", utc(2024, 10, 27, 0, 30)}, {"LastOfRepeat", utc(2024, 10, 27, 0, 59)}, {"After", utc(2024, 10, 27, 2, 0)}}},
        ZonedCase{"NewYorkBack", "America/New_York", utc(2024, 11, 3, 4, 50), utc(2024, 11, 3, 7, 5), autumnTasks("01:30", "01:59", "02:00"), {{"InRepeat", utc(2024, 11, 3, 5, 30)}, {"LastOfRepeat", utc(2024, 11, 3, 5, 59)}, {"After", utc(2024, 11, 3, 7, 0)}}},
        // A series starts each of its times as a single start would.
        ZonedCase{"BerlinForwardSeries", "Europe/Berlin", utc(2024, 3, 31, 0, 45), utc(2024, 3, 31, 1, 12), {{"Series", "Type=2\nTime=01:50\nRepeat=5\nRepeatUntil=03:10\n"}}, {{"Series", utc(2024, 3, 31, 0, 50)}, {"Series", utc(2024, 3, 31, 0, 55)}, {"Series", utc(2024, 3, 31, 1, 0)}, {"Series", utc(2024, 3, 31, 1, 5)}, {"Series", utc(2024, 3, 31, 1, 10)}}},
        ZonedCase{"NewYorkBackSeries", "America/New_York", utc(2024, 11, 3, 4, 35), utc(2024, 11, 3, 7, 25), {{"Series", "Type=2\nTime=00:40\nRepeat=20\nRepeatUntil=02:20\n"}}, {{"Series", utc(2024, 11, 3, 4, 40)}, {"Series", utc(2024, 11, 3, 5, 0)}, {"Series", utc(2024, 11, 3, 5, 20)}, {"Series", utc(2024, 11, 3, 5, 40)}, {"Series", utc(2024, 11, 3, 7, 0)}, {"Series", utc(2024, 11, 3, 7, 20)}}},
        ZonedCase{"ApiaSkipsADay", "Pacific/Apia", utc(2011, 12, 30, 9, 55),
                  utc(2011, 12, 30, 10, 5), skippedDayTasks(30, 12, 2011),
                  skippedDayStarts(utc(2011, 12, 30, 10, 0))},
        ZonedCase{"KwajaleinSkipsADay", "Pacific/Kwajalein", utc(1993, 8, 21, 11, 55),
                  utc(1993, 8, 21, 12, 5), skippedDayTasks(21, 8, 1993),
                  skippedDayStarts(utc(1993, 8, 21, 12, 0))}),
    [](const auto &row) { return std::string(row.param.name); });

// A clock set forward by hand, or a machine that slept, skips the minutes in between (their
// tasks do not start late) and tells the observer which; the tasks of a span a change skipped
// while the tick was away are missed with the rest. A tick that resumes seconds into a minute
// finds that minute's second 0 passed too: it is missed with them.
struct SkipCase {
    const char *name;
    const char *zone;
    sys_seconds lastTick;
    sys_seconds nextTick;
    std::vector<std::string> started;
};

void PrintTo(const SkipCase &c, std::ostream *os) { *os << c.name; }

class SkippedSpan : public testing::Test, public testing::WithParamInterface<SkipCase> {};

TEST_P(SkippedSpan, StartsOnlyTheMinuteResumedAndReportsTheRest)
{
    const SkipCase &c = GetParam();
    test::SettingsFolder folder;
    ASSERT_TRUE(
        folder.load({{"Skipped", "Type=2\nTime=02:30\n"}, {"Resumed", "Type=2\nTime=04:00\n"}}).empty());
    AppState &state = folder.state;
    PlainTaskList &list = folder.list;
    const test::ScopedTimeZone tz(c.zone);
    test::ZoneClock zone;
    test::RecordingLauncher launcher(zone);
    zone.instant = c.lastTick;
    SchedulingTick tick(state, list, zone, launcher);
    std::vector<SkippedMinutes> skips;
    tick.setSkipObserver([&](const SkippedMinutes &s) { skips.push_back(s); });
    zone.instant = c.nextTick;
    tick.onTimer();
    EXPECT_EQ(launcher.programs(), c.started);
    ASSERT_EQ(skips.size(), 1u);
    EXPECT_EQ(skips[0].from(), floor<minutes>(c.lastTick) + minutes(1));
    EXPECT_EQ(skips[0].to(), floor<minutes>(c.nextTick) + minutes(c.started.empty() ? 1 : 0));
    const local_seconds skippedTime = floor<days>(localSecondsOf(zone.at(c.nextTick))) + hours(2) + minutes(30);
    const sys_seconds missed = startInstant(zone, skippedTime);
    EXPECT_TRUE(skips[0].from() <= missed && missed < skips[0].to());
}

INSTANTIATE_TEST_SUITE_P(
    Zones, SkippedSpan,
    testing::Values(
        SkipCase{"BerlinSetForward", "Europe/Berlin", utc(2024, 5, 6, 0, 0, 10), utc(2024, 5, 6, 2, 0, 1), {"Resumed"}},
        SkipCase{"BerlinSetForwardIntoTheMinute", "Europe/Berlin", utc(2024, 5, 6, 0, 0, 10), utc(2024, 5, 6, 2, 0, 30), {}},
        SkipCase{"BerlinSleptOverTheChange", "Europe/Berlin", utc(2024, 3, 31, 0, 30, 10), utc(2024, 3, 31, 2, 0, 0), {"Resumed"}},
        SkipCase{"NewYorkSleptOverTheChange", "America/New_York", utc(2024, 3, 10, 6, 30, 10), utc(2024, 3, 10, 8, 0, 2), {"Resumed"}},
        SkipCase{"NewYorkSleptIntoTheMinute", "America/New_York", utc(2024, 3, 10, 6, 30, 10), utc(2024, 3, 10, 8, 0, 5), {}}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(TickTest, CollectsEndedProgramsEverySecond)
{
    load({});
    startAt(localTime(2024, 5, 6, 13, 4, 30));
    runSeconds(secondsOf(2024, 5, 6, 13, 4, 31), secondsOf(2024, 5, 6, 13, 4, 41));
    EXPECT_EQ(launcher.reaps, 10);
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// The minute the clock is put forward to starts the skipped times too: they are readied for it
// with that minute's own tasks, in task order, as any minute's due tasks are.
TEST(ZonedReadying, TheMinuteAfterAChangeForwardIsReadiedWithTheSkippedTimes)
{
    test::SettingsFolder folder;
    for (const LoadProblem &problem : folder.load(springTasks(31, 3)))
        ASSERT_NE(problem.code, 13) << problem.detail;
    AppState &state = folder.state;
    PlainTaskList &list = folder.list;
    const test::ScopedTimeZone tz("Europe/Berlin");
    test::ZoneClock zone;
    test::RecordingLauncher launcher(zone);
    zone.instant = test::utc(2024, 3, 31, 0, 59, 58);
    SchedulingTick tick(state, list, zone, launcher);
    EXPECT_EQ(tick.nextMinuteTimedTaskCount(), 4);  // their date rules aside
    tick.readyNext();
    ASSERT_EQ(launcher.readiedLists.size(), 1u);
    std::vector<std::string> readied;
    for (const LaunchRequest &r : launcher.readiedLists[0])
        readied.push_back(r.program);
    EXPECT_EQ(readied, (std::vector<std::string>{"AtChange", "InGap", "GapToday"}));
    EXPECT_EQ(launcher.boundaries[0], system_clock::time_point(test::utc(2024, 3, 31, 1, 0)));
}

}  // namespace
}  // namespace quill
