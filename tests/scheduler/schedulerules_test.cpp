// The rules with the schedule options, as every caller uses them (the tick, the next start,
// the preview, the list): the next three starts of a task from a given moment, in a table a
// person can check with a calendar. 1 January 2027 is a Friday.
#include "scheduler/daterule.h"
#include "scheduler/nextstart.h"
#include "support/civiltime.h"
#include "support/zoneclock.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

using namespace std::chrono;
using test::localTime;

// These helpers leave the rule's options at their defaults; nextStartsText fills them in from a
// row's keys. In is 1 for each recurring rule here, so the rows differ in Every alone.
DateRule recurring(int every) { return {.kind = DateRule::Kind::Recurring, .Every = every, .In = 1}; }
DateRule dayNumber(int day) { return {.kind = DateRule::Kind::DayNumber, .dayNo = day}; }
DateRule once(int year, int month, int day)
{
    return {.kind = DateRule::Kind::Once, .year = year, .month = month, .day = day};
}
// The Every codes lie one above the numbers of the weekdays key, where Sunday is 1: Friday is 7
// here but 6 in "2,4,6", which gives Monday, Wednesday and Friday. Mixing up the two shifts a case
// by a day.
constexpr int kEveryDay = 1, kEveryFriday = 7;

// One row of the calendar table. The keys are raw option texts, and a row names just those it
// tests. A start that falls exactly on from counts as the first one.
struct SeriesCase {
    const char *name;
    DateRule rule;
    // Must be HH:MM with two digits in both places, since nextStartsText cuts it at fixed
    // positions: "9:30" would be taken as hour 9 and minute 0 without an error.
    const char *time;
    ScheduleOptionTexts keys;
    LocalTime from;
    const char *expected;  // the next three starts (fewer when there are no more), as "date time"
};

// GoogleTest finds this overload by argument lookup and prints a row by its name; without it the
// struct would be shown as raw bytes.
void PrintTo(const SeriesCase &c, std::ostream *os) { *os << c.name; }

// The offset is cut to whole hours by integer division: 7200 becomes "2" and -18000 becomes "-5".
// That is enough for Berlin and New York, but a zone with a half hour in its offset would lose it.
std::string text(const LocalTime &t, bool offset)
{
    char out[40];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    return std::string(out) + (offset ? " " + std::to_string(t.utcOffset / 3600) : "");
}

// The next `count` starts as text, each after the one before.
std::string nextStartsText(const Clock &zone, const char *time, DateRule rule,
                           const ScheduleOptionTexts &keys, sys_seconds from, bool offsets, int count)
{
    const int hour = std::stoi(std::string(time).substr(0, 2));
    const int minute = std::stoi(std::string(time).substr(3, 2));
    // The task's own time goes in as minutes of the day, so 09:00 is passed as 540.
    const ScheduleOptionsRead options = parseScheduleOptions(keys, hour * 60 + minute);
    // The message is evaluated only on failure, so faults.front() is not reached for options that
    // parsed. A fatal ASSERT would not compile here, because it needs a function returning void.
    EXPECT_TRUE(options) << options.faults.front().message;
    rule.options = options.options;
    std::string out;
    for (int i = 0; i < count; ++i) {
        const auto start = nextStart(zone, hour, minute, rule, from);
        // An empty result ends the series early: UntilEndsTheSeries lists two starts, and
        // UntilPassed has no start at all, which comes out as "none".
        if (!start)
            break;
        out += (out.empty() ? "" : ", ") + text(zone.at(*start), offsets);
        // nextStart can return from itself, as in RepeatOf720, which begins at 00:00 and expects
        // 00:00 first. Going one minute past the start keeps the loop from finding it again, and
        // loses none because starts are whole minutes.
        from = *start + minutes(1);
    }
    return out.empty() ? "none" : out;
}

class Series : public testing::TestWithParam<SeriesCase> {};

TEST_P(Series, StartsWhereACalendarSays)
{
    const SeriesCase &c = GetParam();
    // A FixedClock keeps one offset, so these rows test the calendar arithmetic alone and leave
    // the offset out of the text.
    const FixedClock zone(c.from);
    EXPECT_EQ(nextStartsText(zone, c.time, c.rule, c.keys, instantOf(c.from), false, 3), c.expected);
}

// RepeatWithoutUntilEndsAt2359: 23:30 and 23:50 fit the day, 00:10 would not, so the next day
// begins again at 23:30. EveryThirdWeekCountsFromMondayOfFromsWeek: 30 December 2026 lies in the
// week of Monday the 28th; 3 January is that week's Sunday, and the next counted week begins 21
// days after the 28th, on 18 January. AllTogether: the times of 8 January are 09:00, 10:30 and
// 12:00, so 12:00 is left after 11:00; the week of the 11th is skipped, and Monday the 18th
// follows.
INSTANTIATE_TEST_SUITE_P(
    Calendar, Series,
    testing::Values(
        SeriesCase{"RepeatUntilItsLastTime", recurring(kEveryDay), "09:00", {.repeat = "15", .repeatUntil = "10:00"}, localTime(2027, 1, 4, 9, 20, 0), "2027-01-04 09:30, 2027-01-04 09:45, 2027-01-04 10:00"},
        SeriesCase{"RepeatPastItsLastTimeGoesToTheNextDay", recurring(kEveryDay), "09:00", {.repeat = "15", .repeatUntil = "10:00"}, localTime(2027, 1, 4, 10, 1, 0), "2027-01-05 09:00, 2027-01-05 09:15, 2027-01-05 09:30"},
        SeriesCase{"RepeatWithoutUntilEndsAt2359", recurring(kEveryDay), "23:30", {.repeat = "20"}, localTime(2027, 1, 4, 23, 31, 0), "2027-01-04 23:50, 2027-01-05 23:30, 2027-01-05 23:50"},
        SeriesCase{"RepeatOf720", recurring(kEveryDay), "00:00", {.repeat = "720"}, localTime(2027, 1, 4, 0, 0, 0), "2027-01-04 00:00, 2027-01-04 12:00, 2027-01-05 00:00"},
        SeriesCase{"ARepeatDoesNotStartBeforeTheTime", recurring(kEveryDay), "12:00", {.repeat = "5"}, localTime(2027, 1, 4, 11, 0, 0), "2027-01-04 12:00, 2027-01-04 12:05, 2027-01-04 12:10"},
        SeriesCase{"OnceWithARepeat", once(2027, 3, 5), "09:00", {.repeat = "30", .repeatUntil = "10:00"}, localTime(2027, 1, 1, 0, 0, 0), "2027-03-05 09:00, 2027-03-05 09:30, 2027-03-05 10:00"},
        SeriesCase{"MondayWednesdayFriday", recurring(kEveryDay), "09:00", {.weekdays = "2,4,6"}, localTime(2027, 1, 2, 9, 0, 0), "2027-01-04 09:00, 2027-01-06 09:00, 2027-01-08 09:00"},
        SeriesCase{"WeekdaysNarrowAWeekdayRule", recurring(9), "09:00", {.weekdays = "1,7,6"}, localTime(2027, 1, 4, 0, 0, 0), "2027-01-08 09:00, 2027-01-15 09:00, 2027-01-22 09:00"},
        SeriesCase{"Day31NotEveryMonth", dayNumber(31), "09:00", {}, localTime(2027, 1, 31, 10, 0, 0), "2027-03-31 09:00, 2027-05-31 09:00, 2027-07-31 09:00"},
        SeriesCase{"Day31OrTheLastDay", dayNumber(31), "09:00", {.orLastDay = "1"}, localTime(2027, 1, 31, 10, 0, 0), "2027-02-28 09:00, 2027-03-31 09:00, 2027-04-30 09:00"},
        SeriesCase{"Day30OrTheLastDayIn29February", dayNumber(30), "09:00", {.orLastDay = "1"}, localTime(2028, 2, 1, 0, 0, 0), "2028-02-29 09:00, 2028-03-30 09:00, 2028-04-30 09:00"},
        SeriesCase{"Day29OrTheLastDayOnlyInACommonFebruary", dayNumber(29), "09:00", {.orLastDay = "1"}, localTime(2027, 2, 1, 0, 0, 0), "2027-02-28 09:00, 2027-03-29 09:00, 2027-04-29 09:00"},
        SeriesCase{"Day29InALeapFebruaryNotAlsoThe28th", dayNumber(29), "09:00", {.orLastDay = "1"}, localTime(2028, 2, 27, 0, 0, 0), "2028-02-29 09:00, 2028-03-29 09:00, 2028-04-29 09:00"},
        SeriesCase{"FromAndUntilAroundALeapDay", recurring(kEveryDay), "09:00", {.from = "2028-02-28", .until = "2028-03-01"}, localTime(2028, 1, 1, 0, 0, 0), "2028-02-28 09:00, 2028-02-29 09:00, 2028-03-01 09:00"},
        SeriesCase{"UntilEndsTheSeries", recurring(kEveryDay), "09:00", {.until = "2027-06-30"}, localTime(2027, 6, 29, 8, 0, 0), "2027-06-29 09:00, 2027-06-30 09:00"},
        SeriesCase{"FromFarAhead", recurring(kEveryDay), "09:00", {.from = "2029-03-01"}, localTime(2027, 1, 1, 0, 0, 0), "2029-03-01 09:00, 2029-03-02 09:00, 2029-03-03 09:00"},
        SeriesCase{"UntilPassed", recurring(kEveryDay), "09:00", {.until = "2026-12-31"}, localTime(2027, 1, 1, 0, 0, 0), "none"},
        SeriesCase{"EveryOtherFridayAcrossTheYearsEnd", recurring(kEveryFriday), "17:00", {.from = "2026-12-18", .everyWeeks = "2"}, localTime(2026, 12, 1, 0, 0, 0), "2026-12-18 17:00, 2027-01-01 17:00, 2027-01-15 17:00"},
        SeriesCase{"EveryThirdWeekCountsFromMondayOfFromsWeek", recurring(kEveryDay), "08:00", {.from = "2026-12-30", .everyWeeks = "3"}, localTime(2027, 1, 2, 9, 0, 0), "2027-01-03 08:00, 2027-01-18 08:00, 2027-01-19 08:00"},
        SeriesCase{"EveryOtherWeekSkipsTheWeekBetween", recurring(kEveryDay), "08:00", {.from = "2026-12-28", .everyWeeks = "2"}, localTime(2027, 1, 3, 9, 0, 0), "2027-01-11 08:00, 2027-01-12 08:00, 2027-01-13 08:00"},
        SeriesCase{"AllTogether", recurring(kEveryDay), "09:00", {.repeat = "90", .repeatUntil = "12:00", .weekdays = "2,6", .from = "2027-01-04", .until = "2027-01-31", .everyWeeks = "2"}, localTime(2027, 1, 8, 11, 0, 0), "2027-01-08 12:00, 2027-01-18 09:00, 2027-01-18 10:30"}),
    [](const auto &row) { return std::string(row.param.name); });

// A series across the zone's changes of offset: the times a change skips start once, at the
// change (with the change minute's own time); the times of an hour shown twice start at their
// first showing only. Berlin skips 02:00 to 02:59 on 28 March 2027 and shows 02:00 to 02:59
// twice on 31 October 2027; New York skips 02:00 to 02:59 on 14 March 2027 and shows 01:00 to
// 01:59 twice on 7 November 2027. Offsets in hours.
struct ZoneSeriesCase {
    const char *name;
    const char *zone;
    const char *time;
    ScheduleOptionTexts keys;
    // An instant, not a local time, because a reading in a repeated hour would name two instants.
    // The rows use local midnight of the day of the change: 23:00 UTC on 27 March is 00:00 in
    // Berlin at offset 1.
    sys_seconds from;
    const char *expected;
};

void PrintTo(const ZoneSeriesCase &c, std::ostream *os) { *os << c.name; }

class SeriesInAZone : public testing::TestWithParam<ZoneSeriesCase> {};

TEST_P(SeriesInAZone, StartsEachWallClockTimeOnce)
{
    const ZoneSeriesCase &c = GetParam();
    // The zone has to be in force before the clock is read and until the comparison is done, hence
    // a guard that lives as long as the test body.
    const test::ScopedTimeZone tz(c.zone);
    const SystemClock zone;
    EXPECT_EQ(nextStartsText(zone, c.time, recurring(kEveryDay), c.keys, c.from, true, 5), c.expected);
}

using test::utc;

// BerlinForward: 02:00, 02:15, 02:30 and 02:45 are skipped and fall together with 03:00 into a
// single start at the change. BerlinBack: 02:30 at offset 2 is 00:30 UTC and 03:00 at offset 1 is
// 02:00 UTC, so 90 minutes pass between two starts that the wall clock shows 30 minutes apart.
INSTANTIATE_TEST_SUITE_P(
    Changes, SeriesInAZone,
    testing::Values(
        ZoneSeriesCase{"BerlinForward", "Europe/Berlin", "01:30", {.repeat = "15", .repeatUntil = "03:30"}, utc(2027, 3, 27, 23, 0), "2027-03-28 01:30 1, 2027-03-28 01:45 1, 2027-03-28 03:00 2, 2027-03-28 03:15 2, "
                                                                                                                                     "2027-03-28 03:30 2"},
        ZoneSeriesCase{"BerlinBack", "Europe/Berlin", "01:30", {.repeat = "30", .repeatUntil = "03:30"}, utc(2027, 10, 30, 22, 0), "2027-10-31 01:30 2, 2027-10-31 02:00 2, 2027-10-31 02:30 2, 2027-10-31 03:00 1, "
                                                                                                                                   "2027-10-31 03:30 1"},
        ZoneSeriesCase{"NewYorkForward", "America/New_York", "01:20", {.repeat = "20", .repeatUntil = "03:40"}, utc(2027, 3, 14, 5, 0), "2027-03-14 01:20 -5, 2027-03-14 01:40 -5, 2027-03-14 03:00 -4, 2027-03-14 03:20 -4, "
                                                                                                                                        "2027-03-14 03:40 -4"},
        ZoneSeriesCase{"NewYorkBack", "America/New_York", "00:30", {.repeat = "30", .repeatUntil = "02:30"}, utc(2027, 11, 7, 4, 0), "2027-11-07 00:30 -4, 2027-11-07 01:00 -4, 2027-11-07 01:30 -4, 2027-11-07 02:00 -5, "
                                                                                                                                     "2027-11-07 02:30 -5"}),
    [](const auto &row) { return std::string(row.param.name); });

// The newest start before a moment, as the missed starts and the catch-up look back with: the
// same series, walked the other way.
TEST(SeriesBackwards, TheNewestStartBeforeAMomentIsTheOneBeforeTheNext)
{
    const FixedClock zone(localTime(2027, 1, 4, 0, 0, 0));
    DateRule rule = recurring(kEveryDay);
    // The day's times are 09:00, 09:25, 09:50, 10:15 and 10:40; 11:05 would be past 11:00.
    // Weekdays 2 and 3 are Monday and Tuesday, here 4 and 5 January.
    rule.options = parseScheduleOptions({.repeat = "25", .repeatUntil = "11:00", .weekdays = "2,3"}, 9 * 60).options;
    const sys_seconds monday = instantOf(localTime(2027, 1, 4, 0, 0, 0));
    const auto at = [&](int day, int hour, int minute) { return instantOf(localTime(2027, 1, day, hour, minute, 0)); };
    EXPECT_EQ(lastStartBefore(zone, 9, 0, rule, monday, at(4, 10, 0)), at(4, 9, 50));
    // The upper bound is exclusive: asked at 09:50, it gives 09:25 and not 09:50 itself.
    EXPECT_EQ(lastStartBefore(zone, 9, 0, rule, monday, at(4, 9, 50)), at(4, 9, 25));
    EXPECT_EQ(lastStartBefore(zone, 9, 0, rule, monday, at(6, 8, 0)), at(5, 10, 40));  // not Wednesday
    EXPECT_EQ(lastStartBefore(zone, 9, 0, rule, monday, at(4, 9, 0)), std::nullopt);
    // The lower bound cuts the search off: Tuesday's last start, 10:40, lies before 11:00, and
    // Wednesday has none.
    EXPECT_EQ(lastStartBefore(zone, 9, 0, rule, at(5, 11, 0), at(6, 8, 0)), std::nullopt);
}

}  // namespace
}  // namespace quill
