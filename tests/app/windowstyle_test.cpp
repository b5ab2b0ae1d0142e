// The real program, windowed and windowless, on a display with a window manager: a task's
// window style reaches the window of the program it starts, at its minute or by --run. The
// program's wall clock is set a few seconds before the task's minute with libfaketime.

#include "support/fakedstart.h"
#include "support/tempdir.h"
#include "support/x11desktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace quill {
namespace {

using namespace test;
namespace fs = std::filesystem;

// Time enough to bring up the program and an earlier window before the minute begins.
constexpr const char *kFakeStart = "2026-12-21 10:04:54";

struct RunCase {
    const char *name;
    std::vector<std::string> arguments;
    bool startsAtOnce = false;  // started once the earlier window is active, not at the minute
};

void PrintTo(const RunCase &c, std::ostream *os) { *os << c.name; }

class WindowStyleOfATask : public testing::TestWithParam<RunCase> {
protected:
    void SetUp() override
    {
        if (!desktop_.ready())
            GTEST_SKIP() << "no Xvfb with openbox here";
        const fs::path starter = fs::path(QUILLMORROW_BINARY).parent_path() / "quillmorrow-starter";
        for (const fs::path &file : {fs::path(QUILLMORROW_BINARY), fs::path(QUILLMORROW_WINDOW_MODULE), starter})
            fs::copy_file(file, install_.path() / file.filename());
        // Minimized, without focus, every day at 10:05.
        install_.write("QUILLMO.INI", "[General]\nNoTasks=1\nTask1=Quiet\n\n[Quiet]\nType=2\nEvery=1\n"
                                      "In=1\nTime=10:05\nPath=" X11_TEST_WINDOW "\nCmdLine="
                           + install_.file("quiet") + "\nWinStyle=5\n");
    }
    void TearDown() override
    {
        for (const char *name : {"earlier", "quiet"})
            if (const int pid = readTestWindow(install_, name).processId; pid > 0)
                ::kill(pid, SIGKILL);
        stop(program_);
    }

    pid_t startProgram(const std::vector<std::string> &arguments)
    {
        std::vector<std::string> words{install_.file("quillmorrow")};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<std::string> environment{
            "PATH=/usr/bin:/bin", std::string("HOME=") + std::getenv("HOME"),
            std::string("DISPLAY=") + std::getenv("DISPLAY"),
            std::string("LD_PRELOAD=") + LIBFAKETIME,
            fakeTimeAt(kFakeStart), "FAKETIME_DONT_FAKE_MONOTONIC=1",
            "ASAN_OPTIONS=verify_asan_link_order=0",  // libfaketime is preloaded
            "XDG_RUNTIME_DIR=" + install_.file("")};
        return spawnProgram(words, -1, environment);
    }

    Desktop desktop_{X11_TEST_WINDOW};
    TempDir install_;
    pid_t program_ = 0;
};

TEST_P(WindowStyleOfATask, ReachesTheStartedProgramsWindow)
{
    const bool windowed = GetParam().arguments.empty();
    if (!GetParam().startsAtOnce) {
        program_ = startProgram(GetParam().arguments);
        ASSERT_GT(program_, 0);
    }
    if (windowed) {  // its own window comes first, so that the earlier one is the active one
        ASSERT_TRUE(eventually([&] { return hasWindowOf(program_); }));
    }
    const pid_t earlier = spawnProgram({X11_TEST_WINDOW, install_.file("earlier")});
    ASSERT_TRUE(eventually([&] {
        const unsigned long window = readTestWindow(install_, "earlier").window;
        return window != 0 && activeWindow() == window;
    }));
    const unsigned long earlierWindow = readTestWindow(install_, "earlier").window;
    if (GetParam().startsAtOnce) {
        program_ = startProgram(GetParam().arguments);
        ASSERT_GT(program_, 0);
    }

    unsigned long quiet = 0;
    ASSERT_TRUE(eventually([&] { return (quiet = readTestWindow(install_, "quiet").window) != 0; }, 15s))
        << "the task did not start";
    EXPECT_TRUE(eventually([&] { return isIconic(quiet) && activeWindow() == earlierWindow; }))
        << windowState(quiet);
    EXPECT_FALSE(eventually([&] { return activeWindow() != earlierWindow; }, 500ms));
    ::kill(earlier, SIGKILL);
    ::waitpid(earlier, nullptr, 0);
}

INSTANTIATE_TEST_SUITE_P(Runs, WindowStyleOfATask,
                         testing::Values(RunCase{"Windowless", {"invisible"}}, RunCase{"Windowed", {}},
                                         RunCase{"ByHand", {"--run", "Quiet"}, true}),
                         [](const auto &row) { return std::string(row.param.name); });

}  // namespace
}  // namespace quill
