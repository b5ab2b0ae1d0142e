#pragma once
// What a wakeup of the tick is, told once, in one place: from the clock's reading now and at
// the last wakeup, how far the steady clock went on meanwhile, and the minutes handled so far.
// The tick acts on the answer; the reading and the steady clock come from the Clock it is given.

#include "platform/time/clock.h"
#include "scheduler/wallminute.h"

#include <chrono>
#include <optional>

namespace quill {

enum class Wakeup {
    // In the minute handled last: nothing is due.
    again,
    // A new minute, less than kLateBound after its second 0.
    onTime,
    // A new minute, kLateBound or more after its second 0: that second 0 passed without the
    // scheduler (it was stopped, the machine slept, the clock was set forward over it).
    late,
    // Back, by less than a minute, into a minute already handled (a time service's step).
    stepBack,
    // The wall clock lost a minute or more against the steady clock: set back by hand.
    setBack,
    // The wall clock gained a minute or more against the steady clock, and landed on time.
    setForward,
    // The zone's offset changed since the last wakeup (daylight saving began or ended), on time.
    offsetChange,
};

// A wakeup this long or longer after a minute's second 0, with that minute not yet handled,
// comes too late for its starts.
inline constexpr std::chrono::seconds kLateBound{3};

struct WakeupFacts {
    // The reading at the last wakeup (or at the start), and the steady clock then; none at first.
    std::optional<LocalTime> lastReading;
    std::chrono::steady_clock::time_point lastSteady;
    LocalTime now;
    std::chrono::steady_clock::time_point steadyNow;
    std::optional<WallMinute> lastHandled;    // the minute the last walk handled
    std::optional<WallMinute> latestHandled;  // the latest since the clock was last set back
};

// The first that holds, in this order: setBack, again, stepBack, late, setForward,
// offsetChange, onTime.
Wakeup classifyWakeup(const WakeupFacts &facts);

// The name of a wakeup's kind, for what a log says of it.
const char *wakeupName(Wakeup wakeup);

}  // namespace quill
