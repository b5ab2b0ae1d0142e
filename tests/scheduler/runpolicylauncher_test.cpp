// The run policy in front of the recorder, with a launcher that starts nothing and a clock
// whose steady time the test moves: a start skipped while the last one runs, the starts it
// readies, and a failed run tried again until its tries are used up.

#include "scheduler/runpolicylauncher.h"

#include "support/currentdirectory.h"
#include "support/recordinglauncher.h"
#include "support/tempdir.h"
#include "platform/launch/processinfo.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

using Kind = HistoryEvent::Kind;
using namespace std::chrono;

class SteppedClock : public FixedClock {
public:
    using FixedClock::FixedClock;
    steady_clock::time_point steadyNow() const override { return steady_; }
    void advance(steady_clock::duration by) { steady_ += by; }

private:
    steady_clock::time_point steady_{hours(1000)};
};

ProgramEnd endOf(int processId, int status, bool bySignal = false)
{
    ProgramEnd end;
    end.processId = processId;
    end.status = status;
    end.bySignal = bySignal;
    return end;
}

class RunPolicyLauncherTest : public testing::Test {
protected:
    RunPolicyLauncherTest()
    {
        policy.setPolicies([this](const LaunchRequest &request) { return policies[request.taskName]; });
    }

    static LaunchRequest request(const std::string &name)
    {
        LaunchRequest r;
        r.program = "/opt/" + name;
        r.commandLine = r.program;
        r.taskNo = 1;
        r.taskName = name;
        return r;
    }
    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        for (const HistoryEvent &e : recorder.history().read())
            out.push_back(std::string(e.kind == Kind::Start ? "start" : e.kind == Kind::Failure ? "failure"
                                          : e.kind == Kind::Skipped                             ? "skipped"
                                                                                                : "other")
                          + (e.retry.empty() ? "" : " " + e.retry));
        return out;
    }
    // Moves the clock on to the next deadline, and lets it be handled.
    void toDeadline()
    {
        const auto next = policy.nextDeadline();
        ASSERT_TRUE(next);
        clock.advance(*next - clock.steadyNow());
        policy.onDeadline();
    }

    test::TempDir dir;
    const test::CurrentDirectoryGuard cwd{dir.path()};  // QUILLMO.LOG goes here
    SteppedClock clock{LocalTime{2024, 3, 8, 17, 0, 0}};
    test::RecordingLauncher launcher{clock};
    HistoryRecorder recorder{launcher, HistoryFile(dir.file("QUILLMO.HISTORY")), clock};
    RunPolicyLauncher policy{recorder, clock, processAgeSeconds};
    std::map<std::string, RunPolicy> policies;
};

TEST_F(RunPolicyLauncherTest, AStartWhileTheLastRunsIsSkippedOnlyWhenItSaysSo)
{
    policies["Skip"] = {.ifRunning = 1};
    policies["Beside"] = {.ifRunning = 0};
    policy.launchAll({request("Skip"), request("Beside")});
    const std::vector<LaunchResult> again = policy.launchAll({request("Skip"), request("Beside")});
    EXPECT_TRUE(again[0].skipped);
    EXPECT_FALSE(again[0].started);
    EXPECT_TRUE(again[1].started);
    EXPECT_EQ(launcher.launches.size(), 3u);
    EXPECT_EQ(lines(), (std::vector<std::string>{"start", "start", "skipped", "start"}));
    EXPECT_EQ(recorder.history().read()[2].detail, "still running");

    policy.recordEnd(endOf(4242, 0));  // the program ended
    EXPECT_FALSE(policy.launchAll({request("Skip")})[0].skipped);
}

// A start that a running program would skip is not readied: it is judged at its minute.
TEST_F(RunPolicyLauncherTest, AStartItWouldSkipIsNotReadied)
{
    policies["Skip"] = {.ifRunning = 1};
    policy.launchAll({request("Skip")});
    policy.readyStarts({request("Skip"), request("Other")}, system_clock::time_point(minutes(1)));
    ASSERT_EQ(launcher.readiedLists.size(), 1u);
    ASSERT_EQ(launcher.readiedLists[0].size(), 1u);
    EXPECT_EQ(launcher.readiedLists[0][0].taskName, "Other");
}

TEST_F(RunPolicyLauncherTest, AFailedRunIsTriedAgainRetryTimesRetryEveryApart)
{
    policies["Flaky"] = {.retry = 2, .retryEvery = 7};
    launcher.failWith = "it was told to fail";
    testing::internal::CaptureStderr();
    policy.launchAll({request("Flaky")});
    const auto first = clock.steadyNow();
    ASSERT_TRUE(policy.nextDeadline());
    EXPECT_EQ(*policy.nextDeadline() - first, minutes(7));
    toDeadline();
    toDeadline();
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(policy.nextDeadline());  // its tries are used up
    EXPECT_EQ(lines(), (std::vector<std::string>{"failure", "failure", "failure"}));
    EXPECT_EQ(launcher.launches[1].request.retry, "retry 1 of 2");
    EXPECT_EQ(launcher.launches[2].request.retry, "retry 2 of 2");

    // A run that ends badly is tried again too, and one that goes well ends the tries.
    launcher.failWith.clear();
    policy.launchAll({request("Flaky")});
    policy.recordEnd(endOf(4242, 3));
    toDeadline();
    EXPECT_EQ(lines().back(), "start retry 1 of 2");
    policy.recordEnd(endOf(4242, 0));
    EXPECT_FALSE(policy.nextDeadline());
}

// A start of its own, as at the task's next time, takes the place of a try still to come.
TEST_F(RunPolicyLauncherTest, AStartOfItsOwnDropsTheTryToCome)
{
    policies["Flaky"] = {.retry = 3};
    policy.launchAll({request("Flaky")});
    policy.recordEnd(endOf(4242, 11, true));
    ASSERT_TRUE(policy.nextDeadline());
    EXPECT_EQ(*policy.nextDeadline() - clock.steadyNow(), minutes(kDefaultRetryEvery));
    policy.launchAll({request("Flaky")});
    EXPECT_FALSE(policy.nextDeadline());
}

// Starts made up after one gap start a few seconds apart, the first at once.
TEST_F(RunPolicyLauncherTest, MadeUpStartsAreSpreadOut)
{
    std::vector<LaunchRequest> madeUp;
    for (const char *name : {"A", "B", "C"}) {
        madeUp.push_back(request(name));
        madeUp.back().madeUpFor = "2024-03-08T16:30";
    }
    const std::vector<LaunchResult> results = policy.launchAll(madeUp);
    EXPECT_TRUE(results[0].started);
    EXPECT_TRUE(results[1].skipped);
    ASSERT_EQ(launcher.launches.size(), 1u);
    const auto start = clock.steadyNow();
    toDeadline();
    toDeadline();
    EXPECT_EQ(clock.steadyNow() - start, 2 * kMadeUpApart);
    ASSERT_EQ(launcher.launches.size(), 3u);
    EXPECT_EQ(launcher.launches[2].request.taskName, "C");
    EXPECT_EQ(launcher.launches[2].request.madeUpFor, "2024-03-08T16:30");
    EXPECT_FALSE(policy.nextDeadline());
}

}  // namespace
}  // namespace quill
