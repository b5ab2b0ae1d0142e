#include "platform/ini/profile.h"
#include "scheduler/nextstart.h"
#include "minute/tick.h"
#include "store/loadtasks.h"
#include "support/civiltime.h"
#include "support/recordinglauncher.h"
#include "support/settingsfile.h"
#include "support/tempdir.h"
#include "support/zoneclock.h"

#include <gtest/gtest.h>

#include <random>

namespace quill {
namespace {

using test::localTime;
using test::localTimeAt;
using test::secondsOf;

std::string text(const std::optional<LocalTime> &t)
{
    if (!t)
        return "none";
    char out[32];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d w%d", t->year, t->month, t->day,
                  t->hour, t->minute, t->weekday);
    return out;
}

DateRule once(int year, int month, int day)
{
    return {.kind = DateRule::Kind::Once, .year = year, .month = month, .day = day};
}
DateRule recurring(int every, int in) { return {.kind = DateRule::Kind::Recurring, .Every = every, .In = in}; }
DateRule dayNumber(int day) { return {.kind = DateRule::Kind::DayNumber, .dayNo = day}; }

struct NextCase {
    const char *name;
    DateRule rule;
    int hour, minute;
    LocalTime from;
    const char *expected;  // as text() writes it, weekday included
};

void PrintTo(const NextCase &c, std::ostream *os) { *os << c.name; }

class NextStart : public testing::TestWithParam<NextCase> {};

// In a zone of one offset; `from` is the clock's reading.
TEST_P(NextStart, IsTheFirstMatchingMinuteAtOrAfterFrom)
{
    const NextCase &c = GetParam();
    const FixedClock zone(c.from);
    const auto start = nextStart(zone, c.hour, c.minute, c.rule, firstMinuteNotBefore(instantOf(c.from)));
    EXPECT_EQ(text(start ? std::optional(zone.at(*start)) : std::nullopt), c.expected);
}

// 6 May 2024 is a Monday.
INSTANTIATE_TEST_SUITE_P(
    Rules, NextStart,
    testing::Values(
        NextCase{"LaterToday", recurring(1, 1), 13, 5, localTime(2024, 5, 6, 12, 0, 0), "2024-05-06 13:05 w2"},
        NextCase{"ThisVeryMinute", recurring(1, 1), 12, 0, localTime(2024, 5, 6, 12, 0, 0), "2024-05-06 12:00 w2"},
        NextCase{"ThisMinuteAfterItsTick", recurring(1, 1), 12, 0, localTime(2024, 5, 6, 12, 0, 30), "2024-05-07 12:00 w3"},
        NextCase{"PassedToday", recurring(1, 1), 11, 59, localTime(2024, 5, 6, 12, 0, 0), "2024-05-07 11:59 w3"},
        NextCase{"OverTheYearsEnd", recurring(1, 1), 0, 0, localTime(2024, 12, 31, 23, 59, 0), "2025-01-01 00:00 w4"},
        NextCase{"EveryWeekendDay", recurring(10, 1), 9, 0, localTime(2024, 5, 6, 12, 0, 0), "2024-05-11 09:00 w7"},
        NextCase{"FirstMondayOfDecemberJustGone", recurring(12, 13), 9, 0, localTime(2024, 12, 2, 9, 1, 0), "2025-12-01 09:00 w2"},
        NextCase{"SundayOfFebruaryAfterTheLast", recurring(2, 3), 9, 0, localTime(2024, 2, 26, 0, 0, 0), "2025-02-02 09:00 w1"},
        NextCase{"FourthFridayNotTheFifth", recurring(37, 1), 9, 0, localTime(2024, 5, 25, 0, 0, 0), "2024-06-28 09:00 w6"},
        NextCase{"EveryCodeOutOfRange", recurring(39, 1), 9, 0, localTime(2024, 5, 6, 0, 0, 0), "none"},
        NextCase{"InCodeOutOfRange", recurring(1, 14), 9, 0, localTime(2024, 5, 6, 0, 0, 0), "none"},
        NextCase{"Day31SkipsApril", dayNumber(31), 9, 0, localTime(2024, 4, 1, 0, 0, 0), "2024-05-31 09:00 w6"},
        NextCase{"Day29InALeapFebruary", dayNumber(29), 9, 0, localTime(2024, 2, 1, 0, 0, 0), "2024-02-29 09:00 w5"},
        NextCase{"Day29SkipsACommonFebruary", dayNumber(29), 9, 0, localTime(2023, 2, 1, 0, 0, 0), "2023-03-29 09:00 w4"},
        NextCase{"DayZero", dayNumber(0), 9, 0, localTime(2024, 5, 6, 0, 0, 0), "none"},
        NextCase{"OnceAhead", once(2031, 7, 4), 8, 30, localTime(2024, 5, 6, 12, 0, 0), "2031-07-04 08:30 w6"},
        NextCase{"OnceLaterToday", once(2024, 5, 6), 12, 1, localTime(2024, 5, 6, 12, 0, 0), "2024-05-06 12:01 w2"},
        NextCase{"OncePassedToday", once(2024, 5, 6), 11, 0, localTime(2024, 5, 6, 12, 0, 0), "none"},
        NextCase{"OnceInThePast", once(1998, 4, 3), 11, 0, localTime(2024, 5, 6, 12, 0, 0), "none"},
        NextCase{"OnceNotInTheCalendar", once(2030, 2, 30), 11, 0, localTime(2024, 5, 6, 12, 0, 0), "none"},
        NextCase{"NeverDue", DateRule{}, 11, 0, localTime(2024, 5, 6, 12, 0, 0), "none"},
        NextCase{"HourNoClockShows", recurring(1, 1), 24, 0, localTime(2024, 5, 6, 12, 0, 0), "none"},
        NextCase{"MinuteNoClockShows", recurring(1, 1), 23, 60, localTime(2024, 5, 6, 12, 0, 0), "none"}),
    [](const auto &row) { return std::string(row.param.name); });

// The zone's changes of offset: Berlin put the clock forward from 02:00 to 03:00 on 31 March
// 2024 and back from 03:00 to 02:00 on 27 October 2024.
struct ZoneCase {
    const char *name;
    DateRule rule;
    int hour, minute;
    std::chrono::sys_seconds from;
    const char *expected;  // local, with the offset in hours
};

void PrintTo(const ZoneCase &c, std::ostream *os) { *os << c.name; }

class NextStartInBerlin : public testing::TestWithParam<ZoneCase> {};

TEST_P(NextStartInBerlin, FollowsTheChangesOfOffset)
{
    const ZoneCase &c = GetParam();
    const test::ScopedTimeZone berlin("Europe/Berlin");
    const SystemClock zone;
    const auto start = nextStart(zone, c.hour, c.minute, c.rule, c.from);
    const std::optional<LocalTime> at = start ? std::optional(zone.at(*start)) : std::nullopt;
    EXPECT_EQ(text(at) + (at ? " +" + std::to_string(at->utcOffset / 3600) : ""), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, NextStartInBerlin,
    testing::Values(
        ZoneCase{"SkippedTimeStartsAtTheChange", recurring(1, 1), 2, 30, test::utc(2024, 3, 30, 23, 0), "2024-03-31 03:00 w1 +2"},
        ZoneCase{"SkippedOnceTaskStartsAtTheChange", once(2024, 3, 31), 2, 15, test::utc(2024, 3, 30, 23, 0), "2024-03-31 03:00 w1 +2"},
        ZoneCase{"AfterTheChangeTheNextDay", recurring(1, 1), 2, 30, test::utc(2024, 3, 31, 1, 1), "2024-04-01 02:30 w2 +2"},
        ZoneCase{"RepeatedTimeAtItsFirstShowing", recurring(1, 1), 2, 30, test::utc(2024, 10, 26, 22, 0), "2024-10-27 02:30 w1 +2"},
        ZoneCase{"RepeatedTimeNotAtItsSecond", recurring(1, 1), 2, 30, test::utc(2024, 10, 27, 1, 10), "2024-10-28 02:30 w2 +1"}),
    [](const auto &row) { return std::string(row.param.name); });

// Random tasks of every kind, damaged ones among them, for a random stretch of the calendar.
class RandomTasks {
public:
    explicit RandomTasks(unsigned seed) : rng_(seed) {}

    // Once dates fall within `days` days from `first`, or just outside them.
    std::vector<test::TaskEntry> make(int count, std::chrono::sys_days first, int days)
    {
        std::vector<test::TaskEntry> tasks;
        for (int i = 1; i <= count; ++i)
            tasks.push_back({"T" + std::to_string(i), typeKeys(first, days) + timeKey()});
        return tasks;
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

    std::string timeKey()
    {
        char out[16];
        // Half of them in the hour in which the zones change their offset.
        const int hour = pick(0, 1) == 0 ? 2 : pick(0, 23);
        std::snprintf(out, sizeof out, "Time=%02d:%02d\n", hour, pick(0, 59));
        return out;
    }

    std::string typeKeys(std::chrono::sys_days first, int days)
    {
        switch (pick(0, 9)) {
        case 0:
            return pick(0, 1) ? "Type=0\n" : "Type=7\n";
        case 1:
        case 2:
        case 3:
            return onceKeys(first + std::chrono::days(pick(-2, days + 2)));
        case 4:
        case 5:
            return "Type=3\nDayNo=" + std::to_string(pick(0, 31)) + "\n";
        default:
            return recurringKeys();
        }
    }

    // Mostly dates in the window, a few not in the calendar (31 April) or with a short year.
    std::string onceKeys(std::chrono::sys_days when)
    {
        const std::chrono::year_month_day date(when);
        const int day = pick(0, 9) == 0 ? 31 : int(unsigned(date.day()));
        const int year = pick(0, 19) == 0 ? int(date.year()) % 100 : int(date.year());
        return "Type=1\nDateDay=" + std::to_string(day) + "\nDateMonth="
            + std::to_string(unsigned(date.month())) + "\nDateYear=" + std::to_string(year) + "\n";
    }

    std::string recurringKeys()
    {
        if (pick(0, 9) == 0)
            return "Type=2\n";  // Every Day in Every Month
        if (pick(0, 4) == 0)
            return "Type=2\nEvery=1\nIn=1\n";
        // The daily and weekly codes half the time, so that the stretch holds many starts.
        const int every = pick(0, 19) == 0 ? 39 : pick(0, 1) ? pick(1, 10)
                                                             : pick(11, 38);
        const int in = pick(0, 2) ? 1 : pick(2, 14);
        return "Type=2\nEvery=" + std::to_string(every) + "\nIn=" + std::to_string(in) + "\n";
    }

    std::mt19937 rng_;
};

struct Stretch {
    unsigned seed;
    const char *zone;      // a TZ value; empty for UTC without the C library's zone code
    int year, month, day;  // the first day, UTC
    int days;
    int american;
};

void PrintTo(const Stretch &s, std::ostream *os) { *os << "seed " << s.seed << " in " << s.zone; }

// A clock at an instant that the test moves on, in the zone TZ names or at UTC. Reading the
// zone costs the C library's zone code at every call, which weeks of minutes make slow.
class StretchClock : public Clock {
public:
    explicit StretchClock(bool inZone) : inZone_(inZone) {}
    LocalTime now() const override { return at(instant); }
    LocalTime at(std::chrono::sys_seconds t) const override
    {
        return inZone_ ? zone_.at(t) : localTimeAtOffset(t, 0);
    }

    std::chrono::sys_seconds instant{};

private:
    bool inZone_;
    SystemClock zone_;
};

class TickMakesThePredictedStarts : public testing::TestWithParam<Stretch> {};

// The real tick, driven minute by minute through the clock seam, starts each task exactly at
// the instants nextStart() gives for it, one after the other, and at no other minute; in zones
// that change their offset within the stretch, too. A second before each minute the tick is
// asked to ready that minute's starts, and readies exactly those.
TEST_P(TickMakesThePredictedStarts, OverWeeksOfMinutes)
{
    using namespace std::chrono;
    const Stretch &s = GetParam();
    const test::ScopedTimeZone zone(*s.zone ? s.zone : "UTC0");
    const sys_days first = sys_days(year(s.year) / s.month / s.day);
    const int count = 30;
    test::SettingsFolder folder;
    // A random day number may be 0, which no day matches; every task has its name and time.
    for (const LoadProblem &problem :
         folder.load(RandomTasks(s.seed).make(count, first, s.days), s.american))
        ASSERT_NE(problem.code, 13) << problem.detail;
    AppState &state = folder.state;
    PlainTaskList &list = folder.list;
    const IniDocument settings = readProfile(state.settingsFile());
    StretchClock clock(*s.zone != '\0');
    const auto nextOf = [&](int i, sys_seconds from) {
        const DateRule rule = ruleOfEntry(state.table, i, s.american,
                                          [&]() -> const IniDocument & { return settings; });
        return nextStart(clock, state.table.TaskHour[i], state.table.TaskMinute[i], rule, from);
    };

    clock.instant = sys_seconds(first) - seconds(30);
    test::RecordingLauncher launcher(clock);
    SchedulingTick tick(state, list, clock, launcher);
    std::vector<std::optional<sys_seconds>> predicted(count + 1);
    for (int i = 1; i <= count; ++i)
        predicted[i] = nextOf(i, sys_seconds(first));

    int starts = 0;
    for (sys_seconds minute = first; minute < first + days(s.days); minute += minutes(1)) {
        launcher.launches.clear();
        launcher.readiedLists.clear();
        clock.instant = minute - seconds(1);
        const bool timed = tick.nextMinuteHasTimedTasks();
        if (timed)
            tick.readyNext();
        clock.instant = minute;
        tick.onTimer();
        // What the second before readied is what the minute started, and then it is dropped.
        if (timed) {
            ASSERT_FALSE(launcher.readiedLists.empty());
            EXPECT_EQ(launcher.readiedLists[0].size(), launcher.launches.size()) << text(clock.now());
            for (std::size_t n = 0; n < launcher.launches.size(); ++n)
                EXPECT_EQ(launcher.readiedLists[0][n].program, launcher.launches[n].request.program);
            EXPECT_TRUE(launcher.readiedLists.back().empty());
        } else {
            EXPECT_TRUE(launcher.launches.empty()) << text(clock.now());
        }
        std::vector<int> launched(count + 1);
        for (const test::Launch &l : launcher.launches)
            ++launched[std::stoi(l.request.program.substr(1))];
        for (int i = 1; i <= count; ++i) {
            const bool expected = predicted[i] == minute;
            if (launched[i] != (expected ? 1 : 0))
                FAIL() << "task " << i << " started " << launched[i] << " times at "
                       << text(clock.now()) << ", predicted "
                       << text(predicted[i] ? std::optional(clock.at(*predicted[i])) : std::nullopt);
            if (launched[i])
                predicted[i] = nextOf(i, minute + minutes(1));
        }
        starts += static_cast<int>(launcher.launches.size());
    }
    EXPECT_GT(starts, 5);  // the stretch held starts to compare, not only "none"s
}

// Five weeks at UTC for the rules of a month, and six days around a change of offset in each
// zone: Berlin's forward (31 March 2024) and back (26 October 2031), New York's forward
// (2 April 2000), Lord Howe's half hour forward (6 October 2024), and the whole days that Apia
// (30 December 2011) and Kwajalein (21 August 1993) skipped.
INSTANTIATE_TEST_SUITE_P(
    Seeds, TickMakesThePredictedStarts,
    testing::Values(Stretch{1, "", 2024, 1, 20, 35, 0},
                    Stretch{2, "Europe/Berlin", 2024, 3, 28, 6, 1},
                    Stretch{3, "Europe/Berlin", 2031, 10, 23, 6, 0},
                    Stretch{4, "America/New_York", 2000, 3, 30, 6, 1},
                    Stretch{5, "Australia/Lord_Howe", 2024, 10, 3, 6, 0},
                    Stretch{6, "Pacific/Apia", 2011, 12, 28, 5, 0},
                    Stretch{7, "Pacific/Kwajalein", 1993, 8, 19, 5, 1}),
    [](const auto &row) { return "Seed" + std::to_string(row.param.seed); });

}  // namespace
}  // namespace quill
