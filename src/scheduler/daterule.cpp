/*
 * Builds a task's date rule from its text or settings, tests it against a date, and works out the
 * starts of a day's series. The builders that read text return a default rule, of kind Never, when
 * a number cannot be read, so the test needs no error path of its own. The date rule and the
 * options must both hold. The series functions count in minutes of the day and do not look at the
 * date.
 */
#include "scheduler/daterule.h"

#include "platform/ini/profile.h"
#include "scheduler/checkrecur.h"
#include "store/taskfile.h"

#include <algorithm>

namespace quill {
namespace {

// Characters pos to pos + len - 1 of text, or as many of them as there are.
std::optional<int> pieceAsInteger(std::string_view text, std::size_t pos, std::size_t len)
{
    // substr throws when pos lies past the end, so a text that is too short is read as an empty
    // piece.
    return toInteger(pos <= text.size() ? text.substr(pos, len) : std::string_view());
}

std::optional<int> lastCharsAsInteger(std::string_view text, std::size_t len)
{
    // Without the min, a text shorter than len would make the unsigned subtraction wrap around.
    return toInteger(text.substr(text.size() - std::min(len, text.size())));
}

}  // namespace

DateRule onceRule(std::string_view desc, int americanDates)
{
    const auto first = pieceAsInteger(desc, 0, 2);
    const auto second = pieceAsInteger(desc, 3, 2);
    const auto year = lastCharsAsInteger(desc, 4);
    if (!first || !second || !year)
        return {};
    // "03-04-2025" is March 4 when americanDates is 1, and 3 April for any other value.
    const bool monthFirst = americanDates == 1;
    DateRule rule{.kind = DateRule::Kind::Once, .year = *year};
    rule.month = monthFirst ? *first : *second;
    rule.day = monthFirst ? *second : *first;
    return rule;
}

DateRule dayNumberRule(std::string_view desc)
{
    const auto dayNo = lastCharsAsInteger(desc, 2);
    if (!dayNo)
        return {};
    return {.kind = DateRule::Kind::DayNumber, .dayNo = *dayNo};
}

DateRule recurringRule(const IniDocument &settings, int taskNo)
{
    // Two lookups: the task's key in the general section gives the name of the section that holds
    // Every and In.
    const std::string name = profileString(settings, kGeneral, taskKey(taskNo), "", kTextCapacity);
    return {.kind = DateRule::Kind::Recurring,
            .Every = profileInt(settings, name, "Every", kEveryDay),
            .In = profileInt(settings, name, "In", kEveryMonth)};
}

namespace {

using namespace std::chrono;

int lastDayOfMonth(const LocalTime &today)
{
    const year_month_day_last last(year(today.year), month_day_last(month(unsigned(today.month))));
    return int(unsigned(last.day()));
}

bool dateRuleHolds(const DateRule &rule, const LocalTime &today)
{
    switch (rule.kind) {
    case DateRule::Kind::Once:
        return today.year == rule.year && today.month == rule.month && today.day == rule.day;
    case DateRule::Kind::Recurring:
        return CheckRecur(rule.Every, rule.In, today);
    case DateRule::Kind::DayNumber:
        // With orLastDay, day number 31 holds on April 30; without it, the rule skips April.
        return today.day == rule.dayNo
            || (rule.options.orLastDay && rule.dayNo > lastDayOfMonth(today)
                && today.day == lastDayOfMonth(today));
    case DateRule::Kind::Never:
        break;
    }
    return false;
}

local_days daysOf(const CalendarDate &date)
{
    return local_days(year(date.year) / month(unsigned(date.month)) / day(unsigned(date.day)));
}

// The Monday that begins the week of `date`.
local_days mondayOf(local_days date) { return date - (weekday(date) - Monday); }

// Weeks count from the week of From, Monday to Sunday, whatever weekday From is.
bool inCountedWeek(const ScheduleOptions &options, local_days date)
{
    if (!options.everyWeeks || !options.from)
        return true;
    // Both dates are moved back to their Mondays, so the division by 7 is exact. With From on a
    // Wednesday and everyWeeks 2, that week is 0 and counts, the next Monday begins week 1, which
    // does not, and week 2 counts again.
    const auto weeks = (mondayOf(date) - mondayOf(daysOf(*options.from))).count() / 7;
    return weeks % options.everyWeeks == 0;
}

bool optionsHold(const ScheduleOptions &options, const LocalTime &today)
{
    const CalendarDate date{today.year, today.month, today.day};
    return options.onWeekday(today.weekday) && (!options.from || *options.from <= date)
        && (!options.until || date <= *options.until) && inCountedWeek(options, daysOf(date));
}

}  // namespace

bool ruleHolds(const DateRule &rule, const LocalTime &today)
{
    return dateRuleHolds(rule, today) && optionsHold(rule.options, today);
}

int seriesLength(const ScheduleOptions &options, int time)
{
    if (options.repeat <= 0 || options.lastMinute() < time)
        return 1;
    // From 540 to a last minute of 600 every 20 minutes: 60 / 20 + 1 = 4 starts. With a last
    // minute of 590 the division drops the rest and leaves 3.
    return (options.lastMinute() - time) / options.repeat + 1;
}

std::optional<int> seriesStartFrom(const ScheduleOptions &options, int time, int m)
{
    if (m <= time)
        return time;
    if (options.repeat <= 0)
        return std::nullopt;
    // Rounds up to the next start. With time 540 and repeat 20, m = 560 gives k = 1 and so 560
    // itself, while m = 561 gives k = 2, which is 580.
    const int k = (m - time + options.repeat - 1) / options.repeat;
    if (k >= seriesLength(options, time))
        return std::nullopt;
    return seriesStart(options, time, k);
}

}  // namespace quill
