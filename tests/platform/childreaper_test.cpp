#include "platform/launch/childreaper.h"
#include "platform/launch/posixlauncher.h"
#include "platform/time/clock.h"
#include "support/childprocesses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <poll.h>
#include <thread>
#include <string>
#include <vector>

namespace quill {
namespace {

using namespace std::chrono_literals;

// Waits (as an event loop would) until the launcher's end descriptor says a program ended.
bool endSignalled(const PosixLauncher &launcher, int timeoutMs = 10000)
{
    pollfd fd{launcher.endedDescriptor(), POLLIN, 0};
    return ::poll(&fd, 1, timeoutMs) == 1;
}

struct EndCase {
    const char *name;
    std::string script;  // run by /bin/sh -c
    bool bySignal;
    int status;
};

void PrintTo(const EndCase &c, std::ostream *os) { *os << c.name; }

class ProgramEnds : public testing::TestWithParam<EndCase> {};

TEST_P(ProgramEnds, AreReportedWithStatusOrSignal)
{
    const EndCase &c = GetParam();
    PosixLauncher launcher;
    std::vector<ProgramEnd> ends;
    launcher.setEndListener([&](const ProgramEnd &end) { ends.push_back(end); });
    const std::string commandLine = "/bin/sh -c " + c.script;
    const LaunchResult result = launcher.launch({"/bin/sh", "-c '" + c.script + "'", commandLine, 1});
    ASSERT_TRUE(result.started) << result.reason;

    ASSERT_TRUE(endSignalled(launcher));
    launcher.reapFinished();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].processId, result.processId);
    EXPECT_EQ(ends[0].commandLine, commandLine);
    EXPECT_EQ(ends[0].bySignal, c.bySignal);
    EXPECT_EQ(ends[0].status, c.status);
    EXPECT_TRUE(launcher.running().empty());
    EXPECT_EQ(test::zombieChildren(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ProgramEnds,
    testing::Values(EndCase{"Success", "exit 0", false, 0},
                    EndCase{"ExitStatus", "exit 3", false, 3},
                    EndCase{"Terminated", "kill -TERM $$", true, SIGTERM},
                    EndCase{"Killed", "kill -KILL $$", true, SIGKILL}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(ProgramEnd, RanSpansTheProgramsLife)
{
    PosixLauncher launcher;
    std::chrono::milliseconds ran{};
    launcher.setEndListener([&](const ProgramEnd &end) { ran = end.ran; });
    ASSERT_TRUE(launcher.launch({"/bin/sleep", "0.3", "/bin/sleep 0.3", 1}).started);
    ASSERT_TRUE(endSignalled(launcher));
    launcher.reapFinished();
    EXPECT_GE(ran, 300ms);
}

// Programs that end while the loop is busy elsewhere are collected in one batch; each keeps
// the time it ran and the instant it ended, not those of the batch.
TEST(ProgramEnd, EndsCollectedTogetherKeepTheirOwnTimes)
{
    PosixLauncher launcher;
    std::vector<ProgramEnd> ends;
    launcher.setEndListener([&](const ProgramEnd &end) { ends.push_back(end); });
    const std::vector<std::chrono::milliseconds> lengths{100ms, 300ms, 500ms, 700ms};
    for (const auto length : lengths) {
        const std::string seconds = std::to_string(length.count() / 1000.0);
        ASSERT_TRUE(launcher.launch({"/bin/sleep", seconds, "/bin/sleep " + seconds, 1}).started);
    }
    std::this_thread::sleep_for(2s);  // a loop that is busy for two seconds
    const auto collectedAt = std::chrono::system_clock::now();
    launcher.reapFinished();
    ASSERT_EQ(ends.size(), lengths.size());
    std::sort(ends.begin(), ends.end(), [](const auto &a, const auto &b) { return a.ran < b.ran; });
    for (std::size_t i = 0; i < ends.size(); ++i) {
        SCOPED_TRACE(ends[i].commandLine);
        EXPECT_GE(ends[i].ran, lengths[i]);
        EXPECT_LT(ends[i].ran, lengths[i] + 900ms);
        EXPECT_LT(ends[i].endedAt, collectedAt - 2s + lengths[i] + 900ms);
    }
    EXPECT_EQ(ends[0].commandLine, "/bin/sleep 0.100000");
}

// The instant an end is stamped with comes from the clock the launcher is given, like the
// instants of its starts, so a run on a shifted clock records its ends on that clock.
TEST(ProgramEnd, EndedAtIsReadFromTheLaunchersClock)
{
    const std::chrono::sys_seconds instant(std::chrono::seconds(1'700'000'040));
    const FixedClock clock(localTimeAtOffset(instant, 0));
    PosixLauncher launcher;
    launcher.setClock(clock);
    std::vector<ProgramEnd> ends;
    launcher.setEndListener([&](const ProgramEnd &end) { ends.push_back(end); });
    ASSERT_TRUE(launcher.launch({"/bin/true", "", "/bin/true", 1}).started);
    ASSERT_TRUE(endSignalled(launcher));
    launcher.reapFinished();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].endedAt, instant);
}

// The descriptor tells only of ends: while a program runs it stays quiet, and once the program
// is collected it is quiet again, so an event loop is not woken for nothing.
TEST(ProgramEnd, TheDescriptorIsReadableOnlyWhileAnEndWaits)
{
    PosixLauncher launcher;
    const LaunchResult running = launcher.launch({"/bin/sleep", "30", "", 1});
    ASSERT_TRUE(running.started);
    EXPECT_FALSE(endSignalled(launcher, 50));

    ::kill(running.processId, SIGKILL);
    ASSERT_TRUE(endSignalled(launcher));
    launcher.reapFinished();
    EXPECT_FALSE(endSignalled(launcher, 0));
    EXPECT_TRUE(launcher.running().empty());
}

// A listener may start another program while it is told of an end.
TEST(ProgramEnd, AListenerMayStartAProgram)
{
    PosixLauncher launcher;
    int ends = 0;
    launcher.setEndListener([&](const ProgramEnd &) {
        if (++ends == 1) {
            EXPECT_TRUE(launcher.launch({"/bin/true", "", "", 1}).started);
        }
    });
    ASSERT_TRUE(launcher.launch({"/bin/true", "", "", 1}).started);
    while (ends < 2 && endSignalled(launcher))
        launcher.reapFinished();
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(launcher.running().empty());
}

// Children that the launcher did not start are left to whoever started them.
TEST(ProgramEnd, OtherChildrenAreNotCollected)
{
    PosixLauncher launcher;
    const pid_t other = ::fork();
    if (other == 0)
        ::_exit(7);
    ASSERT_TRUE(launcher.launch({"/bin/true", "", "", 1}).started);
    ASSERT_TRUE(endSignalled(launcher));
    launcher.reapFinished();
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    EXPECT_EQ(WEXITSTATUS(status), 7);
}

}  // namespace
}  // namespace quill
