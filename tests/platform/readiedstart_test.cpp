// Starts readied ahead of their minute (PosixLauncher::readyStarts): what a waiting child is, that
// it runs its program at its boundary on its own, that one which is withdrawn runs nothing,
// and that one which never answers holds nothing up. The starts themselves are tested both
// ways in launcher_test.cpp.

#include "platform/launch/posixlauncher.h"
#include "support/childprocesses.h"
#include "support/readiedoutcome.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <algorithm>
#include <fcntl.h>
#include <poll.h>
#include <filesystem>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quill {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using std::chrono::system_clock;

// A boundary far enough ahead for a test to look at the waiting children first.
system_clock::time_point soon(std::chrono::milliseconds ahead = 1500ms) { return system_clock::now() + ahead; }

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
// session of its own, and runs the program at its boundary by itself, with nobody asking; the
// tick that then asks for the start is left to it and starts nothing more.
TEST_F(ReadiedStartTest, WaitsWithNothingOfOursAndRunsAtItsBoundaryOnItsOwn)
{
    ReadyingLauncher launcher;
    const int leaky = ::open("/dev/null", O_RDONLY);  // without O_CLOEXEC on purpose
    const auto boundary = soon();
    launcher.readyStarts({marking("now")}, boundary);
    ::close(leaky);
    ASSERT_EQ(launcher.readiedCount(), 1u);
    const std::vector<int> waiting = test::livingChildren();
    ASSERT_EQ(waiting.size(), 1u);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (descriptorsOf(waiting[0]).size() != 6 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    // Descriptors 4 and 5 are its own timers: its wait, and its watch on the clock being set.
    EXPECT_EQ(descriptorsOf(waiting[0]), (std::set<std::string>{"0", "1", "2", "3", "4", "5"}));
    for (const char *timer : {"/fd/4", "/fd/5"})
        EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(waiting[0]) + timer), "anon_inode:[timerfd]");
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(waiting[0]) + "/fd/0"), "/dev/null");
    EXPECT_EQ(::getsid(waiting[0]), waiting[0]);
    const LaunchResult early = launcher.launch(marking("now"));  // "Run Task" before the minute
    ASSERT_TRUE(early.started);
    EXPECT_NE(early.processId, waiting[0]);
    ::waitpid(early.processId, nullptr, 0);
    ASSERT_TRUE(marked("now"));
    fs::remove(dir.path() / "mark.now");

    ::waitpid(waiting[0], nullptr, 0);
    EXPECT_GE(system_clock::now(), boundary);
    EXPECT_TRUE(marked("now"));
    const LaunchResult atBoundary = launcher.launch(marking("now"));
    EXPECT_TRUE(atBoundary.pending);
    EXPECT_EQ(atBoundary.processId, waiting[0]);
    EXPECT_TRUE(test::livingChildren().empty());
}

// However the readied starts are given up, their children end without running anything.
enum class GivenUp {
    Dropped,
    LauncherEnded,
    OurProcessKilled
};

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
        launcher.readyStarts(requests, soon());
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
        const auto boundary = soon();
        launcher.readyStarts(requests, boundary);
        waiting = test::livingChildren();
        launcher.readyStarts({}, boundary);
        EXPECT_EQ(launcher.readiedCount(), 0u);
        ASSERT_TRUE(allEnd(waiting));
        launcher.reapFinished();
        EXPECT_EQ(test::zombieChildren(), 0);  // the launcher collected them
        EXPECT_TRUE(launcher.running().empty());
        break;
    }
    case GivenUp::LauncherEnded: {
        {
            ReadyingLauncher launcher;
            launcher.readyStarts(requests, soon());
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
    std::this_thread::sleep_for(1600ms);  // past the boundary they were readied for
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

// What the start would run changed after it was readied, and the start was readied again (as
// after a reload): the stale child is withdrawn and the start runs what the files say now.
// A start readied again unchanged keeps its child.
TEST_F(ReadiedStartTest, AStartReadiedAgainRunsWhatItsFilesSayNow)
{
    ReadyingLauncher launcher;
    const std::string desktop = dir.file("m.desktop");
    dir.write("m.desktop", "[Desktop Entry]\nExec=" + dir.file("mark") + " old\n");
    const LaunchRequest request{desktop, "", desktop, 1, 1, "T1"};
    const LaunchRequest other = marking("other", 2);
    const auto boundary = soon(800ms);
    launcher.readyStarts({request, other}, boundary);
    const std::vector<int> before = test::livingChildren();
    dir.write("m.desktop", "[Desktop Entry]\nExec=" + dir.file("mark") + " new\n");
    launcher.readyStarts({request, other}, boundary);
    EXPECT_EQ(launcher.readiedCount(), 2u);
    // The withdrawn child ends on its own once it sees its socket closed, a moment later.
    std::vector<int> after = test::livingChildren();
    for (const auto until = std::chrono::steady_clock::now() + 2s;
         after.size() > 2 && std::chrono::steady_clock::now() < until;
         after = test::livingChildren())
        std::this_thread::sleep_for(5ms);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(std::count(before.begin(), before.end(), after[0]) + std::count(before.begin(), before.end(), after[1]), 1);

    std::this_thread::sleep_until(boundary + 50ms);
    ASSERT_TRUE(allEnd(after));
    launcher.reapFinished();
    EXPECT_TRUE(marked("new"));
    EXPECT_TRUE(marked("other"));
    EXPECT_FALSE(marked("old"));
}

// One call starts readied and unreadied requests alike, each with its own result in order;
// a readied child whose program cannot run is reported as a failure once it answers, and is
// collected without being reported as started.
TEST_F(ReadiedStartTest, StartingSeveralGivesEachItsOwnResult)
{
    dir.write("garbage", std::string("\x7f\0\x01 not a program\n", 19));
    fs::permissions(dir.path() / "garbage", fs::perms(0755));
    const LaunchRequest garbage{dir.file("garbage"), "", "garbage", 1, 3, "T3"};
    const std::vector<LaunchRequest> requests{marking("readied", 1), {dir.file("none"), "", "none", 1, 2, "T2"}, garbage, marking("spawned", 4)};
    ReadyingLauncher launcher;
    test::Outcomes outcomes(launcher);
    launcher.readyStarts({requests[0], requests[2]}, system_clock::now());
    const std::vector<LaunchResult> results = launcher.launchAll(requests);

    ASSERT_EQ(results.size(), 4u);
    EXPECT_TRUE(results[0].pending);
    EXPECT_EQ(results[1].reason, dir.file("none") + ": No such file or directory");
    EXPECT_TRUE(results[2].pending);
    EXPECT_TRUE(results[3].started) << results[3].reason;
    EXPECT_FALSE(results[3].pending);
    EXPECT_TRUE(outcomes.of(requests[0], results[0]).started);
    EXPECT_EQ(outcomes.of(requests[2], results[2]).reason, dir.file("garbage") + ": Exec format error");
    ASSERT_TRUE(allEnd(test::livingChildren()));
    launcher.reapFinished();
    EXPECT_TRUE(marked("readied"));
    EXPECT_TRUE(marked("spawned"));
    EXPECT_EQ(test::zombieChildren(), 0);
}

// A starter stopped before its exec never answers. Asking for the starts returns at once, the
// others run, and that one is given up within the bound: reported as not started, and it
// runs nothing when it continues.
TEST_F(ReadiedStartTest, AStoppedStarterIsGivenUpAndHoldsNothingUp)
{
    ReadyingLauncher launcher;
    const auto boundary = soon(500ms);
    launcher.readyStarts({marking("stopped", 1), marking("running", 2)}, boundary);
    const std::vector<int> waiting = test::livingChildren();
    ASSERT_EQ(waiting.size(), 2u);
    std::vector<std::pair<int, LaunchResult>> outcomes;
    launcher.setOutcomeListener([&](const LaunchRequest &r, const LaunchResult &result) {
        outcomes.emplace_back(r.taskNo, result);
    });
    ::kill(waiting[0], SIGSTOP);
    std::this_thread::sleep_until(boundary);

    const auto asked = std::chrono::steady_clock::now();
    const std::vector<LaunchResult> results =
        launcher.launchAll({marking("stopped", 1), marking("running", 2)});
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 100ms);
    EXPECT_TRUE(results[0].pending && results[1].pending);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (outcomes.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        pollfd answered{launcher.outcomeDescriptor(), POLLIN, 0};
        ::poll(&answered, 1, 1000);
        launcher.reapFinished();
    }
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].first, 2);
    EXPECT_TRUE(outcomes[0].second.started);
    EXPECT_EQ(outcomes[1].first, 1);
    EXPECT_FALSE(outcomes[1].second.started);
    EXPECT_NE(outcomes[1].second.reason.find("did not answer"), std::string::npos) << outcomes[1].second.reason;
    ::kill(waiting[0], SIGCONT);
    ASSERT_TRUE(allEnd(waiting));
    launcher.reapFinished();
    EXPECT_TRUE(marked("running"));
    EXPECT_FALSE(marked("stopped"));
    EXPECT_EQ(test::zombieChildren(), 0);
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// A request for a task whose entry changed after its start was readied (other words, same
// name): while that starter has not claimed its exec (here it is stopped), the readied start
// is withdrawn and the request spawned; once it has run, it is the task's start and the
// request starts nothing more. Either way the task runs once.
struct ChangedEntryCase {
    const char *name;
    bool starterStopped;
    const char *runs;  // the word that was marked
};

void PrintTo(const ChangedEntryCase &c, std::ostream *os) { *os << c.name; }

class ChangedEntry : public ReadiedStartTest, public testing::WithParamInterface<ChangedEntryCase> {};

TEST_P(ChangedEntry, StartsTheTaskOnce)
{
    ReadyingLauncher launcher;
    test::Outcomes outcomes(launcher);
    const auto boundary = soon(400ms);
    launcher.readyStarts({marking("before")}, boundary);
    const std::vector<int> waiting = test::livingChildren();
    ASSERT_EQ(waiting.size(), 1u);
    if (GetParam().starterStopped)
        ::kill(waiting[0], SIGSTOP);
    std::this_thread::sleep_until(boundary + 100ms);
    if (!GetParam().starterStopped) {
        ASSERT_TRUE(allEnd(waiting));
    }
    const LaunchResult result = launcher.launch(marking("after"));
    EXPECT_EQ(result.pending, !GetParam().starterStopped);
    EXPECT_TRUE(outcomes.of(marking("before"), result).started);
    if (GetParam().starterStopped)
        ::kill(waiting[0], SIGCONT);
    ASSERT_TRUE(allEnd(test::livingChildren()));
    launcher.reapFinished();
    EXPECT_TRUE(marked(GetParam().runs));
    EXPECT_EQ(marked("before") + marked("after"), 1);
}

INSTANTIATE_TEST_SUITE_P(Starters, ChangedEntry,
                         testing::Values(ChangedEntryCase{"AlreadyRun", false, "before"},
                                         ChangedEntryCase{"StillToClaimItsExec", true, "after"}),
                         [](const auto &row) { return std::string(row.param.name); });

// A task inserted before two readied ones just before the minute: each readied start is its
// own task's, by name, and the new task, whose number a readied start stood at, is spawned.
TEST_F(ReadiedStartTest, ATaskInsertedBeforeTheReadiedOnesIsSpawnedAndTheirsRunOnce)
{
    ReadyingLauncher launcher;
    const auto boundary = soon(400ms);
    launcher.readyStarts({marking("a", 1), marking("b", 2)}, boundary);
    const std::vector<int> waiting = test::livingChildren();
    ASSERT_EQ(waiting.size(), 2u);
    std::this_thread::sleep_until(boundary + 100ms);
    ASSERT_TRUE(allEnd(waiting));
    LaunchRequest inserted = marking("x", 1);
    inserted.taskName = "X";
    LaunchRequest a = marking("a", 2);
    a.taskName = "T1";
    LaunchRequest b = marking("b", 3);
    b.taskName = "T2";
    const std::vector<LaunchResult> results = launcher.launchAll({inserted, a, b});
    EXPECT_FALSE(results[0].pending);
    EXPECT_TRUE(results[1].pending);
    EXPECT_TRUE(results[2].pending);
    ASSERT_TRUE(allEnd(test::livingChildren()));
    launcher.reapFinished();
    for (const char *word : {"a", "b", "x"})
        EXPECT_TRUE(marked(word)) << word;
}

// A starter that ran nothing, killed while it waits or unable to run at all (a file the system
// can read but not run: its exec fails after the fork), is not a start, and the request at the
// boundary spawns the program.
enum class RanNothing {
    Killed,
    StarterCannotRun
};

class StarterRanNothing : public ReadiedStartTest, public testing::WithParamInterface<RanNothing> {};

TEST_P(StarterRanNothing, ItIsNoStartAndTheRequestSpawnsIt)
{
    ReadyingLauncher launcher;
    if (GetParam() == RanNothing::StarterCannotRun) {
        dir.write("starter", "#!/no/such/interpreter\n");
        fs::permissions(dir.path() / "starter", fs::perms(0755));
        launcher.setStarter(dir.file("starter"));
    }
    test::Outcomes outcomes(launcher);
    const auto boundary = soon(500ms);
    launcher.readyStarts({marking("nothing")}, boundary);
    std::vector<int> readied;
    for (const test::ProcessState &child : test::childrenOf(::getpid()))
        readied.push_back(child.processId);
    if (GetParam() == RanNothing::Killed) {
        ASSERT_EQ(readied.size(), 1u);
        ::kill(readied[0], SIGKILL);
    }
    ASSERT_TRUE(allEnd(readied));
    std::this_thread::sleep_until(boundary);
    const LaunchResult result = launcher.launch(marking("nothing"));
    EXPECT_TRUE(result.started);
    EXPECT_FALSE(result.pending);
    for (int processId : readied)
        EXPECT_NE(result.processId, processId);
    ASSERT_TRUE(allEnd(test::livingChildren()));
    launcher.reapFinished();
    EXPECT_TRUE(marked("nothing"));
    EXPECT_TRUE(outcomes.told.empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, StarterRanNothing,
                         testing::Values(RanNothing::Killed, RanNothing::StarterCannotRun),
                         [](const testing::TestParamInfo<RanNothing> &info) {
                             return info.param == RanNothing::Killed ? "Killed" : "StarterCannotRun";
                         });

// Withdrawals made at every moment around the boundary: a start either runs and is told as
// started, or is withdrawn and runs nothing, never both and never neither.
TEST_F(ReadiedStartTest, AWithdrawalAtTheBoundaryEitherWinsOrFindsTheStartRun)
{
    ReadyingLauncher launcher;
    test::Outcomes outcomes(launcher);
    std::vector<LaunchRequest> requests;
    for (int i = 1; i <= 30; ++i)
        requests.push_back(marking("w" + std::to_string(i), i));
    const auto boundary = soon(600ms);
    launcher.readyStarts(requests, boundary);
    // Withdraws one more start every 150 µs from 1.5 ms before the boundary on.
    std::this_thread::sleep_until(boundary - 1500us);
    for (std::size_t kept = requests.size(); kept-- > 0;) {
        launcher.readyStarts(std::vector<LaunchRequest>(requests.begin(), requests.begin() + kept), boundary);
        std::this_thread::sleep_for(150us);
    }
    ASSERT_TRUE(allEnd(test::livingChildren()));
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (launcher.readiedCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        pollfd answered{launcher.outcomeDescriptor(), POLLIN, 0};
        ::poll(&answered, 1, 50);
        launcher.reapFinished();
    }
    std::set<std::string> toldStarted;
    for (const auto &[request, result] : outcomes.told)
        if (result.started)
            toldStarted.insert(request.parameters);
    std::set<std::string> ran;
    for (const LaunchRequest &request : requests)
        if (marked(request.parameters))
            ran.insert(request.parameters);
    EXPECT_EQ(ran, toldStarted);
    EXPECT_EQ(test::zombieChildren(), 0);
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// A starter that has claimed its exec but not answered by its bound (stopped between the two,
// or slowed down) cannot be given up: its answer comes through its own descriptor whenever it
// comes. Meanwhile the descriptor the loop waits on stays quiet instead of waking the loop
// again and again at the bound that has passed.
TEST_F(ReadiedStartTest, AClaimedStartPastItsBoundWakesNobodyUntilItAnswers)
{
    PosixLauncher launcher;
    launcher.setStarter(CLAIMING_STARTER);
    std::vector<LaunchResult> outcomes;
    launcher.setOutcomeListener([&](const LaunchRequest &, const LaunchResult &r) { outcomes.push_back(r); });
    const auto boundary = soon();
    launcher.readyStarts({marking("claimed")}, boundary);
    const std::vector<int> waiting = test::livingChildren();
    ASSERT_EQ(waiting.size(), 1u);
    std::this_thread::sleep_until(boundary + ReadiedStarts::kAnswerBound + 100ms);

    int wakeups = 0;
    for (int i = 0; i < 10; ++i) {
        pollfd answered{launcher.outcomeDescriptor(), POLLIN, 0};
        if (::poll(&answered, 1, 20) == 1)
            ++wakeups;
        launcher.reapFinished();
    }
    EXPECT_LE(wakeups, 1);
    EXPECT_TRUE(outcomes.empty()) << "the claimed start was given up: " << outcomes[0].reason;

    ::kill(waiting[0], SIGKILL);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (outcomes.empty() && std::chrono::steady_clock::now() < deadline) {
        pollfd answered{launcher.outcomeDescriptor(), POLLIN, 0};
        ::poll(&answered, 1, 1000);
        launcher.reapFinished();
    }
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_TRUE(allEnd(waiting));
    launcher.reapFinished();
    EXPECT_EQ(test::zombieChildren(), 0);
}

}  // namespace
}  // namespace quill
