/*
 * Works out the next starts of a task still being edited, or the reason it has none. previewRule
 * checks the time, has the fields turned into a DateRule by the kind of rule chosen, adds the
 * schedule options and then steps through nextStart. Each stage that fails gives a "never: ..."
 * text instead of a rule, and that text goes to the user unchanged.
 */
#include "scheduler/rulepreview.h"

#include "scheduler/daterule.h"
#include "scheduler/nextstart.h"
#include "store/descriptions.h"
#include "store/rulecodes.h"
#include "store/taskfile.h"

#include <array>
#include <variant>

namespace quill {
namespace {

using namespace std::chrono;

using Never = std::string;  // why a rule holds on no date

const std::array<const char *, 12> kMonthNames = {
    "January", "February", "March", "April", "May", "June",
    "July", "August", "September", "October", "November", "December"};

std::string never(const std::string &why) { return "never: " + why; }

// A day the month has in no year, or only in leap years (then the year is named).
std::string missingDay(int day, int month, int year)
{
    const std::string name = kMonthNames[month - 1];
    // 2000 is a leap year, so a day it lacks is missing from that month in every year: 30 February
    // gives "February has no day 30". 29 February 2025 passes this test and gives "February 2025
    // has no day 29".
    if (!year_month_day(std::chrono::year(2000), std::chrono::month(unsigned(month)),
                        std::chrono::day(unsigned(day)))
             .ok())
        return never(name + " has no day " + std::to_string(day));
    return never(name + " " + std::to_string(year) + " has no day " + std::to_string(day));
}

std::variant<DateRule, Never> onceFromFields(const TaskForm &form, int americanDates)
{
    // Only the value 1 puts the month first: the fields 3, 4, 2025 are then 4 March, otherwise 3
    // April.
    const bool monthFirst = americanDates == 1;
    const auto day = toInteger(form.date[monthFirst ? 1 : 0]);
    const auto month = toInteger(form.date[monthFirst ? 0 : 1]);
    const auto year = toInteger(form.date[2]);
    if (!day || !month || !year)
        return never("that is not a date");
    // The month is checked before the day, as missingDay indexes kMonthNames with month - 1.
    if (*month < 1 || *month > 12)
        return never("there is no month " + std::to_string(*month));
    if (*day < 1 || !year_month_day(std::chrono::year(*year), std::chrono::month(unsigned(*month)), std::chrono::day(unsigned(*day))).ok())
        return *day < 1 ? never("there is no day " + std::to_string(*day))
                        : missingDay(*day, *month, *year);
    // As the tick will read it back from the line: a year of fewer than four digits reads as
    // no date at all.
    const DateRule rule = onceRule(onceDescription(*day, *month, *year, americanDates), americanDates);
    if (rule.kind == DateRule::Kind::Never)
        return never("the year must have four digits");
    return rule;
}

std::variant<DateRule, Never> dayNumberFromFields(const TaskForm &form)
{
    const auto dayNo = toInteger(form.dayNo);
    if (!dayNo)
        return never("the day number is not a number");
    if (!isDayNo(*dayNo))
        return never("no month has a day " + std::to_string(*dayNo));
    // Goes through the description text and back, as a once date does, so that the rule is the one
    // read from a saved line.
    return dayNumberRule(dayNumberDescription(*dayNo));
}

std::variant<DateRule, Never> ruleFromFields(const TaskForm &form, int americanDates)
{
    switch (form.rule) {
    case kOnceType:
        return onceFromFields(form, americanDates);
    case kRecurringType:
        if (!isRecurrenceCode(form.every) || !isMonthCode(form.in))
            return never("no rule is chosen");
        return DateRule{.kind = DateRule::Kind::Recurring, .Every = form.every, .In = form.in};
    case kDayNumberType:
        return dayNumberFromFields(form);
    default:
        return never("no rule is chosen");
    }
}

}  // namespace

RulePreview previewRule(const TaskForm &form, int americanDates, const Clock &clock, int count)
{
    const auto hour = toInteger(form.hour);
    const auto minute = toInteger(form.minute);
    if (!hour || !minute || *hour > 23 || *minute > 59)
        return {{}, never("the time is not one from 00:00 to 23:59")};
    const auto rule = ruleFromFields(form, americanDates);
    if (const Never *why = std::get_if<Never>(&rule))
        return {{}, *why};
    DateRule withOptions = std::get<DateRule>(rule);
    if (form.scheduleOptions) {
        // The options are read against the start time in minutes since midnight, so 08:30 is
        // passed as 510.
        const ScheduleOptionsRead options = parseScheduleOptions(*form.scheduleOptions, *hour * 60 + *minute);
        if (!options)
            return {{}, never("the schedule options are not valid: " + options.faults.front().message)};
        withOptions.options = options.options;
    }
    RulePreview preview;
    sys_seconds from = firstMinuteNotBefore(instantOf(clock.now()));
    for (int i = 0; i < count; ++i) {
        const auto start = nextStart(clock, *hour, *minute, withOptions, from);
        if (!start)
            break;
        preview.starts.push_back(clock.at(*start));
        // nextStart counts a start at `from` itself, so the search goes on one minute later;
        // otherwise the same start would fill the whole list.
        from = *start + minutes(1);
    }
    // Reached with a well-formed rule only. A once date gets its own wording, as the usual reason
    // it has no start is that it lies in the past.
    if (preview.starts.empty())
        preview.never =
            never(form.rule == kOnceType ? "that date has passed" : "no date meets the rule");
    return preview;
}

}  // namespace quill
