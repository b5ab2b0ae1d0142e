// What started programs print, kept in bounded files of their runs: spawned starts and starts
// readied in the starter alike, a flood of output cut, a run without output leaving no file,
// a folder planted as a link refused, and the newest few files of each task kept.

#include "platform/launch/posixlauncher.h"
#include "support/readiedoutcome.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <csignal>
#include <poll.h>
#include <sys/stat.h>
#include <thread>

namespace quill {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The same count that the head command in the table below prints. Less the 65,536 bytes kept, it
// leaves the 9,934,464 that the file's last line must report.
constexpr std::size_t kTenMegabytes = 10 * 1000 * 1000;

class OutputCaptureTest : public testing::Test {
protected:
    OutputCaptureTest()
    {
        launcher.setOutputFolder(dir.file("QUILLMO.OUTPUT"));
        launcher.setEndListener([this](const ProgramEnd &end) { ends.push_back(end); });
    }

    // Writes the body as a shell script with the execute bits set, so that it can be started by
    // its own path. The task number given here is what the name of the run's output file begins
    // with.
    LaunchRequest script(const std::string &name, const std::string &body, int taskNo = 1)
    {
        dir.write(name, "#!/bin/sh\n" + body);
        fs::permissions(dir.path() / name, fs::perms(0755));
        return {dir.file(name), "", name, 1, taskNo, "T" + std::to_string(taskNo)};
    }

    LaunchResult start(const LaunchRequest &request, bool readied)
    {
        if (readied) {
            launcher.setStarter(QUILLMORROW_STARTER);
            launcher.readyStarts({request}, std::chrono::system_clock::now());
            EXPECT_EQ(launcher.readiedCount(), 1u);
        }
        return outcomes.of(request, launcher.launch(request));
    }

    // Runs the event loop's part until `count` programs have ended.
    void awaitEnds(std::size_t count, std::chrono::seconds within = 20s)
    {
        const auto deadline = std::chrono::steady_clock::now() + within;
        while (ends.size() < count && std::chrono::steady_clock::now() < deadline) {
            // Both descriptors have to be served: a program that prints more than a pipe holds
            // blocks until someone reads, and so would never end. The 100 ms limit brings the loop
            // back to its deadline when nothing happens.
            pollfd fds[] = {{launcher.outputDescriptor(), POLLIN, 0},
                            {launcher.endedDescriptor(), POLLIN, 0}};
            ::poll(fds, 2, 100);
            // Any event counts, since poll may also report a hang-up or an error that was not
            // asked for.
            if (fds[0].revents)
                launcher.drainOutput();
            if (fds[1].revents)
                launcher.reapFinished();
        }
        ASSERT_EQ(ends.size(), count);
    }

    std::string contentOf(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::vector<std::string> filesOfFolder()
    {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(dir.path() / "QUILLMO.OUTPUT"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TempDir dir;
    PosixLauncher launcher;
    // Built from the launcher, so it must stay declared after it.
    test::Outcomes outcomes{launcher};
    std::vector<ProgramEnd> ends;
};

struct CaptureCase {
    const char *name;
    const char *body;      // of the task's script
    std::string expected;  // the file's content
};
void PrintTo(const CaptureCase &c, std::ostream *os) { *os << c.name; }

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CaptureTable : public OutputCaptureTest,
                     public testing::WithParamInterface<std::tuple<CaptureCase, bool>> {};

TEST_P(CaptureTable, TheRunsFileHoldsWhatItPrinted)
{
    const auto &[c, readied] = GetParam();
    const LaunchResult result = start(script("task", c.body), readied);
    ASSERT_TRUE(result.started) << result.reason;
    awaitEnds(1);
    const std::string file = ends[0].outputFile;
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(fs::path(file).parent_path(), dir.path() / "QUILLMO.OUTPUT");
    EXPECT_TRUE(fs::path(file).filename().string().starts_with("1-"));
    EXPECT_TRUE(fs::path(file).filename().string().ends_with(
        std::to_string(result.processId) + ".out"));
    EXPECT_EQ(contentOf(file), c.expected);
    struct stat folder {
    }, kept{};
    ASSERT_EQ(::stat((dir.path() / "QUILLMO.OUTPUT").c_str(), &folder), 0);
    ASSERT_EQ(::stat(file.c_str(), &kept), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(kept.st_mode & 0777, 0600u);
}

const std::string kKeptZeros(64 * 1024, '\0');

INSTANTIATE_TEST_SUITE_P(
    Outputs, CaptureTable,
    testing::Combine(
        testing::Values(
            CaptureCase{"OutputAndErrorInTheirOrder", "echo out\necho err >&2\nprintf end\n",
                        "out\nerr\nend"},
            CaptureCase{"TenMegabytesCutWithALastLine", "head -c 10000000 /dev/zero\n",
                        kKeptZeros + "\nquillmorrow: "
                            + std::to_string(kTenMegabytes - kKeptZeros.size())
                            + " more bytes were left out\n"},
            CaptureCase{"ACutAtALineEndAddsNoEmptyLine",
                        "yes 0123456789abcde | head -c 65540\n",
                        [] {
                            std::string lines;
                            while (lines.size() < 64 * 1024)
                                lines += "0123456789abcde\n";
                            return lines + "quillmorrow: 4 more bytes were left out\n";
                        }()}),
        testing::Bool()),
    [](const auto &row) {
        return std::string(std::get<0>(row.param).name)
            + (std::get<1>(row.param) ? "Readied" : "Spawned");
    });

// A readied start whose answer is read late (the loop was busy past its minute's boundary):
// its file is named by the second it started in, and its end keeps its own time, though its
// program ended before the answer was read.
TEST_F(OutputCaptureTest, AReadiedStartReadLateKeepsItsOwnTimes)
{
    using namespace std::chrono;
    const LaunchRequest request = script("talks", "echo hello\nsleep 0.2\n");
    launcher.setStarter(QUILLMORROW_STARTER);
    const auto boundary = ceil<seconds>(system_clock::now()) + 1s;
    launcher.readyStarts({request}, boundary);
    ASSERT_EQ(launcher.readiedCount(), 1u);
    std::this_thread::sleep_until(boundary + 1500ms);  // a loop busy past the boundary
    const LaunchResult result = outcomes.of(request, launcher.launch(request));
    ASSERT_TRUE(result.started) << result.reason;
    awaitEnds(1);
    EXPECT_GE(ends[0].ran, 200ms);
    EXPECT_LT(ends[0].ran, 1200ms);
    EXPECT_LT(ends[0].endedAt, boundary + 1200ms);
    const std::time_t second = system_clock::to_time_t(boundary);
    std::tm local{};
    ::localtime_r(&second, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "1-%Y%m%d-%H%M%S-", &local);
    EXPECT_TRUE(fs::path(ends[0].outputFile).filename().string().starts_with(stamp))
        << ends[0].outputFile << " for a start at " << stamp;
}

// Past its bound a program that writes without end no longer wakes the loop at each write:
// its pipe is emptied at rests, a few times a second; what was left out is still counted.
TEST_F(OutputCaptureTest, AFloodPastTheBoundWakesTheLoopOnlyAtItsRests)
{
    const LaunchResult result = start(script("floods", "exec yes\n"), false);
    ASSERT_TRUE(result.started) << result.reason;
    int wakeups = 0;
    const auto watchFrom = std::chrono::steady_clock::now() + 500ms;  // its file is full by then
    const auto watchUntil = watchFrom + 1s;
    for (auto now = std::chrono::steady_clock::now(); now < watchUntil;
         now = std::chrono::steady_clock::now()) {
        pollfd watched{launcher.outputDescriptor(), POLLIN, 0};
        if (::poll(&watched, 1, 100) <= 0)
            continue;
        launcher.drainOutput();
        wakeups += now >= watchFrom ? 1 : 0;
    }
    EXPECT_LT(wakeups, 60);
    ::kill(result.processId, SIGTERM);
    awaitEnds(1);
    const std::string kept = contentOf(ends[0].outputFile);
    ASSERT_GT(kept.size(), 64u * 1024);
    EXPECT_EQ(kept.substr(0, 64 * 1024).find_first_not_of("y\n"), std::string::npos);
    const std::string last = kept.substr(64 * 1024);
    EXPECT_TRUE(last.starts_with("quillmorrow: ") && last.ends_with(" more bytes were left out\n")
                && std::stoull(last.substr(13)) > 1000000u)
        << last;
}

TEST_F(OutputCaptureTest, ARunThatPrintsNothingLeavesNoFile)
{
    ASSERT_TRUE(start(script("quiet", "exit 3\n"), false).started);
    awaitEnds(1);
    EXPECT_EQ(ends[0].status, 3);
    EXPECT_EQ(ends[0].outputFile, "");
    // The path ending in "/." resolves only if the folder itself is there, so this shows that a
    // silent run does not even create the folder.
    EXPECT_FALSE(dir.exists("QUILLMO.OUTPUT/."));
    EXPECT_EQ(launcher.outputCapture().openCount(), 0u);
}

// Its end is told when it ends; what a program it left running prints later still goes to the
// file, and the pipe is closed when that one ends too.
TEST_F(OutputCaptureTest, AProgramLeftRunningKeepsWritingToTheRunsFile)
{
    // The subshell inherits the script's output and outlives it by about 0.3 seconds, so the
    // script's end is told while the pipe still has a writer.
    ASSERT_TRUE(start(script("leaves", "echo first\n(sleep 0.3; echo later) &\n"), false).started);
    awaitEnds(1);
    const std::string file = ends[0].outputFile;
    ASSERT_FALSE(file.empty());
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Only output is watched now: the subshell is no program of the launcher's, so no second end
    // will come, and openCount falling to zero is the sign that the pipe is closed.
    while (launcher.outputCapture().openCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        pollfd watched{launcher.outputDescriptor(), POLLIN, 0};
        if (::poll(&watched, 1, 100) > 0)
            launcher.drainOutput();
    }
    EXPECT_EQ(contentOf(file), "first\nlater\n");
}

TEST_F(OutputCaptureTest, KeepsTheNewestRunsOfEachTask)
{
    // Task 11 is chosen because its number begins with 1: a clean-up for task 1 that compared
    // names without the dash would count this file too. It is also the oldest file, so it would be
    // the first to go.
    const LaunchRequest other = script("other", "echo other\n", 11);
    ASSERT_TRUE(launcher.launch(other).started);
    awaitEnds(1);
    const LaunchRequest request = script("talks", "echo hello\n", 1);
    // Each run is awaited before the next starts, so the order of ends is the order of the runs.
    for (int run = 0; run < 7; ++run) {
        ASSERT_TRUE(launcher.launch(request).started);
        awaitEnds(ends.size() + 1);
    }
    const std::vector<std::string> files = filesOfFolder();
    ASSERT_EQ(files.size(), 6u);  // five of task 1, one of task 11
    // A dash sorts before the digit 1, so the "1-" names fill places 0 to 4 and the "11-" name
    // comes last.
    EXPECT_TRUE(files.back().starts_with("11-"));
    EXPECT_EQ(fs::path(ends.back().outputFile).filename(), files[4]);
    // There are eight ends: number 0 is task 11, numbers 1 and 2 are the runs whose files were
    // dropped. Numbers 3 to 6 must match files 0 to 3, which also shows that names of one task
    // sort by age.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(fs::path(ends[ends.size() - 5 + i].outputFile).filename(), files[i]);
}

TEST_F(OutputCaptureTest, AFolderPlantedAsALinkIsNotWrittenThrough)
{
    fs::create_directory(dir.path() / "elsewhere");
    fs::create_directory_symlink(dir.path() / "elsewhere", dir.path() / "QUILLMO.OUTPUT");
    // The program must still run and report its own status; only the keeping of its output is
    // given up, with the reason left in the capture's error.
    ASSERT_TRUE(start(script("talks", "echo hello\nexit 4\n"), false).started);
    awaitEnds(1);
    EXPECT_EQ(ends[0].status, 4);
    EXPECT_EQ(ends[0].outputFile, "");
    EXPECT_TRUE(fs::is_empty(dir.path() / "elsewhere"));
    EXPECT_NE(launcher.outputCapture().error(), "");
}

}  // namespace
}  // namespace quill
