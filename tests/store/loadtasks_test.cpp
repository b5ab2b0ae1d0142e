/*
 * Feeds settings text to LoadTasks and checks the three things a load leaves behind: the lines of
 * the task list, the per-task table in the AppState, and the returned problems. The fixture writes
 * the text into a temporary directory, points the state at it and loads. Single tests cover whole
 * files, reloads and files that are missing or cannot be read, while three tables of cases cover
 * descriptions, faults in one task's keys, and counts that disagree with the names. Expected
 * messages are compared word for word, so a change of wording in the loader has to be made here
 * too.
 */
#include "store/loadtasks.h"
#include "store/taskfile.h"
#include "support/settingsfile.h"
#include "support/tempdir.h"
#include "support/testdata.h"

#include <gtest/gtest.h>

#include <algorithm>

using quill::test::TempDir;

namespace quill {
namespace {

// The example file: two tasks saved by the editor, then a third of type 3 added.
const std::string kExampleFile = test::testData("example.ini");

// What a save writes when the list is damaged, and the sections it takes back in.
std::string rebuilt(const std::string &tasks, const std::string &fromSections = "")
{
    // The names are counted by their commas, so none may contain one, and an empty first list
    // would still count as one task. With "A, D" and "B, C" this gives 2 + 2, hence "4 tasks".
    const std::size_t count = std::count(tasks.begin(), tasks.end(), ',') + 1
        + (fromSections.empty() ? 0 : std::count(fromSections.begin(), fromSections.end(), ',') + 1);
    std::string text = "The next save writes the task list of [General] again, with the "
        + std::to_string(count) + (count == 1 ? " task" : " tasks") + " the file holds: " + tasks;
    if (!fromSections.empty())
        text += ", then " + fromSections + ", task sections that no name of [General] points to";
    return text;
}

// googletest builds a new fixture for each test, so nothing carries over between tests. Within one
// test, repeated loads share the directory, the state and the list, which is what the reload test
// relies on.
class LoadTasksTest : public testing::Test {
protected:
    // An empty text writes no file at all, rather than an empty one. That lets a test load from a
    // directory without settings, or from one it has prepared itself. A second call with text
    // replaces the file of the first.
    std::vector<LoadProblem> load(const std::string &file, int americanDates = 0)
    {
        if (!file.empty())
            dir.write("QUILLMO.INI", file);
        test::runFrom(state, dir);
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
    // The table is indexed by task number, from 1, while the list's lines count from 0: task 3 is
    // TaskType[3] but lines[2].
    EXPECT_EQ(state.table.TaskType[1], 1);
    EXPECT_EQ(state.table.TaskType[2], 2);
    EXPECT_EQ(state.table.TaskType[3], 3);
    EXPECT_EQ(state.table.TaskHour[2], 17);
    EXPECT_EQ(state.table.TaskDesc[3], "Day Number: 05");
}

// Names the editor now refuses, saved before it did: the tasks still load, the one named
// General from the keys it wrote into [General].
TEST_F(LoadTasksTest, NamesTheEditorRefusesStillLoad)
{
    // The first task's section is [General] itself, so its Type, DayNo and Time stand right after
    // the task names. The second name holds a real tab character, which has to match between the
    // Task2 value and the section heading.
    EXPECT_TRUE(load("[General]\nNoTasks=2\nTask1=General\nTask2=Tab\there\n"
                     "Type=3\nDayNo=5\nTime=08:00\nPath=/bin/true\n"
                     "[Tab\there]\nType=2\nTime=17:00\nPath=/bin/true\n")
                    .empty());
    EXPECT_EQ(list.lines, (std::vector<std::string>{"General 08:00 Day Number: 05", "Tab\there 17:00 Every Day in Every Month"}));
    EXPECT_EQ(state.table.TaskType[1], 3);
    EXPECT_EQ(state.table.TaskName[2], "Tab\there");
    EXPECT_EQ(state.table.TaskHour[2], 17);
}

TEST_F(LoadTasksTest, MonthFirstDates)
{
    // The same file as in the test before, with the state asking for month first: day 5 of month 3
    // turns from 05-03-1998 into 03-05-1998, in the line and in the table alike.
    load(kExampleFile, 1);
    EXPECT_EQ(list.lines[0], "Backup 09:30 03-05-1998");
    EXPECT_EQ(state.table.TaskDesc[1], "03-05-1998");
}

struct DescriptionCase {
    const char *name;
    const char *keys;  // the task's section, besides Time
    const char *description;
};
// googletest finds this overload by the argument's type and prints the case's name when a test
// fails, instead of the raw bytes of the struct.
void PrintTo(const DescriptionCase &c, std::ostream *os) { *os << c.name; }

class Description : public LoadTasksTest, public testing::WithParamInterface<DescriptionCase> {};

TEST_P(Description, IsBuiltFromTheKeys)
{
    // Time is fixed here, so whatever the case's keys are, the line has to begin with "T 07:05 ".
    // A case with an empty description still expects the space after the time.
    load(std::string("[General]\nNoTasks=1\nTask1=T\n[T]\nTime=07:05\n") + GetParam().keys);
    ASSERT_EQ(list.lines.size(), 1u);
    EXPECT_EQ(list.lines[0], std::string("T 07:05 ") + GetParam().description);
    EXPECT_EQ(state.table.TaskDesc[1], GetParam().description);
}

// A missing key and a wrong one differ: without Every and In a recurring task reads "Every Day in
// Every Month", but a code outside its range empties the whole description. Month codes run one
// ahead of the month, so In=2 is January and In=13 December, with In=1 left for every month.
// Missing date parts and day numbers show as 00.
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
// The case's name becomes part of the test's name, so googletest needs it to be unique and made of
// letters and digits only.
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
    // Task2 names a section the file does not have, between two sound tasks, so the checks on task
    // 3 show that the load went on past the fault.
    const auto problems = load("[General]\nNoTasks=3\nTask1=A\nTask2=Gone\nTask3=C\n"
                               "[A]\nType=3\nDayNo=2\nTime=01:02\n"
                               "[C]\nType=3\nDayNo=4\nTime=03:04\n");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].task, 2);
    EXPECT_EQ(problems[0].code, 13);
    EXPECT_EQ(problems[0].detail,
              "Task 2 (Gone): [General] Task2 names \"Gone\", but the file has no section [Gone]");
    // A line is name, time and description joined by single spaces. With the last two empty,
    // "Gone" keeps both spaces after it.
    EXPECT_EQ(list.lines, (std::vector<std::string>{"A 01:02 Day Number: 02", "Gone  ", "C 03:04 Day Number: 04"}));
    EXPECT_EQ(state.table.TaskType[2], 0);
    EXPECT_EQ(state.table.TaskType[3], 3);
}

TEST_F(LoadTasksTest, TimeThatIsNotANumberIsDamage)
{
    const char *badTimes[] = {"", "ab:cd", "-1:05", "09:3x"};
    for (const char *time : badTimes) {
        // Type=3 and DayNo=1 are sound in each round, so the type of 0 and the empty description
        // expected below come from the time alone. The time still shows in the line as it was
        // written, as in "T ab:cd ".
        const auto problems =
            load(std::string("[General]\nNoTasks=1\nTask1=T\n[T]\nType=3\nDayNo=1\nTime=") + time
                 + "\n");
        ASSERT_EQ(problems.size(), 1u) << time;
        EXPECT_EQ(state.table.TaskType[1], 0) << time;
        EXPECT_EQ(list.lines[0], std::string("T ") + time + " ") << time;
    }
}

// The keys that decide when a task starts: each one that keeps it from starting is said once,
// with its task and its value. Only a time that does not read as hour and minute is damage.
struct KeyFaultCase {
    const char *name;
    const char *keys;                               // the section of task 1, named T
    // Compared as a whole, so the order of the messages counts as well as their words. Code 13
    // marks the damage, 0 the other faults.
    std::vector<std::pair<int, std::string>> said;  // code and words after "Task 1 (T): "
};
void PrintTo(const KeyFaultCase &c, std::ostream *os) { *os << c.name; }

class KeyFault : public LoadTasksTest, public testing::WithParamInterface<KeyFaultCase> {};

TEST_P(KeyFault, IsSaidOnceWithItsTaskAndKey)
{
    const auto problems = load(std::string("[General]\nNoTasks=1\nTask1=T\n[T]\n") + GetParam().keys);
    std::vector<std::pair<int, std::string>> said;
    for (const LoadProblem &problem : problems) {
        EXPECT_EQ(problem.task, 1) << problem.detail;
        // This has to hold before the prefix is cut off: "Task 1 (T): " is 12 characters long, and
        // the ASSERT ends the test where substr would otherwise cut into other words.
        ASSERT_TRUE(problem.detail.starts_with("Task 1 (T): ")) << problem.detail;
        said.emplace_back(problem.code, problem.detail.substr(12));
    }
    EXPECT_EQ(said, GetParam().said);
    EXPECT_EQ(list.lines.size(), 1u);
}

// Shared by faults of both codes: "25:99" and "ab:cd" get the same words and differ only in the
// code. It has to stay above the table, since objects at namespace scope in one file are
// initialized in the order they are defined.
const std::string kNoTimeOfDay = ", not a time of day (00:00 to 23:59)";

// "25:99" reads as two numbers and is merely out of range, so it has code 0; "ab:cd" and a missing
// Time have code 13. Faults add up within one task: month 13 with year 98 gives two messages,
// while day 5 beside them gives none. The sound cases hold the edges, 00:00, 23:59 and 29 February
// of a leap year.
const KeyFaultCase kKeyFaultCases[] = {
    {"SoundOnce", "Type=1\nDateDay=29\nDateMonth=2\nDateYear=2024\nTime=23:59\n", {}},
    {"RecurringWithoutCodesIsSound", "Type=2\nTime=00:00\n", {}},
    {"TimePastTheDay", "Type=3\nDayNo=1\nTime=25:99\n", {{0, "Time is \"25:99\"" + kNoTimeOfDay}}},
    {"TimeNotANumber", "Type=3\nDayNo=1\nTime=ab:cd\n", {{13, "Time is \"ab:cd\"" + kNoTimeOfDay}}},
    {"NoTime", "Type=3\nDayNo=1\n", {{13, "its section has no Time"}}},
    {"TypeNine", "Type=9\nTime=01:00\n", {{0, "Type is \"9\", not 1, 2 or 3"}}},
    {"NoType", "Time=01:00\n", {{0, "its section has no Type"}}},
    {"TimeAndTypeEachOnce", "Type=9\nTime=25:99\n", {{0, "Time is \"25:99\"" + kNoTimeOfDay}, {0, "Type is \"9\", not 1, 2 or 3"}}},
    {"CodesOutOfRange", "Type=2\nEvery=39\nIn=zero\nTime=01:00\n", {{0, "Every is \"39\", not a rule code (1 to 38)"}, {0, "In is \"zero\", not a month code (1 to 13)"}}},
    {"OnceMonth13AndShortYear", "Type=1\nDateDay=5\nDateMonth=13\nDateYear=98\nTime=01:00\n", {{0, "DateMonth is \"13\", not a month (1 to 12)"}, {0, "DateYear is \"98\", not a year of four digits"}}},
    {"OnceWithoutDate", "Type=1\nTime=01:00\n", {{0, "its section has no DateDay"}, {0, "its section has no DateMonth"}, {0, "its section has no DateYear"}}},
    {"DayNumberZero", "Type=3\nDayNo=0\nTime=01:00\n", {{0, "DayNo is \"0\", not a day number (1 to 31)"}}},
    {"NoDayNumber", "Type=3\nTime=01:00\n", {{0, "its section has no DayNo"}}},
};
INSTANTIATE_TEST_SUITE_P(Cases, KeyFault, testing::ValuesIn(kKeyFaultCases),
                         [](const auto &row) { return std::string(row.param.name); });

// Random bytes, or a line a hand edit broke, hold nothing the program reads: said in one line.
TEST_F(LoadTasksTest, LinesThatAreNoSettingsAreSaidOnce)
{
    const auto problems = load("; tasks\n# by hand\nNoTasks=1\n[General]\nNoTasks=0\n\x01\xff\x80\nTime 09:30\n");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].detail, "The settings file has 3 lines that are no [section], key=value or "
                                  ";comment (the first is line 3); nothing in them is read");
}

TEST_F(LoadTasksTest, ReloadReplacesTheListAndKeepsOldEntriesAbove)
{
    load(kExampleFile);
    // The first load leaves this off, so it is switched on by hand; otherwise the check below
    // would pass even if the second load never touched it.
    list.setSelectionCommandsEnabled(true);
    load("[General]\nNoTasks=1\nTask1=Report\n[Report]\nType=2\nTime=17:00\n");
    EXPECT_EQ(list.lines, std::vector<std::string>{"Report 17:00 Every Day in Every Month"});
    EXPECT_FALSE(list.selectionCommandsEnabled);
    EXPECT_EQ(state.table.TaskDesc[3], "Day Number: 05");  // not walked: the list has one line
}

TEST_F(LoadTasksTest, NoFileGivesAnEmptyList)
{
    // A settings file that does not exist is no problem to report, unlike one that exists and
    // cannot be read, which the last test covers.
    EXPECT_TRUE(load("").empty());
    EXPECT_TRUE(list.lines.empty());
    EXPECT_FALSE(list.selectionCommandsEnabled);
}

// A count that is not a number reads as 0, as the classic reader has it; the names it leaves
// out are said, with what the next save writes.
TEST_F(LoadTasksTest, NoTasksZeroOrNegativeGivesAnEmptyList)
{
    for (const char *count : {"0", "-3", "many", ""}) {
        const auto problems = load(std::string("[General]\nNoTasks=") + count + "\nTask1=T\n[T]\nTime=01:00\n");
        EXPECT_TRUE(list.lines.empty()) << count;
        // A plain 0 is a valid count, so only the name left out and the coming rewrite are
        // reported. The other values put a message about NoTasks itself in front of these two. The
        // rewrite comes last either way, which is why back() is used below.
        if (count == std::string("0")) {
            EXPECT_EQ(problems.size(), 2u);
        } else {
            ASSERT_EQ(problems.size(), 3u) << count;
            EXPECT_EQ(problems[0].detail, "[General] NoTasks is \"" + std::string(count) + "\", not a number of tasks, so it reads as 0");
        }
        EXPECT_EQ(problems.back().detail, rebuilt("T")) << count;
    }
}

TEST_F(LoadTasksTest, MoreThanOneHundredTasksAllLoad)
{
    std::string file = "[General]\nNoTasks=120\n";
    for (int i = 1; i <= 120; ++i)
        file += "Task" + std::to_string(i) + "=T" + std::to_string(i) + "\n";
    // The minutes stay between 10 and 59, so they need no padding. Task 120 gets 10 + 120 % 50 =
    // 30, the value checked at the end.
    for (int i = 1; i <= 120; ++i)
        file += "[T" + std::to_string(i) + "]\nType=3\nDayNo=9\nTime=10:" + std::to_string(10 + i % 50) + "\n";
    EXPECT_TRUE(load(file).empty());
    EXPECT_EQ(list.lines.size(), 120u);
    EXPECT_EQ(list.lines[119], "T120 10:30 Day Number: 09");
    EXPECT_EQ(state.table.TaskMinute[120], 30);
}

// How many lines a [General] gives. Every task named A to D has a sound section.
struct CountCase {
    const char *name;
    // The lines under [General], each ending in a newline, because the sections of A to D are
    // appended straight after them.
    std::string general;
    std::vector<std::string> lines;        // "" for a damaged line (no name, so no time either)
    std::vector<int> damaged;              // the tasks reported with code 13
    std::vector<std::string> listDetails;  // what is said of the list as a whole
};
void PrintTo(const CountCase &c, std::ostream *os) { *os << c.name; }

class TaskCount : public testing::TestWithParam<CountCase> {
protected:
    TempDir dir;
    AppState state;
    PlainTaskList list;
};

TEST_P(TaskCount, ListsEveryNamedTaskAndReportsTrulyWhatIsMissing)
{
    const CountCase &c = GetParam();
    std::string file = "[General]\n" + c.general;
    // All four sections are written whatever the case names, so those that [General] does not
    // mention are left for the loader to find.
    for (const char *name : {"A", "B", "C", "D"})
        file += std::string("[") + name + "]\nType=3\nDayNo=1\nTime=01:00\n";
    test::writeSettings(state, dir, file);
    const auto problems = LoadTasks(state, list);

    std::vector<std::string> expected;
    // A damaged line has neither name, time nor description, which leaves just the two spaces
    // between them.
    for (const std::string &name : c.lines)
        expected.push_back(name.empty() ? "  " : name + " 01:00 Day Number: 01");
    EXPECT_EQ(list.lines, expected);
    std::vector<int> damaged;
    std::vector<std::string> listDetails;
    // The code sorts the problems: conversion errors belong to one task and are compared by
    // number, and the rest are compared by their text.
    for (const LoadProblem &p : problems)
        if (p.code == kConversionError)
            damaged.push_back(p.task);
        else
            listDetails.push_back(p.detail);
    EXPECT_EQ(damaged, c.damaged);
    EXPECT_EQ(listDetails, c.listDetails);
    for (std::size_t i = 0; i < c.lines.size(); ++i)
        EXPECT_EQ(state.table.TaskType[i + 1], c.lines[i].empty() ? 0 : 3) << "task " << i + 1;
}

std::vector<std::string> namedAt(std::size_t count, const std::vector<std::pair<int, std::string>> &names)
{
    // Makes `count` empty lines and fills in the named ones. Positions are task numbers from 1 and
    // must not exceed `count`: namedAt(150, {{150, "D"}}) gives 149 empty lines and then "D".
    std::vector<std::string> lines(count);
    for (const auto &[n, name] : names)
        lines[n - 1] = name;
    return lines;
}

// 1 to `last`, without `skipped`.
std::vector<int> numbersUpTo(int last, int skipped = 0)
{
    // Counting starts at 1, so the default `skipped` of 0 leaves nothing out; numbersUpTo(4, 2)
    // would give 1, 3, 4.
    std::vector<int> numbers;
    for (int i = 1; i <= last; ++i)
        if (i != skipped)
            numbers.push_back(i);
    return numbers;
}

// Written out by hand because rebuilt() expects at least one name from [General]: an empty first
// list would be counted as a task and followed by ", then".
const std::string kFromSectionsOnly = "The next save writes the task list of [General] again, "
                                      "with the 4 tasks the file holds: A, B, C, D, task sections that no name of [General] points to";

// A small count keeps a damaged line for each missing name, as NoTasks=3 with only Task1 does,
// while 500 or more ends the list at the last name. An empty Task4 is no name for this, and
// neither are Task03, Task+4 or "Task 5", though TASK2 is. Unnamed sections are taken back only in
// the cases where a listed task lacks its name; where names merely lie beyond NoTasks, C and D
// stay out. The limit of 10000 is spelled out in a message, so it has to change along with
// kMaxListedTasks.
const CountCase kCountCases[] = {
    {"GapInTheNames", "NoTasks=4\nTask1=A\nTask4=D\n", {"A", "", "", "D"}, {2, 3}, {rebuilt("A, D", "B, C")}},
    {"OnlyNoTasks", "NoTasks=2\n", {"", ""}, {1, 2}, {kFromSectionsOnly}},
    {"NamesMissingAtTheEnd", "NoTasks=3\nAmerican=1\nTask1=A\n", {"A", "", ""}, {2, 3}, {rebuilt("A", "B, C, D")}},
    {"EmptyNameIsDamage", "NoTasks=2\nTask1=\nTask2=B\n", {"", "B"}, {1}, {rebuilt("B", "A, C, D")}},
    {"NamesAboveNoTasksLeftOutAndSaid", "NoTasks=1\nTask1=A\nTask2=B\n", {"A"}, {}, {"[General] names 1 task beyond NoTasks, which the list leaves out: Task2 (B)", rebuilt("A, B")}},
    {"HugeNoTasksEndsAtTheLastName", "NoTasks=2000000000\nTask1=A\nTask3=C\nTask4=\n", {"A", "", "C"}, {2}, {"NoTasks is 2000000000, but [General] names no task above Task3, so the list ends there", rebuilt("A, C", "B, D")}},
    {"HugeNoTasksKeepsANameBeyond100", "NoTasks=2000000000\nTask150=D\n", namedAt(150, {{150, "D"}}), numbersUpTo(149), {"NoTasks is 2000000000, but [General] names no task above Task150, so the list ends there", rebuilt("D", "A, B, C")}},
    {"HugeNoTasksKnowsTaskKeysOnly", "NoTasks=500\nTask1=A\nTASK2=B\nTask03=C\nTask+4=D\nTask 5=D\n", {"A", "B"}, {}, {"NoTasks is 500, but [General] names no task above Task2, so the list ends there"}},
    {"NameBeyondAnyList", "NoTasks=2000000000\nTask2=B\nTask2000000000=D\n", namedAt(kMaxListedTasks, {{2, "B"}}), numbersUpTo(kMaxListedTasks, 2), {"NoTasks is 2000000000, but a list holds at most 10000 tasks: the names above Task10000 are "
                                                                                                                                                     "left out",
                                                                                                                                                     "[General] names 1 task beyond NoTasks, which the list leaves out: Task2000000000 (D)", rebuilt("B, D", "A, C")}},
    {"HugeNoTasksWithoutNames", "NoTasks=99999999999\n", {}, {}, {"NoTasks is 99999999999, but [General] names no task, so the list is empty"}},
};
INSTANTIATE_TEST_SUITE_P(Cases, TaskCount, testing::ValuesIn(kCountCases),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_F(LoadTasksTest, UnreadableFileIsReported)
{
    // A directory in the file's place makes reading fail whatever rights the test runs with. The
    // empty text passed to load() keeps the fixture from trying to write over it.
    std::filesystem::create_directory(dir.path() / "QUILLMO.INI");
    const auto problems = load("");
    ASSERT_EQ(problems.size(), 1u);
    // Task 0 stands for no single task: the problem concerns the file as a whole.
    EXPECT_EQ(problems[0].task, 0);
    EXPECT_TRUE(list.lines.empty());
}

}  // namespace
}  // namespace quill
