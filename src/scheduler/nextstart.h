#pragma once
// When the tick will next start a task. The answer comes from the rule functions the tick
// itself judges a task with (daterule.h), so a start shown is the start made.

#include "platform/clock.h"
#include "platform/inidocument.h"
#include "scheduler/daterule.h"
#include "store/appstate.h"

#include <optional>
#include <vector>

namespace quill {

// The first minute at or after the minute of `from` (its seconds are not looked at) that falls
// at hour:minute on a date the rule holds on; the result's second is 0. Nothing when there is
// none: an hour or minute no clock shows, a once date in the past or not in the calendar, a
// rule no date meets.
std::optional<LocalTime> nextStart(int hour, int minute, const DateRule &rule, const LocalTime &from);

// The first minute whose second 0 is not before `now`: now's own minute at second 0, else the
// next one. A tick that starts at second 0 has the task of that minute still before it.
LocalTime firstMinuteNotBefore(const LocalTime &now);

// The next start of tasks 1 to `count` of the table (entry 0 of the result is unused), with
// the recurring tasks' codes from `settings`, from the first minute not before `now`.
std::vector<std::optional<LocalTime>> nextStarts(const AppState &state, const IniDocument &settings,
                                                 int count, const LocalTime &now);

}  // namespace quill
