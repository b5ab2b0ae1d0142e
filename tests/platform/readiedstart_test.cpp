// Starts readied ahead of their minute (PosixLauncher::prepare): what a waiting child is, and
// that one which is never released runs nothing. The starts themselves are tested both ways in
// launcher_test.cpp.

#include "platform/launch/posixlauncher.h"
#include "support/childprocesses.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quill {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A program that leaves a file named by its one word in the test's folder.
class ReadiedStartTest : public testing::Test {
protected:
    ReadiedStartTest()
    {
        dir.write("mark", "#!/bin/sh\ntouch \"$0.$1\"\n");
        fs::permissions(dir.path() / "mark", fs::perms(0755));
    }

    LaunchRequest marking(const std::string &word, int taskNo = 1)
    {
        return {dir.file("mark"), word, "mark " + word, 1, taskNo, "T" + std::to_string(taskNo)};
    }
    bool marked(const std::string &word) const { return dir.exists("mark." + word); }

    test::TempDir dir;
};

// A launcher that readies its starts in the starter the build made.
struct ReadyingLauncher : PosixLauncher {
    ReadyingLauncher() { setStarter(QUILLMORROW_STARTER); }
};

std::set<std::string> descriptorsOf(int processId)
{
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator("/proc/" + std::to_string(processId) + "/fd"))
        names.insert(entry.path().filename().string());
    return names;
}

// Until every process has ended: gone, or a zombie waiting to be collected.
bool allEnd(const std::vector<int> &processIds, std::chrono::milliseconds within = 5s)
{
    const auto deadline = std::chrono::steady_clock::now() + within;
    for (int processId : processIds)
        while (test::processState(processId).state != 0 && test::processState(processId).state != 'Z')
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            else
                std::this_thread::sleep_for(10ms);
    return true;
}

void collect(const std::vector<int> &processIds)
{
    for (int processId : processIds)
        ::waitpid(processId, nullptr, WNOHANG);
}

// The child waits with none of our descriptors (a lock it kept open would outlive us), in a
// session of its own, and runs the program only when the start is asked for.
TEST_F(ReadiedStartTest, WaitsWithNothingOfOursUntilTheStartIsAskedFor)
{
    ReadyingLauncher launcher;
    const int leaky = ::open("/dev/null", O_RDONLY);  // without O_CLOEXEC on purpose
    launcher.prepare({marking("now")});
    ::close(leaky);
    ASSERT_EQ(launcher.preparedCount(), 1u);
    const std::vector<int> waiting = test::livingChildren();
    ASSERT_EQ(waiting.size(), 1u);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (descriptorsOf(waiting[0]).size() != 4 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(descriptorsOf(waiting[0]), (std::set<std::string>{"0", "1", "2", "3"}));
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(waiting[0]) + "/fd/0"), "/dev/null");
    EXPECT_EQ(::getsid(waiting[0]), waiting[0]);
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(marked("now"));

    const LaunchResult result = launcher.launch(marking("now"));
    ASSERT_TRUE(result.started) << result.reason;
    EXPECT_EQ(result.processId, waiting[0]);
    ::waitpid(result.processId, nullptr, 0);
    EXPECT_TRUE(marked("now"));
    EXPECT_EQ(launcher.preparedCount(), 0u);
}

// However the readied starts are given up, their children end without running anything.
enum class GivenUp { Dropped, LauncherEnded, OurProcessKilled };

class GivingUp : public ReadiedStartTest, public testing::WithParamInterface<GivenUp> {};

// In a child of the test, which readies two starts and is killed: its waiting children are
// then the test's grandchildren, whose ids come back through a pipe.
std::vector<int> readyAndDie(const std::vector<LaunchRequest> &requests)
{
    int ids[2];
    if (::pipe(ids) != 0)
        return {};
    const pid_t doomed = ::fork();
    if (doomed == 0) {
        ReadyingLauncher launcher;
        launcher.prepare(requests);
        for (int id : test::livingChildren())
            [[maybe_unused]] auto written = ::write(ids[1], &id, sizeof id);
        ::raise(SIGKILL);
    }
    ::close(ids[1]);
    ::waitpid(doomed, nullptr, 0);
    std::vector<int> waiting;
    for (int id = 0; ::read(ids[0], &id, sizeof id) == sizeof id;)
        waiting.push_back(id);
    ::close(ids[0]);
    return waiting;
}

TEST_P(GivingUp, TheWaitingChildrenRunNothing)
{
    const std::vector<LaunchRequest> requests{marking("one", 1), marking("two", 2)};
    std::vector<int> waiting;
    switch (GetParam()) {
    case GivenUp::Dropped: {
        ReadyingLauncher launcher;
        launcher.prepare(requests);
        waiting = test::livingChildren();
        launcher.prepare({});
        EXPECT_EQ(launcher.preparedCount(), 0u);
        ASSERT_TRUE(allEnd(waiting));
        launcher.reapFinished();
        EXPECT_EQ(test::zombieChildren(), 0);  // the launcher collected them
        EXPECT_TRUE(launcher.running().empty());
        break;
    }
    case GivenUp::LauncherEnded: {
        {
            ReadyingLauncher launcher;
            launcher.prepare(requests);
            waiting = test::livingChildren();
        }
        ASSERT_TRUE(allEnd(waiting));
        collect(waiting);
        break;
    }
    case GivenUp::OurProcessKilled:
        waiting = readyAndDie(requests);
        ASSERT_TRUE(allEnd(waiting));
        break;
    }
    EXPECT_EQ(waiting.size(), 2u);
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(marked("one"));
    EXPECT_FALSE(marked("two"));
}

std::string nameOf(GivenUp way)
{
    switch (way) {
    case GivenUp::Dropped: return "Dropped";
    case GivenUp::LauncherEnded: return "LauncherEnded";
    case GivenUp::OurProcessKilled: return "OurProcessKilled";
    }
    return {};
}

INSTANTIATE_TEST_SUITE_P(Ways, GivingUp,
                         testing::Values(GivenUp::Dropped, GivenUp::LauncherEnded,
                                         GivenUp::OurProcessKilled),
                         [](const auto &row) { return nameOf(row.param); });

// What the start would run has changed since it was readied: the start runs what the files
// say now, not what they said then.
TEST_F(ReadiedStartTest, AStartWhoseDesktopFileChangedRunsTheNewCommand)
{
    ReadyingLauncher launcher;
    const std::string desktop = dir.file("m.desktop");
    dir.write("m.desktop", "[Desktop Entry]\nExec=" + dir.file("mark") + " old\n");
    const LaunchRequest request{desktop, "", desktop, 1, 1, "T1"};
    launcher.prepare({request});
    dir.write("m.desktop", "[Desktop Entry]\nExec=" + dir.file("mark") + " new\n");
    const LaunchResult result = launcher.launch(request);
    ASSERT_TRUE(result.started) << result.reason;
    ::waitpid(result.processId, nullptr, 0);
    EXPECT_TRUE(marked("new"));
    EXPECT_FALSE(marked("old"));
    EXPECT_EQ(launcher.preparedCount(), 0u);  // the stale child is given up
}

// One call starts readied and unreadied requests alike, each with its own result in order;
// a readied child whose program cannot run is collected without being reported as started.
TEST_F(ReadiedStartTest, StartingSeveralGivesEachItsOwnResult)
{
    dir.write("garbage", std::string("\x7f\0\x01 not a program\n", 19));
    fs::permissions(dir.path() / "garbage", fs::perms(0755));
    const LaunchRequest garbage{dir.file("garbage"), "", "garbage", 1, 3, "T3"};
    const std::vector<LaunchRequest> requests{marking("readied", 1), {dir.file("none"), "", "none", 1, 2, "T2"},
                                              garbage, marking("spawned", 4)};
    ReadyingLauncher launcher;
    launcher.prepare({requests[0], requests[2]});
    const std::vector<LaunchResult> results = launcher.launchAll(requests);

    ASSERT_EQ(results.size(), 4u);
    EXPECT_TRUE(results[0].started) << results[0].reason;
    EXPECT_EQ(results[1].reason, dir.file("none") + ": No such file or directory");
    EXPECT_EQ(results[2].reason, dir.file("garbage") + ": Exec format error");
    EXPECT_TRUE(results[3].started) << results[3].reason;
    ::waitpid(results[0].processId, nullptr, 0);
    ::waitpid(results[3].processId, nullptr, 0);
    EXPECT_TRUE(marked("readied"));
    EXPECT_TRUE(marked("spawned"));
    ASSERT_TRUE(allEnd(test::livingChildren()));
    launcher.reapFinished();
    EXPECT_EQ(test::zombieChildren(), 0);
}

}  // namespace
}  // namespace quill
