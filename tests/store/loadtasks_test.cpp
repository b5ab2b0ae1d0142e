#include "store/loadtasks.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

using quill::test::TempDir;

namespace quill {
namespace {

// The example file: two tasks saved by the editor, then a third of type 3 added.
constexpr const char *kExampleFile = R"([Backup]
Type=1
DateDay=5
DateMonth=3
DateYear=1998
Time=09:30
Path=/opt/tools/backup
CmdLine=
WinStyle=1

[General]
NoTasks=3
Task1=Backup
Task2=Report
Task3=Payroll

[Report]
Type=2
Every=12
In=1
Time=17:00
Path=/opt/tools/report
CmdLine=/q
WinStyle=2

[Payroll]
Type=3
DayNo=5
Time=08:00
Path=/opt/tools/payroll
CmdLine=
WinStyle=1
)";

class LoadTasksTest : public testing::Test {
protected:
    std::vector<LoadProblem> load(const std::string &file, int americanDates = 0)
    {
        if (!file.empty())
            dir.write("QUILLMO.INI", file);
        state.AppDir = dir.dir();
        state.AmericanDates = americanDates;
        return LoadTasks(state, list);
    }

    TempDir dir;
    AppState state;
    PlainTaskList list;
};

TEST_F(LoadTasksTest, ExampleFileGivesItsThreeLines)
{
    EXPECT_TRUE(load(kExampleFile).empty());
    EXPECT_EQ(list.lines, (std::vector<std::string>{
                              "Backup 09:30 05-03-1998",
                              "Report 17:00 The 1st Monday in Every Month",
                              "Payroll 08:00 Day Number: 05",
                          }));
    EXPECT_FALSE(list.selectionCommandsEnabled);
    EXPECT_EQ(state.table.TaskType[1], 1);
    EXPECT_EQ(state.table.TaskType[2], 2);
    EXPECT_EQ(state.table.TaskType[3], 3);
    EXPECT_EQ(state.table.TaskHour[2], 17);
    EXPECT_EQ(state.table.TaskDesc[3], "Day Number: 05");
}

TEST_F(LoadTasksTest, MonthFirstDates)
{
    load(kExampleFile, 1);
    EXPECT_EQ(list.lines[0], "Backup 09:30 03-05-1998");
    EXPECT_EQ(state.table.TaskDesc[1], "03-05-1998");
}

struct DescriptionCase {
    const char *name;
    const char *keys;  // the task's section, besides Time
    const char *description;
};
void PrintTo(const DescriptionCase &c, std::ostream *os) { *os << c.name; }

class Description : public LoadTasksTest, public testing::WithParamInterface<DescriptionCase> {};

TEST_P(Description, IsBuiltFromTheKeys)
{
    load(std::string("[General]\nNoTasks=1\nTask1=T\n[T]\nTime=07:05\n") + GetParam().keys);
    ASSERT_EQ(list.lines.size(), 1u);
    EXPECT_EQ(list.lines[0], std::string("T 07:05 ") + GetParam().description);
    EXPECT_EQ(state.table.TaskDesc[1], GetParam().description);
}

const DescriptionCase kDescriptionCases[] = {
    {"OnceTwoDigitFields", "Type=1\nDateDay=25\nDateMonth=12\nDateYear=1998\n", "25-12-1998"},
    {"OnceMissingDate", "Type=1\n", "00-00-00"},
    {"RecurringDefaults", "Type=2\n", "Every Day in Every Month"},
    {"RecurringWeekendDecember", "Type=2\nEvery=10\nIn=13\n", "Every Weekend Day in December"},
    {"RecurringLastCodes", "Type=2\nEvery=38\nIn=2\n", "The 4th Saturday in January"},
    {"RecurringEveryOutOfRange", "Type=2\nEvery=39\nIn=1\n", ""},
    {"RecurringInOutOfRange", "Type=2\nEvery=1\nIn=0\n", ""},
    {"DayNumberTwoDigits", "Type=3\nDayNo=15\n", "Day Number: 15"},
    {"DayNumberMissing", "Type=3\n", "Day Number: 00"},
    {"UnknownType", "Type=7\nDayNo=15\n", ""},
    {"NoType", "DayNo=15\n", ""},
};
INSTANTIATE_TEST_SUITE_P(Cases, Description, testing::ValuesIn(kDescriptionCases),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_F(LoadTasksTest, TimeGivesHourAndMinuteAndShowsAsStored)
{
    load("[General]\nNoTasks=1\nTask1=T\n[T]\nType=3\nDayNo=1\nTime=07:05\n");
    EXPECT_EQ(state.table.TaskHour[1], 7);
    EXPECT_EQ(state.table.TaskMinute[1], 5);
    EXPECT_EQ(list.lines[0], "T 07:05 Day Number: 01");
}

// A damaged task keeps its line, is never due, and does not stop the tasks after it.
TEST_F(LoadTasksTest, DamagedTaskInTheMiddle)
{
    const auto problems = load("[General]\nNoTasks=3\nTask1=A\nTask2=Gone\nTask3=C\n"
                               "[A]\nType=3\nDayNo=2\nTime=01:02\n"
                               "[C]\nType=3\nDayNo=4\nTime=03:04\n");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].task, 2);
    EXPECT_EQ(problems[0].code, 13);
    EXPECT_EQ(list.lines, (std::vector<std::string>{"A 01:02 Day Number: 02", "Gone  ",
                                                    "C 03:04 Day Number: 04"}));
    EXPECT_EQ(state.table.TaskType[2], 0);
    EXPECT_EQ(state.table.TaskType[3], 3);
}

TEST_F(LoadTasksTest, TimeThatIsNotANumberIsDamage)
{
    const char *badTimes[] = {"", "ab:cd", "-1:05", "09:3x"};
    for (const char *time : badTimes) {
        const auto problems =
            load(std::string("[General]\nNoTasks=1\nTask1=T\n[T]\nType=3\nDayNo=1\nTime=") + time
                 + "\n");
        ASSERT_EQ(problems.size(), 1u) << time;
        EXPECT_EQ(state.table.TaskType[1], 0) << time;
        EXPECT_EQ(list.lines[0], std::string("T ") + time + " ") << time;
    }
}

TEST_F(LoadTasksTest, ReloadReplacesTheListAndKeepsOldEntriesAbove)
{
    load(kExampleFile);
    list.setSelectionCommandsEnabled(true);
    load("[General]\nNoTasks=1\nTask1=Report\n[Report]\nType=2\nTime=17:00\n");
    EXPECT_EQ(list.lines, std::vector<std::string>{"Report 17:00 Every Day in Every Month"});
    EXPECT_FALSE(list.selectionCommandsEnabled);
    EXPECT_EQ(state.table.TaskDesc[3], "Day Number: 05");  // not walked: the list has one line
}

TEST_F(LoadTasksTest, NoFileGivesAnEmptyList)
{
    EXPECT_TRUE(load("").empty());
    EXPECT_TRUE(list.lines.empty());
    EXPECT_FALSE(list.selectionCommandsEnabled);
}

TEST_F(LoadTasksTest, NoTasksZeroOrNegativeGivesAnEmptyList)
{
    for (const char *count : {"0", "-3", "many"}) {
        EXPECT_TRUE(load(std::string("[General]\nNoTasks=") + count + "\nTask1=T\n").empty());
        EXPECT_TRUE(list.lines.empty()) << count;
    }
}

TEST_F(LoadTasksTest, MoreThanOneHundredTasksAllLoad)
{
    std::string file = "[General]\nNoTasks=120\n";
    for (int i = 1; i <= 120; ++i)
        file += "Task" + std::to_string(i) + "=T" + std::to_string(i) + "\n";
    for (int i = 1; i <= 120; ++i)
        file += "[T" + std::to_string(i) + "]\nType=3\nDayNo=9\nTime=10:" + std::to_string(10 + i % 50) + "\n";
    EXPECT_TRUE(load(file).empty());
    EXPECT_EQ(list.lines.size(), 120u);
    EXPECT_EQ(list.lines[119], "T120 10:30 Day Number: 09");
    EXPECT_EQ(state.table.TaskMinute[120], 30);
}

// A hand-edited count far beyond the names would otherwise make a load of a billion lines.
TEST_F(LoadTasksTest, HugeNoTasksIsCutToWhatGeneralCanName)
{
    const auto problems = load("[General]\nNoTasks=2000000000\nTask1=T\n[T]\nType=2\nTime=10:00\n");
    EXPECT_EQ(list.lines.size(), 2u);  // [General] holds two keys
    EXPECT_EQ(list.lines[0], "T 10:00 Every Day in Every Month");
    EXPECT_FALSE(problems.empty());
}

TEST_F(LoadTasksTest, UnreadableFileIsReported)
{
    std::filesystem::create_directory(dir.path() / "QUILLMO.INI");
    const auto problems = load("");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].task, 0);
    EXPECT_TRUE(list.lines.empty());
}

}  // namespace
}  // namespace quill
