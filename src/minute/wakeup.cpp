/*
 * Sorts one wakeup into a kind by comparing the wall clock's progress since the last reading with
 * the steady clock's, then the current minute with those already handled. The tests overlap, so
 * their order decides and the first match wins. Nothing is stored here: the caller keeps the
 * readings and handled minutes between calls.
 */
#include "minute/wakeup.h"

#include "scheduler/nextstart.h"

namespace quill {

using namespace std::chrono;

Wakeup classifyWakeup(const WakeupFacts &facts)
{
    const WallMinute current = wallMinuteOf(facts.now);
    const sys_seconds reading = instantOf(facts.now);
    // What the wall clock moved beyond the steady clock since the last reading.
    const std::optional<seconds> step = facts.lastReading
        ? std::optional(reading - instantOf(*facts.lastReading)
                        - duration_cast<seconds>(facts.steadyNow - facts.lastSteady))
        : std::nullopt;
    // Tested before the handled minutes, since a set-back may land in the minute handled last:
    // readings of 13:05:10 taken 60 steady seconds apart give a step of -60 s, which is setBack,
    // not again.
    if (step && *step <= -minutes(1))
        return Wakeup::setBack;
    if (facts.lastHandled == current)
        return Wakeup::again;
    if (facts.latestHandled && current.instant() <= facts.latestHandled->instant())
        return Wakeup::stepBack;
    // Ahead of setForward, so a clock set forward to 13:05:03 is late and one set to 13:05:02 is
    // setForward.
    if (reading - current.instant() >= kLateBound)
        return Wakeup::late;
    if (step && *step >= minutes(1))
        return Wakeup::setForward;
    if (facts.lastReading && facts.lastReading->utcOffset != facts.now.utcOffset)
        return Wakeup::offsetChange;
    return Wakeup::onTime;
}

const char *wakeupName(Wakeup wakeup)
{
    switch (wakeup) {
    case Wakeup::again:
        return "again in its minute";
    case Wakeup::onTime:
        return "on time";
    case Wakeup::late:
        return "late";
    case Wakeup::stepBack:
        return "a step back under a minute";
    case Wakeup::setBack:
        return "clock set back";
    case Wakeup::setForward:
        return "clock set forward";
    case Wakeup::offsetChange:
        return "daylight-saving change";
    }
    return "?";
}

}  // namespace quill
