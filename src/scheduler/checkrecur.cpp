/*
 * Decides whether a date satisfies a recurrence code and a month code, which are tested separately
 * and must both hold. Codes lie in ranges, and the distance from a range's first code tells the
 * weekday, the week or the month.
 */
#include "scheduler/checkrecur.h"

namespace quill {
namespace {

constexpr int kDaysPerWeek = 7;
constexpr int kSunday = 1, kMonday = 2, kFriday = 6, kSaturday = 7;

bool dayMatches(int every, const LocalTime &today)
{
    if (every == kEveryDay)
        return true;
    if (every >= kFirstOneWeekday && every < kFirstOneWeekday + kDaysPerWeek)
        return today.weekday == every - kFirstOneWeekday + kSunday;
    if (every == kEveryWeekday)
        return today.weekday >= kMonday && today.weekday <= kFriday;
    if (every == kEveryWeekendDay)
        return today.weekday == kSunday || today.weekday == kSaturday;
    if (every >= kFirstWeekOfMonth && every <= kRecurrenceCodes) {
        // Codes run week by week, Sunday first. An offset of 9 gives week 9 / 7 + 1 = 2, weekday 9
        // % 7 + 1 = 3 (Tuesday) and lastDay 14: the Tuesday among days 8 to 14.
        const int week = (every - kFirstWeekOfMonth) / kDaysPerWeek + 1;  // 1 to 4
        const int weekday = (every - kFirstWeekOfMonth) % kDaysPerWeek + kSunday;
        const int lastDay = kDaysPerWeek * week;
        return today.weekday == weekday && today.day > lastDay - kDaysPerWeek
            && today.day <= lastDay;
    }
    return false;
}

bool monthMatches(int in, const LocalTime &today)
{
    if (in == kEveryMonth)
        return true;
    return isMonthCode(in) && today.month == in - kEveryMonth;
}

}  // namespace

bool CheckRecur(int Every, int In, const LocalTime &today)
{
    return dayMatches(Every, today) && monthMatches(In, today);
}

}  // namespace quill
