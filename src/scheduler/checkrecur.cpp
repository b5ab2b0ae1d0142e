/*
 * Decides whether a date satisfies a recurrence code and a month code; both must match, and a code
 * outside its range matches nothing.
 */
#include "scheduler/checkrecur.h"

namespace quill {
namespace {

constexpr int kDaysPerWeek = 7;

bool dayMatches(int every, const LocalTime &today)
{
    if (every == 1)
        return true;
    if (every >= 2 && every <= 8)
        return today.weekday == every - 1;
    if (every == 9)
        return today.weekday >= 2 && today.weekday <= 6;
    if (every == 10)
        return today.weekday == 1 || today.weekday == 7;
    if (every >= 11 && every <= 38) {
        // Code 20 gives week 16 / 7 = 2, weekday 20 - 14 - 3 = 3 and last day 14: the Tuesday that
        // falls on days 8 to 14. Subtracting 4 makes 11 to 17 divide to 1.
        const int week = (every - 4) / kDaysPerWeek;  // 1 to 4
        const int weekday = every - kDaysPerWeek * week - 3;
        const int lastDay = kDaysPerWeek * week;
        return today.weekday == weekday && today.day > lastDay - kDaysPerWeek
            && today.day <= lastDay;
    }
    return false;
}

bool monthMatches(int in, const LocalTime &today)
{
    if (in == 1)
        return true;
    return in >= 2 && in <= 13 && today.month == in - 1;
}

}  // namespace

bool isRecurDue(int Every, int In, const LocalTime &today)
{
    return dayMatches(Every, today) && monthMatches(In, today);
}

bool CheckRecur(int Every, int In, const LocalTime &today, int &RecurDue)
{
    const bool due = isRecurDue(Every, In, today);
    if (due)
        RecurDue = 1;
    return due;
}

}  // namespace quill
