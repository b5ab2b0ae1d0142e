// Whether a started program still runs, as /proc tells: the process that began when the start
// was recorded, not one that was given its id since.

#include "scheduler/taskoverview.h"

#include "platform/launch/processinfo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace quill {
namespace {

using Kind = HistoryEvent::Kind;

TEST(StartedProgram, RunsWhileItsProcessDoesAndNotForAnIdReusedSince)
{
    const SystemClock clock;
    const pid_t child = ::fork();
    if (child == 0) {
        ::pause();
        ::_exit(0);
    }
    const HistoryEvent justNow{Kind::Start, isoSecond(clock.now()), 1, "A", child, "", 0};
    EXPECT_TRUE(startedProgramRuns(justNow, clock, processAgeSeconds));
    // The same id, recorded a day before this process began.
    const auto dayAgo = std::chrono::system_clock::now() - std::chrono::hours(24);
    HistoryEvent before = justNow;
    before.time = isoSecond(clock.at(std::chrono::floor<std::chrono::seconds>(dayAgo)));
    EXPECT_FALSE(startedProgramRuns(before, clock, processAgeSeconds));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_FALSE(startedProgramRuns(justNow, clock, processAgeSeconds));
}

}  // namespace
}  // namespace quill
