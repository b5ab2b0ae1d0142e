#pragma once
// The recurrence rules of a recurring task: a recurrence code (Every, 1 to 38) that picks the
// days and a month code (In, 1 to 13) that picks the months.
//
// Every: 1 any day; 2 to 8 the weekday code - 1 (Sunday = 1); 9 Monday to Friday; 10 Saturday
// and Sunday; 11 to 38 one weekday in one week of the month, in four groups of seven (11 to 17
// the 1st week, days 1 to 7; 18 to 24 the 2nd, days 8 to 14; 25 to 31 the 3rd, days 15 to 21;
// 32 to 38 the 4th, days 22 to 28), Sunday first in each group. Days 29 to 31 lie in no week.
// In: 1 every month; 2 to 13 the month code - 1.
// A code outside its range is never due.

#include "platform/time/clock.h"

namespace quill {

// Whether `today` (its year, month, day and weekday; the time of day is not looked at)
// satisfies both codes.
bool isRecurDue(int Every, int In, const LocalTime &today);

// Raises RecurDue to 1 when `today` satisfies both codes and leaves it alone otherwise; it
// never lowers it. Returns whether the task is due.
bool CheckRecur(int Every, int In, const LocalTime &today, int &RecurDue);

}  // namespace quill
