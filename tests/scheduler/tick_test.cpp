/*
 * Drives SchedulingTick by hand and checks which programs it asks a recording launcher to start,
 * and when. A test writes a settings file into a temporary folder and loads it, builds the tick at
 * a chosen program start, then sets the clock and fires the timer, once or second by second. The
 * tick and the launcher share one clock, so a recorded launch carries the time the test had set.
 * Loading comes first, and startAt must precede the first timer call, because the tick object does
 * not exist before it.
 */
#include "scheduler/tick.h"
#include "schedulertestsupport.h"
#include "store/loadtasks.h"
#include "support/tempdir.h"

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
using std::chrono::sys_seconds;

class TickTest : public testing::Test {
protected:
    // american goes both into the file and into the state, so that the two agree. The file must be
    // written and AppDir set before LoadTasks runs. A failed ASSERT here leaves load alone; the
    // test body would still go on.
    void load(const std::vector<TaskEntry> &tasks, int american = 0)
    {
        dir.write("QUILLMO.INI", settingsWith(tasks, american));
        state.AppDir = dir.dir();
        state.AmericanDates = american;
        ASSERT_TRUE(LoadTasks(state, list).empty());
    }

    // The tick as made at program start, at `start`.
    void startAt(const LocalTime &start)
    {
        // Set before the tick is built, because the second of the program start matters:
        // StartMinute expects a task of the current minute to be left out when that second is not
        // zero.
        clock.set(start);
        tick = std::make_unique<SchedulingTick>(state, list, clock, launcher);
    }

    // Jumps straight to t and fires a single time; the seconds in between get no tick. Tests use
    // this to leave out seconds or to move the clock backwards.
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

    test::TempDir dir;
    AppState state;
    PlainTaskList list;
    FixedClock clock;
    test::RecordingLauncher launcher{clock};
    // Declared last and so destroyed first, while the state, list, clock and launcher it was built
    // from still exist.
    std::unique_ptr<SchedulingTick> tick;
};

TEST_F(TickTest, StartsATaskAtSecondZeroOfItsMinuteAndAtNoOtherSecond)
{
    load({{"Backup", "Type=2\nEvery=1\nIn=1\nTime=13:05\n"}});
    startAt(localTime(2024, 5, 6, 12, 0, 30));
    runSeconds(secondsOf(2024, 5, 6, 12, 0, 31), secondsOf(2024, 5, 6, 14, 0, 0));
    // Fatal, since the next line indexes the first launch. The run makes 7169 ticks, and exactly
    // one of them may start the task.
    ASSERT_EQ(launcher.launches.size(), 1u);
    const LocalTime at = launcher.launches[0].at;
    EXPECT_EQ(at.hour * 3600 + at.minute * 60 + at.second, 13 * 3600 + 5 * 60);
}

TEST_F(TickTest, StartsTheTasksOfOneMinuteLowestNumberFirst)
{
    // One task of each rule type is due at 08:30. Other, a minute later, stands between them to
    // show that the walk passes over a task that is not due and keeps to the order of the list.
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

// In the first two rows notDue is the due date with day and month exchanged, so reading the date
// the wrong way round fails on both ticks. The third row has the right day and month in the wrong
// year.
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
    // In the MonthFirst row this moves the clock back, from 3 April to 4 March, and the task must
    // still start.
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
    // Daily stands last, so a walk that stopped at an unreadable date would not reach it.
    load({{"ShortYear", "Type=1\nDateDay=3\nDateMonth=4\nDateYear=98\nTime=10:15\n"},
          {"NoYear", "Type=1\nDateDay=3\nDateMonth=4\nTime=10:15\n"},
          {"Daily", "Type=2\nTime=10:15\n"}});
    startAt(localTime(1998, 4, 3, 10, 14, 30));
    // The years are 98 as the file has it, 1998 as it might be completed, and 0 for the entry
    // without a year. Daily starts at all three, the other two tasks at none.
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
    // Takes the month from the clock at the moment of launch. The hook refers to a local map, so
    // no tick may follow once the test body has ended.
    launcher.onLaunch = [&](const LaunchRequest &r) { monthsRun[r.program].push_back(clock.now().month); };
    // Steps of 24 hours in sys_seconds stay at 09:00:00, as no change of offset comes in. The last
    // tick is on 31 December.
    for (auto day = secondsOf(year, 1, 1, 9, 0, 0); day < secondsOf(year + 1, 1, 1, 0, 0, 0);
         day += std::chrono::days(1))
        tickAt(localTimeAt(day));
    // Enough for 2024 and 2023; a century year such as 2100 would need the full rule.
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
    // Five days in February, with the leap day, and 1 March below make the six launches.
    for (int day = 25; day <= 29; ++day)
        tickAt(localTime(2024, 2, day, 23, 59, 0));
    tickAt(localTime(2024, 3, 1, 23, 59, 0));
    EXPECT_EQ(launcher.launches.size(), 6u);
}

TEST_F(TickTest, RecurringCodesAreReadFromTheFileAtTheTaskMinute)
{
    load({{"Mondays", "Type=2\nEvery=3\nIn=1\nTime=07:00\n"}});
    startAt(localTime(2024, 5, 6, 0, 0, 30));
    // Only the file changes; the loaded list is left as it was. A launch on the 7th and none on
    // the 6th shows that the file's codes decide.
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
    // The tick at 08:00:01 is the first of its minute and starts the task; the 118 ticks after it
    // must not start it again.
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
    // The clock goes back from 12:01:09 to 11:59:50 and passes 12:00 a second time. The task is
    // still in the list, so it starts once more.
    runSeconds(secondsOf(2024, 5, 1, 11, 59, 50), secondsOf(2024, 5, 1, 12, 0, 30));
    EXPECT_EQ(launcher.launches.size(), 2u);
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
    // Begins at the very second of the program start, so that the row AtSecondZero gets its tick
    // at 13:05:00.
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
    // The failure is logged to the current folder, so the guard moves it to the temporary one,
    // where the test reads the log back.
    const test::CurrentDirectoryGuard cwd(dir.path());
    startAt(localTime(2024, 5, 6, 5, 59, 30));
    testing::internal::CaptureStderr();
    tickAt(localTime(2024, 5, 6, 6, 0, 0));
    const std::string errors = testing::internal::GetCapturedStderr();
    // The launcher records attempts, so Broken is listed although its start failed.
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
    // Moves the clock during the launch, so the walk comes to Next, the second task, when the
    // clock already shows its time.
    launcher.onLaunch = [&](const LaunchRequest &) { clock.set(localTime(2024, 5, 6, 13, 6, 0)); };
    tickAt(localTime(2024, 5, 6, 13, 5, 59));
    launcher.onLaunch = nullptr;
    runSeconds(secondsOf(2024, 5, 6, 13, 6, 1), secondsOf(2024, 5, 6, 13, 8, 0));
    EXPECT_EQ(launcher.programs(), (std::vector<std::string>{"Late", "Next"}));
}

TEST_F(TickTest, CollectsEndedProgramsEverySecond)
{
    load({});
    startAt(localTime(2024, 5, 6, 13, 4, 30));
    runSeconds(secondsOf(2024, 5, 6, 13, 4, 31), secondsOf(2024, 5, 6, 13, 4, 41));
    // Seconds 31 to 40 make ten ticks. Building the tick adds no collection of its own, and an
    // empty list does not prevent any.
    EXPECT_EQ(launcher.reaps, 10);
}

}  // namespace
}  // namespace quill
