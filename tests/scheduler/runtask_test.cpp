/*
 * Calls RunTask on settings in a temporary folder, with a launcher that records the requests. The
 * fixture writes the settings, runs task 1 and hands back the first recorded request, which the
 * table compares field by field with what the section should give. Other tests run the task again,
 * edit the file in between or make the launcher fail, and check the launches, standard error and
 * QUILLMO.LOG.
 */
#include "scheduler/runtask.h"
#include "support/currentdirectory.h"
#include "support/recordinglauncher.h"
#include "support/settingsfile.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

struct RunCase {
    const char *name;
    std::string section;  // the keys of task 1's section, [Job]
    std::string program;
    std::string parameters;
    std::string commandLine;
    int showValue;
};

void PrintTo(const RunCase &c, std::ostream *os) { *os << c.name; }

class RunTaskRequest : public testing::TestWithParam<RunCase> {
protected:
    LaunchRequest requestFor(const std::string &settings)
    {
        test::writeSettings(state, dir, settings);
        RunTask(state, 1, launcher);
        // Gives the first launch recorded, even after later ones; at(0) throws, and so fails the
        // test, if nothing reached the launcher.
        return launcher.launches.at(0).request;
    }

    test::TempDir dir;
    AppState state;
    // Must stay above launcher, which takes it when constructed: members are built in the order
    // they are declared.
    FixedClock clock;
    test::RecordingLauncher launcher{clock};
};

TEST_P(RunTaskRequest, IsBuiltFromTheTaskSection)
{
    const RunCase &c = GetParam();
    const LaunchRequest r = requestFor("[General]\nNoTasks=1\nTask1=Job\n[Job]\n" + c.section);
    EXPECT_EQ(r.program, c.program);
    EXPECT_EQ(r.parameters, c.parameters);
    EXPECT_EQ(r.commandLine, c.commandLine);
    EXPECT_EQ(r.showValue, c.showValue);
}

const std::string kLong(300, 'p');
// 300 and 249 times "é", two bytes each: the cut counts characters.
const std::string kLongE = [] { std::string t; for (int i = 0; i < 300; ++i) t += "\xC3\xA9"; return t; }();
// Two bytes for each of 249 characters, 498 in all; a cut at 249 bytes would end in the middle of
// an "é".
const std::string kCutE = kLongE.substr(0, 2 * 249);

// The command line is path, blank, parameters: the blank goes when there are no parameters but
// stays when there is no path (" -q"). Two texts cut to 249 characters join to 499, so the joined
// line is not cut again. WinStyle 1 to 4 pass through, 5 becomes 6, 0 and 7 give 0, and a missing
// key counts as 1.
INSTANTIATE_TEST_SUITE_P(
    Sections, RunTaskRequest,
    testing::Values(
        RunCase{"PathAlone", "Path=/opt/tools/backup\nCmdLine=\nWinStyle=1\n", "/opt/tools/backup",
                "", "/opt/tools/backup", 1},
        RunCase{"PathAndParameters", "Path=/opt/tools/backup\nCmdLine=/A /B\nWinStyle=1\n",
                "/opt/tools/backup", "/A /B", "/opt/tools/backup /A /B", 1},
        RunCase{"PathWithBlanksUnchanged", "Path=/opt/my tools/run\nCmdLine=x\n",
                "/opt/my tools/run", "x", "/opt/my tools/run x", 1},
        RunCase{"ParametersWithoutPath", "CmdLine=-q\n", "", "-q", " -q", 1},
        RunCase{"WinStyle2", "Path=p\nWinStyle=2\n", "p", "", "p", 2},
        RunCase{"WinStyle3", "Path=p\nWinStyle=3\n", "p", "", "p", 3},
        RunCase{"WinStyle4", "Path=p\nWinStyle=4\n", "p", "", "p", 4},
        RunCase{"WinStyle5IsShowValue6", "Path=p\nWinStyle=5\n", "p", "", "p", 6},
        RunCase{"WinStyleMissingIs1", "Path=p\n", "p", "", "p", 1},
        RunCase{"WinStyle0Is0", "Path=p\nWinStyle=0\n", "p", "", "p", 0},
        RunCase{"WinStyle7Is0", "Path=p\nWinStyle=7\n", "p", "", "p", 0},
        RunCase{"TextsCutTo249", "Path=" + kLong + "\nCmdLine=" + kLong + "\n", kLong.substr(0, 249),
                kLong.substr(0, 249), kLong.substr(0, 249) + " " + kLong.substr(0, 249), 1},
        RunCase{"TextsCutTo249Characters", "Path=" + kLongE + "\nCmdLine=" + kLongE + "\n", kCutE,
                kCutE, kCutE + " " + kCutE, 1}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(RunTaskRequest, AGoneTaskEntryReachesTheLauncherEmpty)
{
    // [Job] still has a path, but no Task1 entry names it, so it must not be used; a request is
    // sent all the same.
    const LaunchRequest r = requestFor("[General]\nNoTasks=0\n[Job]\nPath=/bin/true\n");
    EXPECT_EQ(r.commandLine, "");
    EXPECT_EQ(r.showValue, 1);
}

TEST_F(RunTaskRequest, AnEditedPathTakesEffectWithoutAReload)
{
    requestFor("[General]\nNoTasks=1\nTask1=Job\n[Job]\nPath=/old\n");
    // Writes the file without touching state, so the new path can only come from RunTask reading
    // the settings again.
    dir.write("QUILLMO.INI", "[General]\nNoTasks=1\nTask1=Job\n[Job]\nPath=/new\n");
    RunTask(state, 1, launcher);
    EXPECT_EQ(launcher.programs(), (std::vector<std::string>{"/old", "/new"}));
}

TEST_F(RunTaskRequest, TwoCallsStartTheProgramTwice)
{
    requestFor("[General]\nNoTasks=1\nTask1=Job\n[Job]\nPath=/bin/true\n");
    RunTask(state, 1, launcher);
    EXPECT_EQ(launcher.launches.size(), 2u);
}

TEST_F(RunTaskRequest, AProgramThatCannotStartIsReportedAndLogged)
{
    launcher.failing = {"/missing"};
    const test::CurrentDirectoryGuard cwd(dir.path());
    testing::internal::CaptureStderr();
    // The comma runs both calls in order, and result is that of the second. Both fail and report,
    // which is why the line is expected twice.
    const LaunchResult result =
        (requestFor("[General]\nNoTasks=1\nTask1=Night job\n[Night job]\nPath=/missing\n"),
         RunTask(state, 1, launcher));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(result.started);
    const std::string line = "Could not start task 1 (Night job): it was told to fail";
    EXPECT_EQ(errors, line + "\n" + line + "\n");
    EXPECT_EQ(dir.read("QUILLMO.LOG"), line + "\r\n" + line + "\r\n");
}

// Whether the log takes the line or standard error does instead, the name is said whole, its
// NUL as an escape.
TEST_F(RunTaskRequest, ANameWithANulIsSaidWhole)
{
    using namespace std::string_literals;
    launcher.failing = {"/missing"};
    const std::string line = "Could not start task 1 (Night\\x00job): it was told to fail";
    for (const bool logWritable : {true, false}) {
        // The log goes to the current folder, so a fresh one for each pass keeps the first pass's
        // log away from the second; the settings stay in dir.
        test::TempDir here;
        if (!logWritable)
            std::filesystem::create_directory(here.path() / "QUILLMO.LOG");
        const test::CurrentDirectoryGuard cwd(here.path());
        testing::internal::CaptureStderr();
        // The s suffix keeps the text past its NULs; a plain literal would end at the first one.
        requestFor("[General]\nNoTasks=1\nTask1=Night\0job\n[Night\0job]\nPath=/missing\n"s);
        const std::string errors = testing::internal::GetCapturedStderr();
        // A search, not an equality: with the log unwritable, a notice about it comes as well.
        EXPECT_NE(errors.find(line + "\n"), std::string::npos) << logWritable << ": " << errors;
        if (logWritable) {
            EXPECT_EQ(here.read("QUILLMO.LOG"), line + "\r\n");
        }
    }
}

// When the log cannot be written, the line still reaches standard error, once.
TEST_F(RunTaskRequest, AnUnwritableLogStillReportsOnStandardError)
{
    launcher.failing = {"/missing"};
    test::writeSettings(state, dir, "[General]\nNoTasks=1\nTask1=Job\n[Job]\nPath=/missing\n");
    std::filesystem::create_directory(dir.path() / "QUILLMO.LOG");  // a folder cannot be appended to
    const test::CurrentDirectoryGuard cwd(dir.path());
    testing::internal::CaptureStderr();
    RunTask(state, 1, launcher);
    // The notice about the log comes first, then the failure itself; the equality also shows that
    // neither is repeated.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Not writing QUILLMO.LOG: it is not a regular file\n"
              "Could not start task 1 (Job): it was told to fail\n");
}

}  // namespace
}  // namespace quill
