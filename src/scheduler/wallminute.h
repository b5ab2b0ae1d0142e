#pragma once
// The minute reckoning on the local wall clock, with the zone's changes of offset.
//
// A minute is its local date, hour and minute together with the zone's UTC offset then, so
// 02:30 before the clock is put back and 02:30 after it are two minutes. A task's time names a
// local minute; it starts at the first instant the clock shows that minute, so a repeated hour
// is not handled twice, and a time that a change skips starts at the change itself, with the
// tasks of the first minute after it.
//
// Pure functions: the zone comes in as a Clock (only Clock::at is used) and "now" as an
// instant. Everything that asks when a task starts (the tick, the next start) uses these, so
// they agree on every rule.

#include "platform/time/clock.h"

#include <chrono>
#include <optional>

namespace quill {

struct WallMinute {
    std::chrono::local_seconds local;  // where the minute begins on the local wall clock
    std::chrono::seconds utcOffset{0};
    bool operator==(const WallMinute &) const = default;

    // The instant at which the minute begins.
    std::chrono::sys_seconds instant() const
    {
        return std::chrono::sys_seconds((local - utcOffset).time_since_epoch());
    }
};

// The minute that the reading `t` falls in.
WallMinute wallMinuteOf(const LocalTime &t);

// The minute of the zone's clock that begins at or contains instant `t`.
WallMinute wallMinuteAt(const Clock &zone, std::chrono::sys_seconds t);

// The first instant at which the zone's clock shows the local minute `minute`; none when the
// zone skips it. Assumes at most one change of offset within a day of it.
std::optional<std::chrono::sys_seconds> firstInstantShowing(const Clock &zone,
                                                            std::chrono::local_seconds minute);

// When a task set for the local minute `minute` starts: the first instant the clock shows it,
// or, when a change puts the clock forward over it, the instant of that change.
std::chrono::sys_seconds startInstant(const Clock &zone, std::chrono::local_seconds minute);

// The local minutes whose tasks start in the minute that begins at `instant`, from `first` to
// `last`. Normally that minute alone; none in a minute the clock shows a second time after the
// zone put it back; after a change that put the clock forward, also every minute it skipped.
struct DueMinutes {
    std::chrono::local_seconds first;
    std::chrono::local_seconds last;

    bool empty() const { return last < first; }
    bool contains(std::chrono::local_seconds m) const { return first <= m && m <= last; }
};
DueMinutes dueMinutesAt(const Clock &zone, std::chrono::sys_seconds instant);

}  // namespace quill
