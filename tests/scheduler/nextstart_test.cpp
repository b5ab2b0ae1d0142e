#include "scheduler/nextstart.h"
#include "platform/profile.h"
#include "scheduler/tick.h"
#include "schedulertestsupport.h"
#include "store/loadtasks.h"
#include "support/tempdir.h"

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

TEST_P(NextStart, IsTheFirstMatchingMinuteAtOrAfterFrom)
{
    const NextCase &c = GetParam();
    EXPECT_EQ(text(nextStart(c.hour, c.minute, c.rule, c.from)), c.expected);
}

// 6 May 2024 is a Monday.
INSTANTIATE_TEST_SUITE_P(
    Rules, NextStart,
    testing::Values(
        NextCase{"LaterToday", recurring(1, 1), 13, 5, localTime(2024, 5, 6, 12, 0, 0), "2024-05-06 13:05 w2"},
        NextCase{"ThisVeryMinute", recurring(1, 1), 12, 0, localTime(2024, 5, 6, 12, 0, 0), "2024-05-06 12:00 w2"},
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

TEST(FirstMinuteNotBefore, IsNowsMinuteOnlyAtItsSecondZero)
{
    EXPECT_EQ(text(firstMinuteNotBefore(localTime(2024, 5, 6, 12, 0, 0))), "2024-05-06 12:00 w2");
    EXPECT_EQ(text(firstMinuteNotBefore(localTime(2024, 5, 6, 12, 0, 1))), "2024-05-06 12:01 w2");
    EXPECT_EQ(text(firstMinuteNotBefore(localTime(2024, 12, 31, 23, 59, 30))), "2025-01-01 00:00 w4");
}

// Random tasks of every kind, damaged ones among them, for a random stretch of the calendar.
class RandomTasks {
public:
    explicit RandomTasks(unsigned seed) : rng_(seed) {}

    std::vector<test::TaskEntry> make(int count, std::chrono::sys_days around)
    {
        std::vector<test::TaskEntry> tasks;
        for (int i = 1; i <= count; ++i)
            tasks.push_back({"T" + std::to_string(i), typeKeys(around) + timeKey()});
        return tasks;
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

    std::string timeKey()
    {
        char out[16];
        std::snprintf(out, sizeof out, "Time=%02d:%02d\n", pick(0, 23), pick(0, 59));
        return out;
    }

    std::string typeKeys(std::chrono::sys_days around)
    {
        switch (pick(0, 9)) {
        case 0:
            return pick(0, 1) ? "Type=0\n" : "Type=7\n";
        case 1: case 2: case 3:
            return onceKeys(around);
        case 4: case 5:
            return "Type=3\nDayNo=" + std::to_string(pick(0, 31)) + "\n";
        default:
            return recurringKeys();
        }
    }

    // Mostly dates in the window, a few not in the calendar (31 April) or with a short year.
    std::string onceKeys(std::chrono::sys_days around)
    {
        const std::chrono::year_month_day date(around + std::chrono::days(pick(-5, 50)));
        const int day = pick(0, 9) == 0 ? 31 : int(unsigned(date.day()));
        const int year = pick(0, 19) == 0 ? int(date.year()) % 100 : int(date.year());
        return "Type=1\nDateDay=" + std::to_string(day) + "\nDateMonth="
            + std::to_string(unsigned(date.month())) + "\nDateYear=" + std::to_string(year) + "\n";
    }

    std::string recurringKeys()
    {
        if (pick(0, 9) == 0)
            return "Type=2\n";  // Every Day in Every Month
        // The daily and weekly codes half the time, so that the stretch holds many starts.
        const int every = pick(0, 19) == 0 ? 39 : pick(0, 1) ? pick(1, 10) : pick(11, 38);
        const int in = pick(0, 2) ? 1 : pick(2, 14);
        return "Type=2\nEvery=" + std::to_string(every) + "\nIn=" + std::to_string(in) + "\n";
    }

    std::mt19937 rng_;
};

std::tuple<int, int, int, int, int> minuteOf(const LocalTime &t)
{
    return {t.year, t.month, t.day, t.hour, t.minute};
}

struct Stretch {
    unsigned seed;
    int year, month, day;
    int american;
};

void PrintTo(const Stretch &s, std::ostream *os) { *os << "seed " << s.seed; }

class TickMakesThePredictedStarts : public testing::TestWithParam<Stretch> {};

// The real tick, driven minute by minute through the clock seam, starts each task exactly at
// the minutes nextStarts() gives for it, one after the other, and at no other minute.
TEST_P(TickMakesThePredictedStarts, OverSixWeeksOfMinutes)
{
    const Stretch &s = GetParam();
    const auto first = std::chrono::sys_days(std::chrono::year(s.year) / s.month / s.day);
    const int count = 40;
    test::TempDir dir;
    dir.write("QUILLMO.INI", test::settingsWith(RandomTasks(s.seed).make(count, first), s.american));
    AppState state;
    state.AppDir = dir.dir();
    state.AmericanDates = s.american;
    PlainTaskList list;
    ASSERT_TRUE(LoadTasks(state, list).empty());
    const IniDocument settings = readProfile(state.settingsFile());

    const auto start = std::chrono::sys_seconds(first) - std::chrono::seconds(30);
    FixedClock clock(localTimeAt(start));
    test::RecordingLauncher launcher(clock);
    SchedulingTick tick(state, list, clock, launcher);
    auto predicted = nextStarts(state, settings, count, clock.now());

    int starts = 0;
    for (auto minute = start + std::chrono::seconds(30); minute < start + std::chrono::days(42);
         minute += std::chrono::minutes(1)) {
        launcher.launches.clear();
        clock.set(localTimeAt(minute));
        tick.onTimer();
        std::vector<int> launched(count + 1);
        for (const test::Launch &l : launcher.launches)
            ++launched[std::stoi(l.request.program.substr(1))];
        for (int i = 1; i <= count; ++i) {
            const bool expected = predicted[i] && minuteOf(*predicted[i]) == minuteOf(clock.now());
            if (launched[i] != (expected ? 1 : 0))
                FAIL() << "task " << i << " started " << launched[i] << " times at "
                       << text(clock.now()) << ", predicted " << text(predicted[i]);
        }
        if (!launcher.launches.empty()) {
            starts += static_cast<int>(launcher.launches.size());
            predicted = nextStarts(state, settings, count, localTimeAt(minute + std::chrono::seconds(1)));
        }
    }
    EXPECT_GT(starts, 20);  // the stretch held starts to compare, not only "none"s
}

INSTANTIATE_TEST_SUITE_P(Seeds, TickMakesThePredictedStarts,
                         testing::Values(Stretch{1, 2024, 1, 20, 0}, Stretch{2, 1999, 12, 1, 1},
                                         Stretch{3, 2031, 2, 10, 0}, Stretch{4, 2000, 2, 15, 1}),
                         [](const auto &row) { return "Seed" + std::to_string(row.param.seed); });

}  // namespace
}  // namespace quill
