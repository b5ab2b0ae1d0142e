#include "scheduler/nextstart.h"

#include "scheduler/wallminute.h"

namespace quill {
namespace {

using namespace std::chrono;

// A recurring rule with valid codes holds within a year and a week of any date (the rarest, a
// weekday of one week in one month, comes once a year); a day number within two months.
constexpr int kSearchDays = 400;
constexpr local_days kLastDate{year(9999) / 12 / 31};

// A rule that no date meets, told apart up front so that the search below always ends in a
// date for the rest.
bool canHold(const DateRule &rule)
{
    switch (rule.kind) {
    case DateRule::Kind::Recurring:
        return isRecurrenceCode(rule.Every) && isMonthCode(rule.In);
    case DateRule::Kind::DayNumber:
        return isDayNo(rule.dayNo);
    case DateRule::Kind::Once:
        return true;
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

// The date, with its weekday, as the rules look at it.
LocalTime dateReading(local_days date)
{
    const year_month_day ymd(date);
    return {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())),
            int(weekday(date).c_encoding()) + 1};
}

std::optional<local_days> daysOf(const CalendarDate &date)
{
    const year_month_day ymd(year(date.year), month(unsigned(date.month)), day(unsigned(date.day)));
    return ymd.ok() ? std::optional(local_days(ymd)) : std::nullopt;
}

// The dates from `first` to `last` cut to those the rule may hold on: a once date alone, and
// none before From or after Until. Empty (last before first) when there is none.
struct DateSpan {
    local_days first, last;
};
DateSpan cutSpan(const DateRule &rule, DateSpan span)
{
    if (rule.kind == DateRule::Kind::Once) {
        const auto date = daysOf({rule.year, rule.month, rule.day});
        if (rule.month < 1 || rule.day < 1 || !date)
            return {span.first, span.first - days(1)};
        span.first = std::max(span.first, *date);
        span.last = std::min(span.last, *date);
    }
    if (const auto from = rule.options.from ? daysOf(*rule.options.from) : std::nullopt)
        span.first = std::max(span.first, *from);
    if (const auto until = rule.options.until ? daysOf(*rule.options.until) : std::nullopt)
        span.last = std::min(span.last, *until);
    return span;
}

// A start of the series at or after `from`; with `latest`, the last one before it instead.
// The instants of a day's series rise with the series (a skipped time starts at the change, a
// repeated one at its first showing), so the one sought is found by halving.
std::optional<sys_seconds> startOnDate(const Clock &zone, const DateRule &rule, int time,
                                       local_days date, sys_seconds from, bool latest)
{
    const auto instant = [&](int k) {
        return startInstant(zone, date + minutes(seriesStart(rule.options, time, k)));
    };
    int low = 0, high = seriesLength(rule.options, time);  // the first k with instant(k) >= from
    while (low < high) {
        const int mid = (low + high) / 2;
        if (instant(mid) >= from)
            high = mid;
        else
            low = mid + 1;
    }
    if (latest)
        return low > 0 ? std::optional(instant(low - 1)) : std::nullopt;
    return low < seriesLength(rule.options, time) ? std::optional(instant(low)) : std::nullopt;
}

// `shownAtFrom` is the zone's reading at `from`. The search starts a day early: a time skipped
// late on the day before may start on this one.
std::optional<sys_seconds> nextStartFrom(const Clock &zone, int hour, int minute,
                                         const DateRule &rule, sys_seconds from,
                                         local_seconds shownAtFrom)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return std::nullopt;
    if (!canHold(rule))
        return std::nullopt;
    // A span that begins later (a once date or a From ahead) is searched from its beginning.
    const DateSpan span = cutSpan(rule, {floor<days>(shownAtFrom) - days(1), kLastDate});
    const local_days last = std::min(span.last, span.first + days(kSearchDays));
    for (local_days date = span.first; date <= last; date = nextCandidate(rule, date)) {
        if (!ruleHolds(rule, dateReading(date)))
            continue;
        if (const auto start = startOnDate(zone, rule, hour * 60 + minute, date, from, false))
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

std::optional<sys_seconds> lastStartBefore(const Clock &zone, int hour, int minute,
                                           const DateRule &rule, sys_seconds notBefore,
                                           sys_seconds before)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || !canHold(rule) || before <= notBefore)
        return std::nullopt;
    // A day either side: a time skipped late on one day starts early on the next.
    const DateSpan span = cutSpan(rule, {floor<days>(localSecondsOf(zone.at(notBefore))) - days(1), floor<days>(localSecondsOf(zone.at(before))) + days(1)});
    for (local_days date = span.last; date >= span.first; date -= days(1)) {
        if (!ruleHolds(rule, dateReading(date)))
            continue;
        const auto start = startOnDate(zone, rule, hour * 60 + minute, date, before, true);
        if (start && *start >= notBefore)
            return start;
        if (start)
            return std::nullopt;  // the newest before `before` lies before `notBefore` as well
    }
    return std::nullopt;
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
