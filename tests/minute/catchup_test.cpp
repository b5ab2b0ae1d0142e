#include "recordedtick.h"
#include "minute/catchup.h"
#include "minute/missedstarts.h"
#include "store/loadtasks.h"
#include "support/civiltime.h"
#include "support/recordinglauncher.h"
#include "support/settingsfile.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace quill {
namespace {

using test::localTime;

struct GapCase {
    const char *name;
    const char *keys;    // the task's section, without its Path
    LocalTime resumed;   // the tick after the one of 08:59:00 on Friday 8 March 2024
    const char *madeUp;  // the minute its made-up start is for; empty for none
};

void PrintTo(const GapCase &c, std::ostream *out) { *out << c.name; }

const GapCase kGaps[] = {
    {"OneMissedStart", "Type=2\nTime=10:30\nCatchUp=1\n", localTime(2024, 3, 8, 11, 0, 0), "2024-03-08T10:30"},
    {"ManyMissedMakeOneForTheNewest", "Type=2\nTime=10:30\nCatchUp=1\n", localTime(2024, 3, 20, 11, 0, 0),
     "2024-03-20T10:30"},
    {"WithoutCatchUpNothing", "Type=2\nTime=10:30\n", localTime(2024, 3, 8, 11, 0, 0), ""},
    {"CatchUpOtherThanOne", "Type=2\nTime=10:30\nCatchUp=2\n", localTime(2024, 3, 8, 11, 0, 0), ""},
    {"PausedNothing", "Type=2\nTime=10:30\nCatchUp=1\nPaused=1\n", localTime(2024, 3, 8, 11, 0, 0), ""},
    {"NoStartInTheGap", "Type=2\nTime=12:00\nCatchUp=1\n", localTime(2024, 3, 8, 11, 0, 0), ""},
    {"DueInTheResumedMinuteStartsThereOnly", "Type=2\nTime=11:00\nCatchUp=1\n",
     localTime(2024, 3, 9, 11, 0, 0), ""},
    {"MissedMoreThan31DaysAgo", "Type=1\nDateDay=8\nDateMonth=3\nDateYear=2024\nTime=10:30\nCatchUp=1\n",
     localTime(2024, 4, 9, 11, 0, 0), ""},
    {"MissedWithin31Days", "Type=1\nDateDay=8\nDateMonth=3\nDateYear=2024\nTime=10:30\nCatchUp=1\n",
     localTime(2024, 4, 7, 11, 0, 0), "2024-03-08T10:30"},
    // A series missed over days is made up once, for its newest start, not once per repeat.
    {"MissedSeriesMakesOneForItsNewest", "Type=2\nTime=09:00\nRepeat=7\nRepeatUntil=17:00\nCatchUp=1\n",
     localTime(2024, 3, 12, 10, 0, 30), "2024-03-12T09:56"},
    {"MissedSeriesOnItsWeekdaysOnly", "Type=2\nTime=09:00\nRepeat=60\nWeekdays=6\nCatchUp=1\n",
     localTime(2024, 3, 20, 10, 0, 30), "2024-03-15T23:00"},
    {"PausedSeriesNothing", "Type=2\nTime=09:00\nRepeat=1\nCatchUp=1\nPaused=1\n",
     localTime(2024, 3, 8, 11, 0, 0), ""},
    // CatchUpWithin bounds it in hours: the newest miss is what counts.
    {"MissedWithinCatchUpWithin", "Type=2\nTime=10:30\nCatchUp=1\nCatchUpWithin=1\n",
     localTime(2024, 3, 8, 11, 0, 0), "2024-03-08T10:30"},
    {"MissedBeyondCatchUpWithin", "Type=2\nTime=10:30\nCatchUp=1\nCatchUpWithin=1\n",
     localTime(2024, 3, 8, 11, 31, 0), ""},
    {"OlderMissesBeyondItNewestWithin", "Type=2\nTime=10:30\nCatchUp=1\nCatchUpWithin=2\n",
     localTime(2024, 3, 10, 11, 0, 0), "2024-03-10T10:30"},
};

class MadeUpAfterAGap : public testing::TestWithParam<GapCase>, protected test::SettingsFolder {
protected:
    FixedClock clock{localTime(2024, 3, 8, 8, 59, 30)};
    test::RecordingLauncher launcher{clock};
    HistoryRecorder recorder{launcher, HistoryFile(dir.file("QUILLMO.HISTORY")), clock};
};

// The clock jumps (set forward, or a sleep) between two ticks: a CatchUp task that missed a
// start in between starts once at the tick that notices, recorded as made up for the newest
// missed minute, after the missed lines.
TEST_P(MadeUpAfterAGap, StartsOnceForTheNewestMissedMinute)
{
    ASSERT_TRUE(load({{"Task", GetParam().keys}}).empty());
    SchedulingTick tick{state, list, clock, recorder};
    recordMissedStartsOf(tick, state, list, clock, recorder);
    clock.set(localTime(2024, 3, 8, 8, 59, 0));
    tick.onTimer();
    clock.set(GetParam().resumed);
    tick.onTimer();

    std::vector<std::string> madeUp;
    bool missedBefore = false;
    for (const HistoryEvent &e : recorder.history().read()) {
        if (e.kind == HistoryEvent::Kind::Missed && madeUp.empty())
            missedBefore = true;
        if (e.kind == HistoryEvent::Kind::Start && !e.madeUpFor.empty())
            madeUp.push_back(e.madeUpFor);
    }
    const std::string expected = GetParam().madeUp;
    EXPECT_EQ(madeUp, expected.empty() ? std::vector<std::string>{} : std::vector{expected});
    EXPECT_TRUE(expected.empty() || missedBefore);  // the missed line comes first
}

INSTANTIATE_TEST_SUITE_P(Gaps, MadeUpAfterAGap, testing::ValuesIn(kGaps),
                         [](const auto &row) { return std::string(row.param.name); });

class CatchUpFixture : public test::RecordedTickTest {
protected:
    std::vector<std::string> recorded() const
    {
        std::vector<std::string> lines;
        for (const HistoryEvent &e : recorder.history().read())
            lines.push_back(historyLine(e));
        return lines;
    }
};

// The clock is set back an hour by hand after 09:00's start, then set right again: the span it
// jumps over holds 09:00, which did start, so it is neither missed nor made up.
TEST_F(CatchUpFixture, AClockSetBackAndSetRightMakesUpNothingThatStarted)
{
    load({{"Nine", "Type=2\nTime=09:00\nCatchUp=1\n"}});
    recordMissedStartsOf(tick, state, list, clock, recorder);
    tickAt(localTime(2024, 3, 8, 9, 0, 0));
    tickAt(localTime(2024, 3, 8, 9, 1, 0));
    tickAt(localTime(2024, 3, 8, 8, 1, 30));
    tickAt(localTime(2024, 3, 8, 8, 2, 0));
    tickAt(localTime(2024, 3, 8, 9, 5, 0));
    EXPECT_EQ(recorded(), (std::vector<std::string>{"2024-03-08T09:00:00\tstart\t1\tNine\t4242\tNine"}));
}

// The file changed after the table was loaded: task 1 is now another task, and the one the
// table judged is task 2. The made-up start is of the task that missed its start.
TEST_F(CatchUpFixture, AMadeUpStartIsOfTheTaskJudgedWhereverTheFileNowHoldsIt)
{
    load({{"Made", "Type=2\nTime=10:30\nCatchUp=1\n"}});
    recordMissedStartsOf(tick, state, list, clock, recorder);
    tickAt(localTime(2024, 3, 8, 9, 0, 0));
    dir.write("QUILLMO.INI", test::settingsWith({{"Other", "Type=2\nTime=12:00\n"}, {"Made", "Type=2\nTime=10:30\nCatchUp=1\n"}}, 0));
    tickAt(localTime(2024, 3, 8, 11, 0, 0));
    EXPECT_EQ(launcher.programs(), (std::vector<std::string>{"Made"}));
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].request.taskNo, 2);
}

// At a start with no record of the minute last handled (a first start after a reboot), the
// time no copy ran reaches back to the newest history line, 08:00, but not past the settings
// file's last change: a task saved at 12:00 for 10:00 was not due at 10:00.
struct NoRecordCase {
    const char *name;
    int changedAtHour;  // when the settings file was last written, on 8 March 2024
    bool missed;        // 10:00 counts as missed and is made up
};

void PrintTo(const NoRecordCase &c, std::ostream *out) { *out << c.name; }

class StartWithoutRecord : public CatchUpFixture, public testing::WithParamInterface<NoRecordCase> {};

TEST_P(StartWithoutRecord, CountsAsMissedOnlyWhatCameDueAfterTheFileChanged)
{
    load({{"Ten", "Type=2\nTime=10:00\nCatchUp=1\n"}});
    recorder.history().append({.time = "2024-03-08T08:00:00", .taskNo = 9, .name = "Other", .processId = 1, .detail = "x"});
    std::filesystem::last_write_time(
        state.settingsFile(),
        std::chrono::file_clock::from_sys(test::secondsOf(2024, 3, 8, GetParam().changedAtHour, 0, 0)));
    clock.set(localTime(2024, 3, 8, 14, 0, 20));
    SchedulingTick started(state, list, clock, recorder);
    makeUpAfterStart(std::nullopt, started, state, list.taskCount(), clock, recorder);
    const std::vector<std::string> lines = recorded();
    const bool missed = std::any_of(lines.begin(), lines.end(), [](const std::string &l) {
        return l.starts_with("2024-03-08T10:00:00\tmissed\t1\tTen");
    });
    EXPECT_EQ(missed, GetParam().missed);
    EXPECT_EQ(launcher.launches.size(), GetParam().missed ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Changes, StartWithoutRecord,
                         testing::Values(NoRecordCase{"TaskSavedAfterItsTime", 12, false},
                                         NoRecordCase{"FileUnchangedSinceBefore", 7, true}),
                         [](const auto &row) { return std::string(row.param.name); });

// A start line names the minute it makes up for; readers of the line before that field see a
// start like any other.
TEST(MadeUpStartLine, KeepsItsMinuteThroughTheFile)
{
    HistoryEvent start{.time = "2024-03-08T11:00:01", .taskNo = 1, .name = "Task", .processId = 7, .detail = "/bin/true"};
    start.madeUpFor = "2024-03-08T10:30";
    EXPECT_EQ(historyLine(start), "2024-03-08T11:00:01\tstart\t1\tTask\t7\t/bin/true\t2024-03-08T10:30");
    EXPECT_EQ(parseHistoryLine(historyLine(start)), start);
    start.madeUpFor.clear();
    EXPECT_EQ(parseHistoryLine("2024-03-08T11:00:01\tstart\t1\tTask\t7\t/bin/true"), start);
}

}  // namespace
}  // namespace quill
