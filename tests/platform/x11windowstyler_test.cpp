// Window styles on a real X server with a real window manager (Xvfb and openbox), read back
// with xprop as a user's tools would see them.

#include "platform/posixlauncher.h"
#include "platform/x11windowstyler.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace quill {
namespace {

using namespace std::chrono_literals;

template <typename Condition>
bool eventually(Condition condition, std::chrono::milliseconds limit = 10s)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return condition();
}

std::string output(const std::string &command)
{
    std::string text;
    if (FILE *pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            text += buffer;
        ::pclose(pipe);
    }
    return text;
}

unsigned long activeWindow()
{
    const std::string text = output("xprop -root _NET_ACTIVE_WINDOW");
    const auto hash = text.find("# ");
    return hash == std::string::npos ? 0 : std::strtoul(text.c_str() + hash + 2, nullptr, 16);
}

std::string windowState(unsigned long window)
{
    return output("xprop -id " + std::to_string(window) + " _NET_WM_STATE WM_STATE");
}

bool isIconic(unsigned long window) { return windowState(window).find("Iconic") != std::string::npos; }

bool isMaximized(unsigned long window)
{
    const std::string state = windowState(window);
    return state.find("_NET_WM_STATE_MAXIMIZED_VERT") != std::string::npos
        && state.find("_NET_WM_STATE_MAXIMIZED_HORZ") != std::string::npos;
}

pid_t spawnProgram(std::vector<std::string> words, int displayPipe = -1)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (displayPipe >= 0)
        posix_spawn_file_actions_adddup2(&actions, displayPipe, 3);
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : 0;
}

void stop(pid_t pid)
{
    if (pid > 0) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
}

// One X server with a window manager for the whole suite.
class Desktop {
public:
    Desktop()
    {
        int ends[2];
        if (::pipe(ends) != 0)
            return;
        server_ = spawnProgram({"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0",
                                "1024x768x24"},
                               ends[1]);
        ::close(ends[1]);
        std::string number;
        for (char c; ::read(ends[0], &c, 1) == 1 && c != '\n';)
            number += c;
        ::close(ends[0]);
        if (server_ == 0 || number.empty())
            return;
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
        manager_ = spawnProgram({"openbox", "--sm-disable"});
        ready_ = manager_ != 0 && eventually([this] { return managesAWindow(); });
    }
    ~Desktop()
    {
        stop(manager_);
        stop(server_);
        ::unsetenv("DISPLAY");
    }
    bool ready() const { return ready_; }

private:
    // The manager announces itself before it is ready to take windows; a window it maps and
    // activates shows that it is. That window is gone again once the manager lists none.
    static bool managesAWindow()
    {
        const test::TempDir dir;
        const pid_t probe = spawnProgram({X11_TEST_WINDOW, dir.file("probe")});
        const bool managed = eventually([&] {
            return dir.exists("probe") && activeWindow() == std::strtoul(dir.read("probe").c_str(), nullptr, 16);
        }, 1s);
        ::kill(probe, SIGKILL);
        ::waitpid(probe, nullptr, 0);
        return managed && eventually([] {
            return output("xprop -root _NET_CLIENT_LIST").find("0x") == std::string::npos;
        });
    }

    pid_t server_ = 0;
    pid_t manager_ = 0;
    bool ready_ = false;
};

// How the test window is started: itself; by a shell that stays its parent and drops the
// startup id (found by its process id); by a shell that leaves it orphaned (found by its id).
enum class Route { Direct, Descendant, Orphan };

struct StyleCase {
    const char *name;
    int showValue;
    Route route;
    bool iconic;
    bool maximized;
    bool active;
};

void PrintTo(const StyleCase &c, std::ostream *os) { *os << c.name; }

class WindowStyles : public testing::TestWithParam<StyleCase> {
protected:
    static void SetUpTestSuite() { desktop_ = new Desktop; }
    static void TearDownTestSuite()
    {
        delete desktop_;
        desktop_ = nullptr;
    }

    void SetUp() override
    {
        if (!desktop_->ready())
            GTEST_SKIP() << "no Xvfb with openbox here";
        launcher_.setWindowStyler(&styler_);
    }
    void TearDown() override
    {
        for (pid_t pid : windowProcesses_)  // an orphaned one among them
            ::kill(pid, SIGKILL);
        launcher_.reapFinished();
    }

    // Starts a test window and returns its X window id once it is mapped.
    unsigned long openWindow(PosixLauncher &launcher, int showValue, Route route, const std::string &tag)
    {
        const std::string file = dir_.file(tag);
        const std::string quoted = "'" + std::string(X11_TEST_WINDOW) + "' '" + file + "'";
        const std::string parameters = route == Route::Direct ? "'" + file + "'"
            : route == Route::Descendant ? "-c \"unset DESKTOP_STARTUP_ID; " + quoted + "; true\""
                                         : "-c \"(" + quoted + " &)\"";
        const std::string program = route == Route::Direct ? X11_TEST_WINDOW : "/bin/sh";
        const LaunchResult result = launcher.launch({program, parameters, "", showValue});
        EXPECT_TRUE(result.started) << result.reason;
        unsigned long window = 0;
        int processId = 0;
        EXPECT_TRUE(eventually([&] {
            std::istringstream(dir_.read(tag)) >> std::hex >> window >> std::dec >> processId;
            return window != 0;
        }));
        windowProcesses_.push_back(processId);
        return window;
    }

    static Desktop *desktop_;
    test::TempDir dir_;
    X11WindowStyler styler_;
    PosixLauncher launcher_;
    std::vector<pid_t> windowProcesses_;
};

Desktop *WindowStyles::desktop_ = nullptr;

TEST_P(WindowStyles, ReachTheProgramsFirstWindow)
{
    const StyleCase &c = GetParam();
    PosixLauncher plain;
    const unsigned long earlier = openWindow(plain, 1, Route::Direct, "earlier");
    ASSERT_TRUE(eventually([&] { return activeWindow() == earlier; }));

    const unsigned long window = openWindow(launcher_, c.showValue, c.route, "styled");
    ASSERT_NE(window, 0u);
    const unsigned long expectedActive = c.active ? window : earlier;
    EXPECT_TRUE(eventually([&] {
        return isIconic(window) == c.iconic && isMaximized(window) == c.maximized
            && activeWindow() == expectedActive;
    })) << windowState(window) << "active 0x" << std::hex << activeWindow();
    // The manager may hand the focus over a little later; it must stay where it belongs.
    EXPECT_FALSE(eventually([&] { return activeWindow() != expectedActive; }, 500ms));
}

INSTANTIATE_TEST_SUITE_P(
    Values, WindowStyles,
    testing::Values(
        StyleCase{"NormalWithFocus", 1, Route::Direct, false, false, true},
        StyleCase{"MinimizedWithFocus", 2, Route::Direct, true, false, false},
        StyleCase{"MaximizedWithFocus", 3, Route::Direct, false, true, true},
        StyleCase{"NormalWithoutFocus", 4, Route::Direct, false, false, false},
        StyleCase{"MinimizedWithoutFocus", 6, Route::Direct, true, false, false},
        StyleCase{"MaximizedThroughADescendant", 3, Route::Descendant, false, true, true},
        StyleCase{"MinimizedFoundByStartupId", 2, Route::Orphan, true, false, false}),
    [](const auto &row) { return std::string(row.param.name); });

// Without a display the program starts as it opens itself, and the styler neither waits nor
// keeps the scheduler from ending.
TEST(WindowStylesWithoutDisplay, TheProgramStartsNormally)
{
    const char *saved = std::getenv("DISPLAY");
    const std::string display = saved ? saved : "";
    ::unsetenv("DISPLAY");
    {
        X11WindowStyler styler;
        PosixLauncher launcher;
        launcher.setWindowStyler(&styler);
        const LaunchResult result = launcher.launch({"/bin/true", "", "/bin/true", 6});
        EXPECT_TRUE(result.started) << result.reason;
    }
    if (saved)
        ::setenv("DISPLAY", display.c_str(), 1);
}

}  // namespace
}  // namespace quill
