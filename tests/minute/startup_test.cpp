/*
 * Runs startUp on real files in two temporary folders and checks what it loads, returns, logs and
 * prints. One folder is passed as the program's own and holds QUILLMO.INI; the other is the
 * current directory, where QUILLMO.LOG appears, so a mix-up of the two shows as a wrong value or a
 * misplaced log. The tests that need files write them before the call, since startUp reads and
 * logs within it, and then look at the state, the list and the log. The last test formats single
 * problems without any files.
 */
#include "minute/startup.h"
#include "platform/files/errorlog.h"
#include "support/currentdirectory.h"
#include "support/settingsfile.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>

using quill::test::TempDir;

namespace quill {
namespace {

class StartUpTest : public testing::Test {
protected:
    StartUpTest() { test::useSettingsOf(state, appDir); }

    TempDir appDir;
    TempDir workDir;
    // Declared after workDir because it needs that path; members are destroyed in reverse order,
    // so the guard also ends before the folder does.
    test::CurrentDirectoryGuard cwd{workDir.path()};
    AppState state;
    PlainTaskList list;
};

struct AmericanCase {
    const char *name;
    const char *appDirFile;   // QUILLMO.INI beside the program; nullptr: none
    const char *workDirFile;  // a file of the same name in the current directory
    int expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AmericanCase; failures then print the row's name.
void PrintTo(const AmericanCase &c, std::ostream *out) { *out << c.name; }

class AmericanDatesTest : public StartUpTest, public testing::WithParamInterface<AmericanCase> {};

TEST_P(AmericanDatesTest, ReadsOnlyTheProgramsOwnFile)
{
    const AmericanCase &c = GetParam();
    if (c.appDirFile)
        appDir.write("QUILLMO.INI", c.appDirFile);
    if (c.workDirFile)
        workDir.write("QUILLMO.INI", c.workDirFile);
    startUp(state, list, appDir.path().string());
    EXPECT_EQ(state.AmericanDates, c.expected);
    // Holds for every row: a missing file or key is no problem to log, it just leaves the value at
    // 0.
    EXPECT_FALSE(workDir.exists("QUILLMO.LOG"));
}

// Section and key match in any case, and the number is kept as read: 2 stays 2 rather than
// becoming 1. Only the last row would give 1 if the current directory's file were read.
INSTANTIATE_TEST_SUITE_P(
    StartUp, AmericanDatesTest,
    testing::Values(
        AmericanCase{"NoFile", nullptr, nullptr, 0},
        AmericanCase{"NoKey", "[General]\nNoTasks=0\n", nullptr, 0},
        AmericanCase{"MonthFirst", "[General]\nAmerican=1\n", nullptr, 1},
        AmericanCase{"OtherValueKept", "[general]\namerican=2\n", nullptr, 2},
        AmericanCase{"FileInCurrentDirectoryIgnored", nullptr, "[General]\nAmerican=1\n", 0}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(StartUpTest, AppDirEndsInOneSlash)
{
    startUp(state, list, appDir.path().string());
    EXPECT_EQ(state.AppDir, appDir.dir());
    // The second call passes the form that the first must produce, so a slash added without
    // looking would show up doubled here.
    startUp(state, list, appDir.dir());
    EXPECT_EQ(state.AppDir, appDir.dir());
}

// The middle task names a section that does not exist, so its time reads as empty.
constexpr const char *kDamagedMiddleTask = R"([General]
NoTasks=3
Task1=Alpha
Task2=Missing
Task3=Gamma

[Alpha]
Type=3
DayNo=5
Time=08:00

[Gamma]
Type=3
DayNo=7
Time=09:30
)";

// Each problem once, with its task and key, in the log in the current directory and on
// standard error.
TEST_F(StartUpTest, DamagedTaskIsLoggedInTheCurrentDirectoryAndSaidOnStandardError)
{
    appDir.write("QUILLMO.INI", kDamagedMiddleTask);
    // An earlier line in the log shows that startUp appends and does not overwrite.
    workDir.write("QUILLMO.LOG", "Error Code: 13\r\nan earlier line\r\n");
    testing::internal::CaptureStderr();
    const auto problems = startUp(state, list, appDir.dir());
    const std::string errors = testing::internal::GetCapturedStderr();
    const std::string damage =
        "Task 2 (Missing): [General] Task2 names \"Missing\", but the file has no section [Missing]";
    EXPECT_EQ(problems.size(), 1u);
    EXPECT_EQ(workDir.read("QUILLMO.LOG"),
              "Error Code: 13\r\nan earlier line\r\nError Code: 13: " + damage + "\r\n");
    EXPECT_EQ(errors, "quillmorrow: " + damage + "\n");
    EXPECT_FALSE(appDir.exists("QUILLMO.LOG"));
    // The damaged task keeps its place, so Gamma is still at index 2; the assertion stops the test
    // before that index could run past the end.
    ASSERT_EQ(list.taskCount(), 3);
    EXPECT_EQ(list.lines[2], "Gamma 09:30 Day Number: 07");
    EXPECT_FALSE(list.selectionCommandsEnabled);
}

TEST_F(StartUpTest, CleanLoadWritesNoLog)
{
    appDir.write("QUILLMO.INI", "[General]\nNoTasks=1\nTask1=Alpha\n[Alpha]\nType=3\nDayNo=5\nTime=08:00\n");
    startUp(state, list, appDir.dir());
    EXPECT_EQ(list.taskCount(), 1);
    EXPECT_FALSE(workDir.exists("QUILLMO.LOG"));
}

TEST_F(StartUpTest, UnreadableFileIsLoggedInWordsAndLeavesAnEmptyList)
{
    // A directory of that name exists but cannot be read as a file, whatever rights the user
    // running the test has.
    std::filesystem::create_directory(appDir.path() / "QUILLMO.INI");
    startUp(state, list, appDir.dir());
    const std::string log = workDir.read("QUILLMO.LOG");
    EXPECT_EQ(log.rfind("Error: ", 0), 0u) << log;
    EXPECT_NE(log.find("QUILLMO.INI"), std::string::npos) << log;
    // The first line end found is also the last two characters, so there is no second line.
    EXPECT_EQ(log.find("\r\n"), log.size() - 2) << "exactly one line: " << log;
    EXPECT_EQ(list.taskCount(), 0);
}

// A hand-edited file that names task 500 only: 499 damaged lines, of which the log keeps the
// first and counts the rest.
TEST_F(StartUpTest, AFloodOfDamagedTasksLogsABoundedNumberOfLines)
{
    // The huge count is cut to the highest task the file names, 500, which puts Alpha at index
    // 499.
    appDir.write("QUILLMO.INI", "[General]\nNoTasks=2000000000\nTask500=Alpha\n"
                                "[Alpha]\nType=3\nDayNo=5\nTime=08:00\n");
    testing::internal::CaptureStderr();
    const auto problems = startUp(state, list, appDir.dir());
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_EQ(list.taskCount(), 500);
    EXPECT_EQ(list.lines[499], "Alpha 08:00 Day Number: 05");
    ASSERT_EQ(problems.size(), 501u);  // the count, 499 missing names, what a save will write
    const std::string log = workDir.read("QUILLMO.LOG");
    const auto lines = std::count(log.begin(), log.end(), '\n');
    // The extra line is the closing summary. With a limit of 100, for example, there would be 101
    // lines and the summary would count 401.
    EXPECT_EQ(lines, static_cast<long>(ErrorLog::kDefaultMaxLines) + 1);
    const std::string leftOut = std::to_string(501 - ErrorLog::kDefaultMaxLines);
    EXPECT_TRUE(log.ends_with("Error: " + leftOut + " more errors were not logged\r\n"))
        << log.substr(log.size() - 100);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), static_cast<long>(ErrorLog::kDefaultMaxLines) + 1);
    EXPECT_TRUE(errors.ends_with("quillmorrow: " + leftOut + " more problems are not said\n"));
}

TEST(StartUpLogLine, CodeOrWords)
{
    // The second number picks the form: 13 is printed as a code, 0 gives plain words.
    EXPECT_EQ(startUpLogLine({2, 13, "Task 2 (Missing): its section has no Time"}),
              "Error Code: 13: Task 2 (Missing): its section has no Time");
    EXPECT_EQ(startUpLogLine({0, 0, "Could not read /x/QUILLMO.INI"}),
              "Error: Could not read /x/QUILLMO.INI");
}

}  // namespace
}  // namespace quill
