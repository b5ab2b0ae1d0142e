// Window styles on a real X server with a real window manager (Xvfb and openbox), read back
// with xprop as a user's tools would see them.

#include "platform/launch/posixlauncher.h"
#include "platform/x11/x11windowstyler.h"
#include "support/tempdir.h"
#include "support/x11desktop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace quill {
namespace {

using namespace std::chrono_literals;
using namespace test;

// How the test window is started: itself; by a shell that stays its parent and drops the
// startup id (found by its process id); by a shell that leaves it orphaned (found by its id).
enum class Route {
    Direct,
    Descendant,
    Orphan
};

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
    static void SetUpTestSuite() { desktop_ = new Desktop(X11_TEST_WINDOW); }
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
            : route == Route::Descendant                      ? "-c \"unset DESKTOP_STARTUP_ID; " + quoted + "; true\""
                                                              : "-c \"(" + quoted + " &)\"";
        const std::string program = route == Route::Direct ? X11_TEST_WINDOW : "/bin/sh";
        const LaunchResult result = launcher.launch({program, parameters, "", showValue});
        EXPECT_TRUE(result.started) << result.reason;
        TestWindow opened;
        EXPECT_TRUE(eventually([&] { return (opened = readTestWindow(dir_, tag)).window != 0; }));
        windowProcesses_.push_back(opened.processId);
        return opened.window;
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
    })) << windowState(window)
        << "active 0x" << std::hex << activeWindow();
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
