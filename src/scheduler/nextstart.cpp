#include "scheduler/nextstart.h"

#include <chrono>

namespace quill {
namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

// A recurring rule with valid codes holds within a year and a week of any date (the rarest, a
// weekday of one week in one month, comes once a year); a day number within two months.
constexpr int kSearchDays = 400;

sys_days dateOf(const LocalTime &t)
{
    return sys_days(std::chrono::year(t.year) / t.month / t.day);
}

LocalTime atMinute(sys_days date, int hour, int minute)
{
    const year_month_day ymd(date);
    return {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())),
            int(std::chrono::weekday(date).c_encoding()) + 1, hour, minute, 0};
}

// A rule that no date meets, told apart up front so that the search below always ends in a
// date for the rest.
bool canHold(const DateRule &rule)
{
    switch (rule.kind) {
    case DateRule::Kind::Recurring:
        return rule.Every >= 1 && rule.Every <= 38 && rule.In >= 1 && rule.In <= 13;
    case DateRule::Kind::DayNumber:
        return rule.dayNo >= 1 && rule.dayNo <= 31;
    default:
        return false;
    }
}

// A rule for one month only cannot hold in another: go to the first of the next month.
sys_days nextCandidate(const DateRule &rule, sys_days date)
{
    const year_month_day ymd(date);
    const bool wrongMonth = rule.kind == DateRule::Kind::Recurring && rule.In != 1
        && unsigned(ymd.month()) != unsigned(rule.In - 1);
    if (!wrongMonth)
        return date + std::chrono::days(1);
    return sys_days((ymd.year() / ymd.month() / 1) + std::chrono::months(1));
}

std::optional<LocalTime> onceStart(int hour, int minute, const DateRule &rule, sys_days first)
{
    const year_month_day date(std::chrono::year(rule.year), std::chrono::month(unsigned(rule.month)),
                              std::chrono::day(unsigned(rule.day)));
    if (rule.month < 1 || rule.day < 1 || !date.ok() || sys_days(date) < first)
        return std::nullopt;
    return atMinute(sys_days(date), hour, minute);
}

}  // namespace

std::optional<LocalTime> nextStart(int hour, int minute, const DateRule &rule, const LocalTime &from)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return std::nullopt;
    sys_days first = dateOf(from);
    if (hour * 60 + minute < from.hour * 60 + from.minute)
        first += std::chrono::days(1);  // today's time has passed
    if (rule.kind == DateRule::Kind::Once)
        return onceStart(hour, minute, rule, first);
    if (!canHold(rule))
        return std::nullopt;
    const sys_days last = first + std::chrono::days(kSearchDays);
    for (sys_days date = first; date < last; date = nextCandidate(rule, date)) {
        const LocalTime candidate = atMinute(date, hour, minute);
        if (ruleHolds(rule, candidate))
            return candidate;
    }
    return std::nullopt;
}

LocalTime firstMinuteNotBefore(const LocalTime &now)
{
    if (now.second == 0)
        return now;
    const sys_days date = dateOf(now);
    const int minutes = now.hour * 60 + now.minute + 1;
    return minutes < 24 * 60 ? atMinute(date, minutes / 60, minutes % 60)
                             : atMinute(date + std::chrono::days(1), 0, 0);
}

std::vector<std::optional<LocalTime>> nextStarts(const AppState &state, const IniDocument &settings,
                                                 int count, const LocalTime &now)
{
    const LocalTime from = firstMinuteNotBefore(now);
    const TaskTable &table = state.table;
    std::vector<std::optional<LocalTime>> starts(count + 1);
    for (int i = 1; i <= count && i < static_cast<int>(table.TaskType.size()); ++i) {
        const DateRule rule = ruleOfEntry(table, i, state.AmericanDates,
                                          [&]() -> const IniDocument & { return settings; });
        starts[i] = nextStart(table.TaskHour[i], table.TaskMinute[i], rule, from);
    }
    return starts;
}

}  // namespace quill
