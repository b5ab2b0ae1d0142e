/*
 * Runs two tables of cases, one for the choice of display platforms and one for the wording of the
 * toolkit's failures. Each row holds its input and the exact string expected of it, so a change of
 * wording or of order in the tested functions shows up as a failed row. The first table puts one
 * environment through both platformsToTry and unreachableDisplay, because the two have to agree on
 * when there is nothing to try. The second passes a list of toolkit messages, in the order they
 * were printed, to platformFailures.
 */
#include "app/displayfailure.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace quill {
namespace {

struct ChoiceCase {
    const char *name;
    DisplayEnvironment environment;
    // Separated by semicolons, first to try first. Empty has two meanings, nothing reachable or
    // the user chose already, and environment.qpaPlatform tells them apart.
    std::string platforms;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ChoiceCase.
void PrintTo(const ChoiceCase &c, std::ostream *out) { *out << c.name; }

class PlatformChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(PlatformChoice, TriesWaylandNativelyFirstAndLeavesTheUsersChoiceAlone)
{
    // With {"wayland-0", "relative", "", ""} no platform is left and none was named, so
    // unreachableDisplay must give a text. With "xcb" as the fourth value the list is empty too,
    // but the text must be empty.
    const ChoiceCase &c = GetParam();
    EXPECT_EQ(platformsToTry(c.environment), c.platforms);
    // Only where nothing is left to try is the window refused before the toolkit tries.
    EXPECT_EQ(unreachableDisplay(c.environment).empty(),
              !c.platforms.empty() || !c.environment.qpaPlatform.empty());
}

const char kRuntime[] = "/run/user/1000";

// A socket name such as wayland-0 counts only with a full runtime path, so "relative" is as good
// as none. A socket given by its own full path needs no runtime folder.
INSTANTIATE_TEST_SUITE_P(
    Environments, PlatformChoice,
    testing::Values(
        ChoiceCase{"Wayland without X11", {"wayland-0", kRuntime, "", ""}, "wayland"},
        ChoiceCase{"Wayland with XWayland", {"wayland-0", kRuntime, ":0", ""}, "wayland;xcb"},
        ChoiceCase{"a compositor named by its path", {"/tmp/wl/socket", "", "", ""}, "wayland"},
        ChoiceCase{"no runtime folder to find the socket in", {"wayland-0", "", ":0", ""}, "xcb"},
        ChoiceCase{"no runtime folder and no X11", {"wayland-0", "relative", "", ""}, ""},
        ChoiceCase{"X11 only, whatever the session type", {"", kRuntime, ":0", ""}, "xcb"},
        ChoiceCase{"the user's QT_QPA_PLATFORM", {"wayland-0", kRuntime, ":0", "xcb"}, ""}));

struct FailureCase {
    const char *name;
    std::vector<ToolkitMessage> said;
    // One sentence part for each failed platform, joined with ", and " in the order of the
    // messages.
    std::string told;
};

void PrintTo(const FailureCase &c, std::ostream *out) { *out << c.name; }

class PlatformFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(PlatformFailures, SayWhyEachPlatformTriedFailed)
{
    EXPECT_EQ(platformFailures(GetParam().said), GetParam().told);
}

// Follows a line that gives the real cause, so the expected texts of the rows that use it hold
// nothing of it.
const ToolkitMessage kLoadFailed{"qt.qpa.plugin",
                                 "Could not load the Qt platform plugin \"wayland\" in \"\" even "
                                 "though it was found."};

// The reason in brackets is carried over when the toolkit gives one and left out when it does not,
// as the last row shows. A plugin that is not one of the known ones, here vnc2, keeps the
// toolkit's own words.
INSTANTIATE_TEST_SUITE_P(
    ToolkitLines, PlatformFailures,
    testing::Values(
        FailureCase{"no compositor at WAYLAND_DISPLAY",
                    {{"default", "Failed to create wl_display (No such file or directory)"},
                     kLoadFailed},
                    "the Wayland compositor does not answer (No such file or directory)"},
        FailureCase{"no Wayland plugin",
                    {{"qt.qpa.plugin",
                      "Could not find the Qt platform plugin \"wayland\" in \"\""}},
                    "Qt's Wayland platform plugin is not installed (Debian package qt6-wayland)"},
        FailureCase{"no compositor, then no X server",
                    {{"default", "Failed to create wl_display (Connection refused)"},
                     kLoadFailed,
                     {"qt.qpa.xcb", "could not connect to display :3"},
                     {"qt.qpa.plugin", "Could not load the Qt platform plugin \"xcb\" in \"\" "
                                       "even though it was found."}},
                    "the Wayland compositor does not answer (Connection refused), and could not "
                    "connect to display :3"},
        FailureCase{"a platform of the user's that is not there",
                    {{"qt.qpa.plugin", "Could not find the Qt platform plugin \"vnc2\" in \"\""}},
                    "Could not find the Qt platform plugin \"vnc2\" in \"\""},
        FailureCase{"nothing of the platforms",
                    {{"qt.qpa.xcb", "XKeyboard extension not present on the X server"},
                     {"default", "Failed to create wl_display"}},
                    "the Wayland compositor does not answer"}));

}  // namespace
}  // namespace quill
