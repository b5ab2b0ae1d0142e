#pragma once
// The recurrence rules of a recurring task: a recurrence code (Every) that picks the days and a
// month code (In) that picks the months, as store/rulecodes.h lays them out. Days 29 to 31 lie
// in no week of the month. A code outside its range is never due.

#include "platform/time/clock.h"
#include "store/rulecodes.h"

namespace quill {

// Whether `today` (its year, month, day and weekday; the time of day is not looked at)
// satisfies both codes.
bool CheckRecur(int Every, int In, const LocalTime &today);

}  // namespace quill
