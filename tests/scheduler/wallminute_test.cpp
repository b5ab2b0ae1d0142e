#include "scheduler/wallminute.h"
#include "support/zoneclock.h"

#include <gtest/gtest.h>

#include <map>

namespace quill {
namespace {

using namespace std::chrono;
using test::local;
using test::utc;

// The two changes of 2024 in two zones whose changes fall on other days and at other instants.
struct ZoneChange {
    const char *name;
    const char *zone;
    local_seconds day;        // the day of the change, at midnight
    sys_seconds change;       // the instant of the change
    local_seconds skipFirst;  // spring forward: the first and last minute the clock skips
    local_seconds skipLast;
    local_seconds repeatFirst;  // fall back: the first and last minute it shows twice
    local_seconds repeatLast;
};

void PrintTo(const ZoneChange &c, std::ostream *os) { *os << c.name; }

const ZoneChange kChanges[] = {
    {"BerlinForward", "Europe/Berlin", local(2024, 3, 31, 0, 0), utc(2024, 3, 31, 1, 0), local(2024, 3, 31, 2, 0), local(2024, 3, 31, 2, 59), {}, {}},
    {"BerlinBack", "Europe/Berlin", local(2024, 10, 27, 0, 0), utc(2024, 10, 27, 1, 0), {}, {}, local(2024, 10, 27, 2, 0), local(2024, 10, 27, 2, 59)},
    {"NewYorkForward", "America/New_York", local(2024, 3, 10, 0, 0), utc(2024, 3, 10, 7, 0), local(2024, 3, 10, 2, 0), local(2024, 3, 10, 2, 59), {}, {}},
    {"NewYorkBack", "America/New_York", local(2024, 11, 3, 0, 0), utc(2024, 11, 3, 6, 0), {}, {}, local(2024, 11, 3, 1, 0), local(2024, 11, 3, 1, 59)},
};

class AcrossAChange : public testing::TestWithParam<ZoneChange> {
protected:
    test::ScopedTimeZone tz{GetParam().zone};
    test::ZoneClock zone;

    bool skipped(local_seconds m) const { return GetParam().skipFirst <= m && m <= GetParam().skipLast; }
    bool repeated(local_seconds m) const
    {
        return GetParam().repeatFirst <= m && m <= GetParam().repeatLast;
    }
};

TEST_P(AcrossAChange, TheZoneIsThere)
{
    const ZoneChange &c = GetParam();
    EXPECT_NE(zone.at(c.change - seconds(1)).utcOffset, zone.at(c.change).utcOffset)
        << c.zone << " is not installed (tzdata)";
}

// Every minute of the day starts once: at the instant the clock shows it, at the first of the
// two when the clock is put back, at the change when the clock is put forward over it.
TEST_P(AcrossAChange, EachMinuteOfTheDayStartsAtOneInstant)
{
    const ZoneChange &c = GetParam();
    for (local_seconds m = c.day; m < c.day + days(1); m += minutes(1)) {
        const sys_seconds start = startInstant(zone, m);
        if (skipped(m)) {
            EXPECT_EQ(start, c.change) << "skipped minute " << m.time_since_epoch().count();
            EXPECT_FALSE(firstInstantShowing(zone, m));
            continue;
        }
        EXPECT_EQ(floor<minutes>(localSecondsOf(zone.at(start))), m);
        EXPECT_EQ(firstInstantShowing(zone, m), start);
        if (repeated(m)) {
            EXPECT_LT(start, c.change) << "a repeated minute starts in the first pass";
            EXPECT_EQ(floor<minutes>(localSecondsOf(zone.at(start + hours(1)))), m);
        }
    }
}

// Walking the instants minute by minute, the due minutes of each instant are exactly the local
// minutes that start then: every minute of the day once, none twice, none lost.
TEST_P(AcrossAChange, DueMinutesOfEachInstantAreTheMinutesThatStartThen)
{
    const ZoneChange &c = GetParam();
    std::map<local_seconds, int> seen;
    for (sys_seconds t = c.change - hours(3); t < c.change + hours(3); t += minutes(1)) {
        const DueMinutes due = dueMinutesAt(zone, t);
        for (local_seconds m = due.first; m <= due.last; m += minutes(1)) {
            ++seen[m];
            EXPECT_EQ(startInstant(zone, m), t);
        }
    }
    const local_seconds first = seen.begin()->first;
    const local_seconds last = seen.rbegin()->first;
    EXPECT_EQ(seen.size(), std::size_t((last - first) / minutes(1)) + 1);
    for (const auto &[minute, count] : seen)
        EXPECT_EQ(count, 1) << "minute " << minute.time_since_epoch().count();
}

INSTANTIATE_TEST_SUITE_P(Zones, AcrossAChange, testing::ValuesIn(kChanges),
                         [](const auto &row) { return std::string(row.param.name); });

struct DueCase {
    const char *name;
    const char *zone;
    sys_seconds at;
    local_seconds first;  // the due minutes; first > last: none
    local_seconds last;
};

void PrintTo(const DueCase &c, std::ostream *os) { *os << c.name; }

class DueAt : public testing::TestWithParam<DueCase> {};

TEST_P(DueAt, GivesTheMinutesThatStartThen)
{
    const DueCase &c = GetParam();
    const test::ScopedTimeZone tz(c.zone);
    const test::ZoneClock zone;
    const DueMinutes due = dueMinutesAt(zone, c.at);
    if (c.first > c.last) {
        EXPECT_TRUE(due.empty());
        return;
    }
    EXPECT_EQ(due.first, c.first);
    EXPECT_EQ(due.last, c.last);
}

const local_seconds kNone = local(2000, 1, 1, 0, 0);

INSTANTIATE_TEST_SUITE_P(
    Zones, DueAt,
    testing::Values(
        DueCase{"BerlinOrdinary", "Europe/Berlin", utc(2024, 5, 6, 11, 5),
                local(2024, 5, 6, 13, 5), local(2024, 5, 6, 13, 5)},
        DueCase{"BerlinBeforeTheSkip", "Europe/Berlin", utc(2024, 3, 31, 0, 59),
                local(2024, 3, 31, 1, 59), local(2024, 3, 31, 1, 59)},
        DueCase{"BerlinAfterTheSkip", "Europe/Berlin", utc(2024, 3, 31, 1, 0),
                local(2024, 3, 31, 2, 0), local(2024, 3, 31, 3, 0)},
        DueCase{"BerlinFirstPass", "Europe/Berlin", utc(2024, 10, 27, 0, 30),
                local(2024, 10, 27, 2, 30), local(2024, 10, 27, 2, 30)},
        DueCase{"BerlinSecondPass", "Europe/Berlin", utc(2024, 10, 27, 1, 30), kNone,
                kNone - minutes(1)},
        DueCase{"BerlinAfterTheRepeat", "Europe/Berlin", utc(2024, 10, 27, 2, 0),
                local(2024, 10, 27, 3, 0), local(2024, 10, 27, 3, 0)},
        DueCase{"NewYorkAfterTheSkip", "America/New_York", utc(2024, 3, 10, 7, 0),
                local(2024, 3, 10, 2, 0), local(2024, 3, 10, 3, 0)},
        DueCase{"NewYorkSecondPass", "America/New_York", utc(2024, 11, 3, 6, 0), kNone,
                kNone - minutes(1)},
        DueCase{"NewYorkAfterTheRepeat", "America/New_York", utc(2024, 11, 3, 7, 0),
                local(2024, 11, 3, 2, 0), local(2024, 11, 3, 2, 0)}),
    [](const auto &row) { return std::string(row.param.name); });

// A zone of one fixed offset (the tests' FixedClock) has neither gaps nor repeats.
TEST(WallMinute, AFixedOffsetClockStartsEachMinuteWhenItIsShown)
{
    const FixedClock zone(LocalTime{2024, 5, 6, 2, 13, 5, 0, 3600});
    const sys_seconds t = utc(2024, 5, 6, 12, 5);
    EXPECT_EQ(startInstant(zone, local(2024, 5, 6, 13, 5)), t);
    const DueMinutes due = dueMinutesAt(zone, t);
    EXPECT_EQ(due.first, local(2024, 5, 6, 13, 5));
    EXPECT_EQ(due.last, due.first);
    EXPECT_EQ(wallMinuteAt(zone, t + seconds(59)).instant(), t);
}

}  // namespace
}  // namespace quill
