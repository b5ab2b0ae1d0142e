#include "scheduler/wallminute.h"

#include <algorithm>

namespace quill {

using namespace std::chrono;

namespace {

local_seconds minuteShownAt(const Clock &zone, sys_seconds t)
{
    return floor<minutes>(localSecondsOf(zone.at(t)));
}

// The local minute read as if the clock were at UTC: within a day of every instant that shows it.
sys_seconds asIfUtc(local_seconds minute)
{
    return sys_seconds(minute.time_since_epoch());
}

}  // namespace

WallMinute wallMinuteOf(const LocalTime &t)
{
    return {floor<minutes>(localSecondsOf(t)), seconds(t.utcOffset)};
}

WallMinute wallMinuteAt(const Clock &zone, sys_seconds t)
{
    return wallMinuteOf(zone.at(t));
}

// The offsets a day either side bracket any single change near the minute; each gives one
// candidate instant, which counts when the clock then really shows the minute.
std::optional<sys_seconds> firstInstantShowing(const Clock &zone, local_seconds minute)
{
    const sys_seconds guess = asIfUtc(minute);
    std::optional<sys_seconds> first;
    for (const sys_seconds probe : {guess - days(1), guess + days(1)}) {
        const sys_seconds candidate = guess - seconds(zone.at(probe).utcOffset);
        if (minuteShownAt(zone, candidate) == minute && (!first || candidate < *first))
            first = candidate;
    }
    return first;
}

// In a skipped span the clock shows earlier minutes before the change and later ones from it
// on, so the change is the first instant that shows a minute past the skipped one.
sys_seconds startInstant(const Clock &zone, local_seconds minute)
{
    if (const auto shown = firstInstantShowing(zone, minute))
        return *shown;
    sys_seconds before = asIfUtc(minute) - days(1);
    sys_seconds after = asIfUtc(minute) + days(1);
    while (after - before > seconds(1)) {
        const sys_seconds middle = before + (after - before) / 2;
        (minuteShownAt(zone, middle) > minute ? after : before) = middle;
    }
    return after;
}

DueMinutes dueMinutesAt(const Clock &zone, sys_seconds instant)
{
    const WallMinute now = wallMinuteAt(zone, instant);
    const auto first = firstInstantShowing(zone, now.local);
    if (first && *first < now.instant())
        return {now.local, now.local - minutes(1)};  // the clock shows it again: handled before
    const local_seconds previous = minuteShownAt(zone, now.instant() - minutes(1));
    return {std::min(previous + minutes(1), now.local), now.local};
}

}  // namespace quill
