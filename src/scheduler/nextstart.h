#pragma once
// When the tick will next start a task. The answer comes from the rules the tick itself
// judges a task with (daterule.h) and the minute reckoning it starts tasks by (wallminute.h),
// so a start shown is the start made, across the zone's changes of offset too.

#include "platform/time/clock.h"
#include "platform/ini/inidocument.h"
#include "scheduler/daterule.h"
#include "store/appstate.h"

#include <chrono>
#include <optional>
#include <vector>

namespace quill {

// The instant of the first start at or after instant `from` of a task set for hour:minute
// with `rule` (its schedule options too: each start of a day's series counts), in the zone of
// `zone` (only Clock::at is used). A time the zone skips starts at
// the change; a repeated one at its first showing. Nothing when there is none: an hour or
// minute no clock shows, a once date in the past or not in the calendar, a rule no date meets.
std::optional<std::chrono::sys_seconds> nextStart(const Clock &zone, int hour, int minute,
                                                  const DateRule &rule,
                                                  std::chrono::sys_seconds from);

// The newest start in [notBefore, before) of the same task; nothing when there is none.
std::optional<std::chrono::sys_seconds> lastStartBefore(const Clock &zone, int hour, int minute,
                                                        const DateRule &rule,
                                                        std::chrono::sys_seconds notBefore,
                                                        std::chrono::sys_seconds before);

// The first minute boundary not before `now`: a minute whose tick may still be to come.
std::chrono::sys_seconds firstMinuteNotBefore(std::chrono::sys_seconds now);

// The clock's reading at the next start of each of tasks 1 to `count` of the table (entry 0
// of the result is unused), with the recurring tasks' codes from `settings`, counted from the
// first minute not before the clock's now.
std::vector<std::optional<LocalTime>> nextStarts(const AppState &state, const IniDocument &settings,
                                                 int count, const Clock &clock);

// The instant a reading of the clock stands for.
std::chrono::sys_seconds instantOf(const LocalTime &t);

}  // namespace quill
