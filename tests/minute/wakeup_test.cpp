// Each kind of wakeup told from the readings, the steady clock and the minutes handled.

#include "minute/wakeup.h"

#include <gtest/gtest.h>

#include <optional>

namespace quill {
namespace {

using namespace std::chrono;

// Table-driven check of classifyWakeup: each WakeupCase gives times as offsets in seconds from one
// whole minute, and the single parameterized test turns them into a WakeupFacts and compares the
// kind returned. Wall time and steady time are set separately, so a row can move one without the
// other, which is how a clock change is told from time that really passed. A row is self-contained
// and the rows share only the base minute.
const sys_seconds k1003{seconds(1'700'000'040) + minutes(3)};  // a whole minute ("10:03")

LocalTime at(sys_seconds t, int utcOffset = 0) { return localTimeAtOffset(t, utcOffset); }
WallMinute minuteAt(sys_seconds t, int utcOffset = 0) { return wallMinuteOf(at(t, utcOffset)); }

struct WakeupCase {
    const char *what;
    std::optional<seconds> last;     // the last reading, from 10:03:00; none: the first wakeup
    seconds now;                     // the reading now, from 10:03:00
    seconds steadyPassed;            // how far the steady clock went on since the last reading
    std::optional<seconds> handled;  // the minute handled last (and latest), from 10:03:00
    int lastOffset;
    int nowOffset;
    Wakeup expected;
};

class WakeupKinds : public testing::TestWithParam<WakeupCase> {};

// A reading left out of the row stays as value-initialized in the facts, while the steady values
// are filled in for each row.
TEST_P(WakeupKinds, AreToldApart)
{
    const WakeupCase &c = GetParam();
    const steady_clock::time_point lastSteady{hours(5)};
    WakeupFacts facts{};
    if (c.last)
        facts.lastReading = at(k1003 + *c.last, c.lastOffset);
    facts.lastSteady = lastSteady;
    facts.now = at(k1003 + c.now, c.nowOffset);
    facts.steadyNow = lastSteady + c.steadyPassed;
    // The handled minute is built with the old UTC offset, since it was handled before any offset
    // change the row describes.
    if (c.handled)
        facts.lastHandled = facts.latestHandled = minuteAt(k1003 + *c.handled, c.lastOffset);
    EXPECT_EQ(classifyWakeup(facts), c.expected) << c.what << ": " << wakeupName(classifyWakeup(facts));
}

// Rows 62s and 63s pin the limit between onTime and late: 2 s past the boundary still counts, 3 s
// does not. For "set forward two hours", the wall clock goes from 50 to 7260, that is 7210 s,
// while the steady clock goes 10 s, leaving a jump of 7200 s.
INSTANTIATE_TEST_SUITE_P(
    Cases, WakeupKinds,
    testing::Values(
        WakeupCase{"the first, at a second 0", std::nullopt, 60s, 0s, std::nullopt, 0, 0, Wakeup::onTime},
        WakeupCase{"at the boundary", 0s, 60s, 60s, 0s, 0, 0, Wakeup::onTime},
        WakeupCase{"a busy machine, 2 s after it", 0s, 62s, 62s, 0s, 0, 0, Wakeup::onTime},
        WakeupCase{"within the minute handled", 0s, 20s, 20s, 0s, 0, 0, Wakeup::again},
        WakeupCase{"3 s after the boundary", 0s, 63s, 63s, 0s, 0, 0, Wakeup::late},
        WakeupCase{"after a stop of an hour", 0s, 3630s, 3630s, 0s, 0, 0, Wakeup::late},
        WakeupCase{"a step back of 2 s over a boundary", 61s, 59s, 0s, 60s, 0, 0, Wakeup::stepBack},
        WakeupCase{"set back 70 s", 50s, -20s, 0s, 0s, 0, 0, Wakeup::setBack},
        WakeupCase{"set back a minute, to a second 0", 60s, 0s, 0s, 60s, 0, 0, Wakeup::setBack},
        WakeupCase{"set forward two hours, on time", 50s, 7260s, 10s, 0s, 0, 0, Wakeup::setForward},
        WakeupCase{"set forward, landing late in a minute", 50s, 7290s, 10s, 0s, 0, 0, Wakeup::late},
        WakeupCase{"daylight saving began", 0s, 60s, 60s, 0s, 3600, 7200, Wakeup::offsetChange},
        WakeupCase{"daylight saving ended", 0s, 60s, 60s, 0s, 7200, 3600, Wakeup::offsetChange}));

}  // namespace
}  // namespace quill
