#pragma once
// A task's date rule in the form the tick tests it, and the test itself. The tick and the
// next-start calculation both judge a task through these functions, so the start that is shown
// is the start that is made.

#include "platform/time/clock.h"
#include "platform/ini/inidocument.h"
#include "store/tasktable.h"

#include <optional>
#include <string_view>
#include <utility>

namespace quill {

struct DateRule {
    enum class Kind {
        Never,
        Once,
        Recurring,
        DayNumber
    };
    Kind kind = Kind::Never;
    int year = 0, month = 0, day = 0;  // Once: the date read back from the rule text
    int Every = 1, In = 1;             // Recurring: the codes (store/rulecodes.h)
    int dayNo = 0;                     // DayNumber: the day of the month
    // Weekdays, a span of dates, every n-th week, the month's last day, and the series of
    // starts a day (scheduleoptions.h).
    ScheduleOptions options = {};
};

// The rule text of a once task holds the date as two digits, "-", two digits, "-", the year,
// month first when americanDates is 1. A piece that is not a number (a year of fewer than four
// digits takes in the dash) gives a rule that never holds.
DateRule onceRule(std::string_view desc, int americanDates);
// The rule text of a day-number task ends with the two-digit day.
DateRule dayNumberRule(std::string_view desc);
// A recurring task's codes as the settings file holds them (Every and In, each 1 when missing).
DateRule recurringRule(const IniDocument &settings, int taskNo);

// The rule of a table entry. `settings()` gives the settings file; it is called only for a
// recurring task, whose codes live in the file rather than in the table.
template <class SettingsFn>
DateRule ruleOfEntry(const TaskRow &task, int americanDates, SettingsFn &&settings)
{
    DateRule rule;
    switch (task.type()) {
    case kOnceType:
        rule = onceRule(task.desc(), americanDates);
        break;
    case kRecurringType:
        rule = recurringRule(settings(), task.taskNo());
        break;
    case kDayNumberType:
        rule = dayNumberRule(task.desc());
        break;
    default:
        return {};
    }
    rule.options = task.options();
    return rule;
}

template <class SettingsFn>
DateRule ruleOfEntry(const TaskTable &table, int taskNo, int americanDates, SettingsFn &&settings)
{
    return ruleOfEntry(TaskRow(table, taskNo), americanDates, std::forward<SettingsFn>(settings));
}

// Whether the rule holds on the date of `today` (the time of day is not looked at): the date
// rule (a day number past the month's end on its last day with OrLastDay), on a weekday of the
// set, within From and Until, in a week of the EveryWeeks count.
bool ruleHolds(const DateRule &rule, const LocalTime &today);

// The starts of a day's series, as minutes of the day, for a task at minute `time` of the day:
// `time` itself, then every Repeat minutes as long as they are not after RepeatUntil (23:59
// without it). The number of starts, and the k-th of them (from 0).
int seriesLength(const ScheduleOptions &options, int time);
inline int seriesStart(const ScheduleOptions &options, int time, int k)
{
    return time + k * options.repeat;
}
// The first start of the series at or after minute `m` of the day; none after its last.
std::optional<int> seriesStartFrom(const ScheduleOptions &options, int time, int m);

}  // namespace quill
