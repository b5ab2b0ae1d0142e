#include "scheduler/nextstart.h"

#include "scheduler/wallminute.h"

namespace quill {
namespace {

using namespace std::chrono;

// A recurring rule with valid codes holds within a year and a week of any date (the rarest, a
// weekday of one week in one month, comes once a year); a day number within two months.
constexpr int kSearchDays = 400;

// A rule that no date meets, told apart up front so that the search below always ends in a
// date for the rest.
bool canHold(const DateRule &rule)
{
    switch (rule.kind) {
    case DateRule::Kind::Recurring:
        return isRecurrenceCode(rule.Every) && isMonthCode(rule.In);
    case DateRule::Kind::DayNumber:
        return isDayNo(rule.dayNo);
    default:
        return false;
    }
}

// A rule for one month only cannot hold in another: go to the first of the next month.
local_days nextCandidate(const DateRule &rule, local_days date)
{
    const year_month_day ymd(date);
    const bool wrongMonth = rule.kind == DateRule::Kind::Recurring && rule.In != kEveryMonth
        && unsigned(ymd.month()) != unsigned(rule.In - kEveryMonth);
    if (!wrongMonth)
        return date + days(1);
    return local_days((ymd.year() / ymd.month() / 1) + months(1));
}

std::optional<sys_seconds> onceStart(const Clock &zone, minutes time, const DateRule &rule,
                                     sys_seconds from)
{
    const year_month_day date(year(rule.year), month(unsigned(rule.month)),
                              day(unsigned(rule.day)));
    if (rule.month < 1 || rule.day < 1 || !date.ok())
        return std::nullopt;
    const sys_seconds start = startInstant(zone, local_days(date) + time);
    return start >= from ? std::optional(start) : std::nullopt;
}

// The date, with its weekday, as the rules look at it.
LocalTime dateReading(local_days date)
{
    const year_month_day ymd(date);
    return {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())),
            int(weekday(date).c_encoding()) + 1};
}

// `shownAtFrom` is the zone's reading at `from`. The search starts a day early: a time skipped
// late on the day before may start on this one.
std::optional<sys_seconds> nextStartFrom(const Clock &zone, int hour, int minute,
                                         const DateRule &rule, sys_seconds from,
                                         local_seconds shownAtFrom)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return std::nullopt;
    const minutes time = hours(hour) + minutes(minute);
    if (rule.kind == DateRule::Kind::Once)
        return onceStart(zone, time, rule, from);
    if (!canHold(rule))
        return std::nullopt;
    const local_days first = floor<days>(shownAtFrom) - days(1);
    const local_days last = first + days(kSearchDays);
    for (local_days date = first; date < last; date = nextCandidate(rule, date)) {
        if (!ruleHolds(rule, dateReading(date)))
            continue;
        const sys_seconds start = startInstant(zone, date + time);
        if (start >= from)
            return start;
    }
    return std::nullopt;
}

}  // namespace

std::optional<sys_seconds> nextStart(const Clock &zone, int hour, int minute, const DateRule &rule,
                                     sys_seconds from)
{
    return nextStartFrom(zone, hour, minute, rule, from, localSecondsOf(zone.at(from)));
}

sys_seconds firstMinuteNotBefore(sys_seconds now) { return ceil<minutes>(now); }

sys_seconds instantOf(const LocalTime &t)
{
    return sys_seconds((localSecondsOf(t) - seconds(t.utcOffset)).time_since_epoch());
}

std::vector<std::optional<LocalTime>> nextStarts(const AppState &state, const IniDocument &settings,
                                                 int count, const Clock &clock)
{
    const sys_seconds from = firstMinuteNotBefore(instantOf(clock.now()));
    const local_seconds shownAtFrom = localSecondsOf(clock.at(from));
    std::vector<std::optional<LocalTime>> starts(count + 1);
    for (const TaskRow task : state.table.rows(count)) {
        if (task.paused())
            continue;  // it starts only when resumed, and no one can tell when that will be
        const DateRule rule = ruleOfEntry(task, state.AmericanDates,
                                          [&]() -> const IniDocument & { return settings; });
        if (const auto start = nextStartFrom(clock, task.hour(), task.minute(), rule, from,
                                             shownAtFrom))
            starts[task.taskNo()] = clock.at(*start);
    }
    return starts;
}

}  // namespace quill
