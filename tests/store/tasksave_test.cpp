/*
 * Saves task forms into settings files in a temporary folder and checks the outcome, its message
 * and the text or keys written. A large table goes through the checks before a save, where the
 * first one that fails decides the message and nothing is written. The fixture tests then follow
 * the writes: new tasks, renames, tasks that another copy moved or removed, the limit of 100, and
 * writes that fail. What a save does is steered by NewTask and EditTaskNo in the state together
 * with the form, and several tests leave these behind the file on purpose.
 */
#include "store/tasksave.h"

#include "store/loadtasks.h"
#include "store/taskfile.h"
#include "support/heldlock.h"
#include "support/settingsfile.h"
#include "support/tempdir.h"
#include "support/testdata.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using quill::test::TempDir;

namespace quill {
namespace {

// The messages are written out here in full, so a change to the wording of any of them in the
// program makes these tests fail.
const std::string kBadHour = "Invalid Hour number selected for execution time";
const std::string kBadMinute = "Invalid Minute number selected for execution time";
const std::string kNoPath = "No program or shortcut selected";
const std::string kBadPath =
    "That program path cannot be stored. Please choose a program whose full path has at most "
    "249 characters, no line breaks and no blanks at either end.";
const std::string kBadCmdLine =
    "Those Command Line parameters cannot be stored. Please use at most 249 characters and no "
    "line breaks.";
const std::string kOpenQuote = "The parameters have a quote that is not closed";
const std::string kNoName = "No task name given";
const std::string kBadName =
    "That Task Name cannot be stored. Please use a name of at most 249 characters, without \"]\", "
    "tabs, line breaks or other control characters, without blanks at either end, that does not "
    "begin with \"[\" or \";\".";
const std::string kReserved =
    "That Task Name is the name of the settings file's own [General] section. Please use a "
    "different one.";
const std::string kInUse = "That Task Name is already in use. Please use a different one.";
const std::string kBadYear = "Invalid Year given for Date";
const std::string kBadDay = "Invalid Day given for Date";
const std::string kBadMonth = "Invalid Month given for Date";
const std::string kBadDayNo = "Invalid Day of the Month";
const std::string kPass;

// Names without sections. They still count as in use, and a new task saved into this file is
// number 6.
constexpr const char *kFiveTasks = "[General]\nNoTasks=5\nTask1=Alpha\nTask2=Beta\nTask3=Gamma\n"
                                   "Task4=Delta\nTask5=Epsilon\n";

// One row: the fields that differ from a sound Type 1 form, and the message Save must give.
struct CheckCase {
    const char *label;
    std::string expected;  // empty: every check passes
    // Goes into the state as the order of the date boxes: 0 for day first, 1 for month first.
    int american = 0;
    int editTaskNo = 0;  // 0: a new task
    std::string hour = "09";
    std::string minute = "30";
    int rule = 1;
    // A real date in either order, 5 March or 3 May, so a row that leaves it alone passes the date
    // check whatever the order.
    std::array<std::string, 3> date = {"05", "03", "2024"};
    std::string dayNo = "1";
    std::string path = "/opt/tools/backup";
    std::string cmdLine = "";
    std::string name = "Backup";
};

void PrintTo(const CheckCase &c, std::ostream *os) { *os << c.label; }

// The two sides of the limit of 249 characters. They stand above the table because objects of one
// file are built in the order they are defined.
const std::string k249(249, 'x');
const std::string k250(250, 'x');
// Capacities count characters: 249 two-byte characters fit, 250 do not.
std::string repeated(const std::string &character, int times)
{
    // Repeats the whole byte sequence of a character, so the result has more bytes than
    // characters: 249 times é is 498 bytes.
    std::string text;
    for (int i = 0; i < times; ++i)
        text += character;
    return text;
}
const std::string kE = "\xC3\xA9";  // é

// Rows with two faults fix the order of the checks: hour before minute, path and parameters before
// name, name before date. Within a date, day 32 with month 13 blames the day, but day 31 with
// month 13 blames the month: the day is held against 31 first, then the month is checked, then the
// day against that month's length. Texts with a NUL give their length, as a plain literal would
// end there. A literal is split before "b" where that letter would be read as part of the hex
// escape.
const CheckCase kCheckCases[] = {
    // Time
    {.label = "Hour24", .expected = kBadHour, .hour = "24"},
    {.label = "Hour24AndMinute60GiveOnlyTheHour", .expected = kBadHour, .hour = "24", .minute = "60"},
    {.label = "Hour23Minute59", .expected = kPass, .hour = "23", .minute = "59"},
    {.label = "Hour0Minute0", .expected = kPass, .hour = "0", .minute = "00"},
    {.label = "HourEmpty", .expected = kBadHour, .hour = ""},
    {.label = "HourLetters", .expected = kBadHour, .hour = "ab"},
    {.label = "HourSign", .expected = kBadHour, .hour = "-1"},
    {.label = "HourFraction", .expected = kBadHour, .hour = "1.5"},
    {.label = "Minute60", .expected = kBadMinute, .minute = "60"},
    {.label = "MinuteEmpty", .expected = kBadMinute, .minute = ""},
    {.label = "MinuteSign", .expected = kBadMinute, .minute = "+5"},
    // Program path and parameters
    {.label = "PathBeforeName", .expected = kNoPath, .path = "", .name = ""},
    {.label = "PathWithLineBreak", .expected = kBadPath, .path = "/opt/a\nb"},
    {.label = "PathWithTrailingBlank", .expected = kBadPath, .path = "/opt/backup "},
    {.label = "Path249", .expected = kPass, .path = "/" + k249.substr(1)},
    {.label = "Path250", .expected = kBadPath, .path = "/" + k249},
    {.label = "CmdLineWithLineBreak", .expected = kBadCmdLine, .cmdLine = "-a\r\n-b"},
    {.label = "CmdLineWithNul", .expected = kBadCmdLine, .cmdLine = std::string("-a\0b", 4)},
    {.label = "CmdLine250", .expected = kBadCmdLine, .cmdLine = k250},
    {.label = "CmdLine249FourByteCharacters", .expected = kPass, .cmdLine = repeated("\xF0\x9D\x84\x9E", 249)},
    {.label = "Path249ThreeByteCharacters", .expected = kPass, .path = "/" + repeated("\xE2\x82\xAC", 248)},
    {.label = "Path250ThreeByteCharacters", .expected = kBadPath, .path = "/" + repeated("\xE2\x82\xAC", 249)},
    {.label = "CmdLineWithBlanks", .expected = kPass, .cmdLine = " -q \"a b\" "},
    {.label = "CmdLineDoubleQuoteOpen", .expected = kOpenQuote, .cmdLine = "-q \"a b"},
    {.label = "CmdLineSingleQuoteOpen", .expected = kOpenQuote, .cmdLine = "it's"},
    {.label = "CmdLineEscapedQuotes", .expected = kPass, .cmdLine = "it\\'s \"say \\\"hi\\\"\""},
    {.label = "CmdLineOpenQuoteBeforeName", .expected = kOpenQuote, .cmdLine = "'a", .name = ""},
    // Name
    {.label = "NameEmpty", .expected = kNoName, .name = ""},
    {.label = "NameWithBracket", .expected = kBadName, .name = "a]b"},
    {.label = "NameWithLineBreak", .expected = kBadName, .name = "a\nb"},
    {.label = "NameWithNul", .expected = kBadName, .name = std::string("a\0b", 3)},
    {.label = "NameBeginsWithBracket", .expected = kBadName, .name = "[ab"},
    {.label = "NameBeginsWithSemicolon", .expected = kBadName, .name = ";ab"},
    {.label = "NameWithLeadingBlank", .expected = kBadName, .name = " ab"},
    {.label = "NameWithTrailingTab", .expected = kBadName, .name = "ab\t"},
    {.label = "NameWithInnerTab", .expected = kBadName, .name = "a\tb"},
    {.label = "NameWithEscape", .expected = kBadName, .name = "a\x1b[0mb"},
    {.label = "NameWithDelete", .expected = kBadName, .name = "a\x7f"
                                                              "b"},
    {.label = "NameWithC1Control", .expected = kBadName, .name = "a\xC2\x85"
                                                                 "b"},
    {.label = "NameWithNoBreakSpace", .expected = kPass, .name = "a\xC2\xA0"
                                                                 "b"},
    {.label = "NameGeneral", .expected = kReserved, .name = "General"},
    {.label = "NameGeneralInOtherCase", .expected = kReserved, .name = "gENERAL"},
    {.label = "Task3RenamedGeneral", .expected = kReserved, .editTaskNo = 3, .name = "GENERAL"},
    {.label = "NameLikeGeneralButLonger", .expected = kPass, .name = "General2"},
    {.label = "Name250", .expected = kBadName, .name = k250},
    {.label = "Name249", .expected = kPass, .name = k249},
    {.label = "Name200TwoByteCharacters", .expected = kPass, .name = repeated(kE, 200)},
    {.label = "Name249TwoByteCharacters", .expected = kPass, .name = repeated(kE, 249)},
    {.label = "Name250TwoByteCharacters", .expected = kBadName, .name = repeated(kE, 250)},
    {.label = "NameWithInnerSigns", .expected = kPass, .name = "a=b [c ;d"},
    {.label = "NewNamedLikeTask3", .expected = kInUse, .name = "Gamma"},
    {.label = "NewNamedLikeTask3InOtherCase", .expected = kInUse, .name = "GAMMA"},
    {.label = "Task3UnderItsOwnName", .expected = kPass, .editTaskNo = 3, .name = "Gamma"},
    {.label = "Task3InOtherCase", .expected = kPass, .editTaskNo = 3, .name = "gamma"},
    {.label = "Task3UnderTask5sName", .expected = kInUse, .editTaskNo = 3, .name = "Epsilon"},
    {.label = "NameInUseBeforeDate", .expected = kInUse, .date = {"31", "04", "2024"}, .name = "Beta"},
    // Date, day first
    {.label = "Feb29InLeapYear", .expected = kPass, .date = {"29", "02", "2024"}},
    {.label = "Feb29InOtherYear", .expected = kBadDay, .date = {"29", "02", "2023"}},
    {.label = "Feb30", .expected = kBadDay, .date = {"30", "02", "2024"}},
    {.label = "Apr31", .expected = kBadDay, .date = {"31", "04", "2024"}},
    {.label = "Jun31", .expected = kBadDay, .date = {"31", "06", "2024"}},
    {.label = "Sep31", .expected = kBadDay, .date = {"31", "09", "2024"}},
    {.label = "Nov31", .expected = kBadDay, .date = {"31", "11", "2024"}},
    {.label = "Aug31", .expected = kPass, .date = {"31", "08", "2024"}},
    {.label = "Month13", .expected = kBadMonth, .date = {"10", "13", "2024"}},
    {.label = "Month0", .expected = kBadMonth, .date = {"10", "0", "2024"}},
    {.label = "Feb29In2100", .expected = kPass, .date = {"29", "02", "2100"}},
    {.label = "Year0000", .expected = kPass, .date = {"05", "03", "0000"}},
    {.label = "Day0", .expected = kBadDay, .date = {"0", "01", "2024"}},
    {.label = "Day32", .expected = kBadDay, .date = {"32", "01", "2024"}},
    {.label = "DayBeforeMonth", .expected = kBadDay, .date = {"32", "13", "2024"}},
    {.label = "Day31InMonth13", .expected = kBadMonth, .date = {"31", "13", "2024"}},
    {.label = "DayLetters", .expected = kBadDay, .date = {"ab", "01", "2024"}},
    {.label = "MonthEmpty", .expected = kBadMonth, .date = {"10", "", "2024"}},
    {.label = "YearEmpty", .expected = kBadYear, .date = {"10", "01", ""}},
    {.label = "YearBeforeDay", .expected = kBadYear, .date = {"32", "01", "20x4"}},
    // Date, month first
    {.label = "MonthFirstFeb29InLeapYear", .expected = kPass, .american = 1, .date = {"02", "29", "2024"}},
    {.label = "MonthFirstFeb29InOtherYear", .expected = kBadDay, .american = 1, .date = {"02", "29", "2023"}},
    {.label = "MonthFirstDec25", .expected = kPass, .american = 1, .date = {"12", "25", "2024"}},
    {.label = "MonthFirstApr31", .expected = kBadDay, .american = 1, .date = {"04", "31", "2024"}},
    {.label = "MonthFirstMonth13", .expected = kBadMonth, .american = 1, .date = {"13", "10", "2024"}},
    // Day number
    {.label = "DayNo0", .expected = kBadDayNo, .rule = 3, .dayNo = "0"},
    {.label = "DayNo32", .expected = kBadDayNo, .rule = 3, .dayNo = "32"},
    {.label = "DayNo1", .expected = kPass, .rule = 3, .dayNo = "1"},
    {.label = "DayNo31", .expected = kPass, .rule = 3, .dayNo = "31"},
    {.label = "DayNoEmpty", .expected = kBadDayNo, .rule = 3, .dayNo = ""},
    // Only the selected rule's fields are checked
    {.label = "RecurringIgnoresDateAndDayNo", .expected = kPass, .rule = 2, .date = {"x", "x", "x"}, .dayNo = "x"},
    {.label = "NoRuleIgnoresDateAndDayNo", .expected = kPass, .rule = 0, .date = {"x", "x", "x"}, .dayNo = "x"},
    {.label = "DayNoIgnoresDate", .expected = kPass, .rule = 3, .date = {"x", "x", "x"}, .dayNo = "15"},
};

class SaveCheckTest : public testing::TestWithParam<CheckCase> {};

TEST_P(SaveCheckTest, GivesTheFirstFailingChecksMessageAndWritesNothing)
{
    const CheckCase &c = GetParam();
    TempDir dir;
    AppState state;
    test::writeSettings(state, dir, kFiveTasks, c.american);
    // A new task gets the number after the five in the file, an edited one its own. The form
    // carries no opened name, so for an edit this number alone says which task is meant.
    state.NewTask = c.editTaskNo == 0 ? 1 : 0;
    state.EditTaskNo = c.editTaskNo == 0 ? 6 : c.editTaskNo;
    // Filled by position: the two 1s after the date are the recurrence codes Every and In, and the
    // 1 after the parameters is the window style.
    const TaskForm form{c.hour, c.minute, c.rule, c.date, 1, 1, c.dayNo, c.path, c.cmdLine, 1, c.name, {}};

    const SaveOutcome outcome = saveTask(state, form);

    if (c.expected.empty()) {
        EXPECT_EQ(outcome.result, SaveOutcome::Result::saved) << outcome.message;
    } else {
        EXPECT_EQ(outcome.result, SaveOutcome::Result::refused);
        EXPECT_EQ(outcome.message, c.expected);
        // The month-first rows expect the same text, since their order is set in the state and not
        // written into the file.
        EXPECT_EQ(dir.read("QUILLMO.INI"), kFiveTasks);
    }
}

INSTANTIATE_TEST_SUITE_P(Checks, SaveCheckTest, testing::ValuesIn(kCheckCases),
                         [](const testing::TestParamInfo<CheckCase> &row) { return std::string(row.param.label); });

// The writes of a Save that passes its checks.
class SaveWriteTest : public testing::Test {
protected:
    // Points the state at the folder but writes no file, so a test starts without one unless it
    // writes its own.
    SaveWriteTest()
    {
        test::runFrom(state, dir);
    }
    SaveOutcome saveNew(const TaskForm &form)
    {
        state.NewTask = 1;
        // The number comes from the list as last loaded, which is empty until a test calls
        // LoadTasks. It may therefore be behind the file; the number that counts is the one in the
        // outcome.
        state.EditTaskNo = list.taskCount() + 1;
        return saveTask(state, form);
    }
    SaveOutcome saveExisting(int taskNo, const TaskForm &form)
    {
        state.NewTask = 0;
        state.EditTaskNo = taskNo;
        return saveTask(state, form);
    }
    std::string file() const { return dir.read("QUILLMO.INI"); }
    std::string value(const std::string &section, const std::string &key) const
    {
        return profileString(readProfile(state.settingsFile()), section, key, "<none>", kTextCapacity);
    }

    static TaskForm backup()
    {
        return {"09", "30", 1, {"05", "03", "1998"}, 1, 1, "1", "/opt/tools/backup", "", 1, "Backup", {}};
    }
    // A recurring task. It has a date as well, which rule 2 does not use.
    static TaskForm report()
    {
        return {"17", "00", 2, {"07", "03", "2024"}, 12, 1, "1", "/opt/tools/report", "/q", 2, "Report", {}};
    }

    TempDir dir;
    AppState state;
    PlainTaskList list;
};

TEST_F(SaveWriteTest, TwoNewTasksIntoNoFileGiveTheExampleFile)
{
    EXPECT_EQ(saveNew(backup()).taskNo, 1);
    // The task's section comes before [General], and the numbers lose their leading zeros: 05 and
    // 03 are written as 5 and 3.
    EXPECT_EQ(file(), "[Backup]\nType=1\nDateDay=5\nDateMonth=3\nDateYear=1998\nTime=09:30\n"
                      "Path=/opt/tools/backup\nCmdLine=\nWinStyle=1\n\n"
                      "[General]\nNoTasks=1\nTask1=Backup\n");
    // Without this load the list would still be empty, and the second save would ask for number 1
    // again.
    LoadTasks(state, list);
    EXPECT_EQ(saveNew(report()).taskNo, 2);
    EXPECT_EQ(file(), test::testData("example-two-tasks.ini"));
}

TEST_F(SaveWriteTest, MonthFirstDatesWriteTheMonthFirst)
{
    state.AmericanDates = 1;
    TaskForm form = backup();
    form.date = {"12", "25", "2024"};
    saveNew(form);
    // The order shows in the keys as well: DateMonth stands above DateDay.
    EXPECT_NE(file().find("Type=1\nDateMonth=12\nDateDay=25\nDateYear=2024\n"), std::string::npos)
        << file();
}

TEST_F(SaveWriteTest, NumbersAreWrittenWithoutLeadingZerosAndTheTimeWithTwoDigits)
{
    TaskForm form = backup();
    form.hour = "7";
    form.minute = "5";
    // The year is treated as a number too, so four zeros are written as a single 0.
    form.date = {"05", "03", "0000"};
    saveNew(form);
    EXPECT_EQ(value("Backup", "Time"), "07:05");
    EXPECT_EQ(value("Backup", "DateDay"), "5");
    EXPECT_EQ(value("Backup", "DateMonth"), "3");
    EXPECT_EQ(value("Backup", "DateYear"), "0");

    // The same task again, now by day number, to show that DayNo loses its leading zero as the
    // date does.
    form.rule = 3;
    form.dayNo = "07";
    saveExisting(1, form);
    EXPECT_EQ(value("Backup", "DayNo"), "7");
}

TEST_F(SaveWriteTest, CodesAreWrittenAsGiven)
{
    TaskForm form = report();
    form.winStyle = 4;
    saveNew(form);
    EXPECT_EQ(value("Report", "Every"), "12");
    EXPECT_EQ(value("Report", "In"), "1");
    EXPECT_EQ(value("Report", "WinStyle"), "4");
}

TEST_F(SaveWriteTest, NewTaskTakesTheNumberAfterTheFilesLastTask)
{
    dir.write("QUILLMO.INI", "[General]\nNoTasks=3\nTask1=A\nTask2=B\nTask3=C\n");
    LoadTasks(state, list);
    EXPECT_EQ(saveNew(backup()).taskNo, 4);
    EXPECT_EQ(value("General", "NoTasks"), "4");
    EXPECT_EQ(value("General", "Task4"), "Backup");
    LoadTasks(state, list);
    ASSERT_EQ(list.lines.size(), 4u);
    // The list shows the date with two digits for day and month, though the keys hold 5 and 3.
    EXPECT_EQ(list.lines.back(), "Backup 09:30 05-03-1998");
}

// A name list shorter than NoTasks: the new task still becomes the last line of the list.
// The two lines without names go: the save writes the list again from what the file holds.
TEST_F(SaveWriteTest, NewTaskAfterMissingNamesClosesTheGap)
{
    // A count of 2 with no Task1 or Task2. The save must end with a count of 1, not 3, as the new
    // task is the one name there is.
    dir.write("QUILLMO.INI", "[General]\nNoTasks=2\n");
    LoadTasks(state, list);
    ASSERT_EQ(saveNew(backup()).result, SaveOutcome::Result::saved);
    EXPECT_EQ(value("General", "NoTasks"), "1");
    EXPECT_EQ(value("General", "Task1"), "Backup");
    LoadTasks(state, list);
    ASSERT_EQ(list.lines.size(), 1u);
    EXPECT_EQ(list.lines.back(), "Backup 09:30 05-03-1998");
    // The table counts from 1, so the task in lines[0] is entry 1 here.
    EXPECT_EQ(state.table.TaskType[1], 1);
}

// The list of this copy had room when New was pressed; the file may have filled up since.
struct LimitCase {
    const char *name;
    // Their names are T1, T2 and so on, with no sections.
    int tasksInFile;
    int newTask;     // NewTask
    int editTaskNo;  // EditTaskNo
    bool saved;
};
void PrintTo(const LimitCase &c, std::ostream *os) { *os << c.name; }

// SaveWriteTest is already a test class, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class SaveLimitTest : public SaveWriteTest, public testing::WithParamInterface<LimitCase> {};

TEST_P(SaveLimitTest, NeverBringsTheFilePast100Tasks)
{
    const LimitCase &c = GetParam();
    std::string general = "[General]\nNoTasks=" + std::to_string(c.tasksInFile) + "\n";
    for (int i = 1; i <= c.tasksInFile; ++i)
        general += "Task" + std::to_string(i) + "=T" + std::to_string(i) + "\n";
    dir.write("QUILLMO.INI", general);
    state.NewTask = c.newTask;
    state.EditTaskNo = c.editTaskNo;
    TaskForm form = backup();
    // The edited task keeps its own name; with the name from backup() the row would be a rename as
    // well.
    if (c.newTask == 0)
        form.name = "T" + std::to_string(c.editTaskNo);
    const SaveOutcome outcome = saveTask(state, form);
    if (c.saved) {
        EXPECT_EQ(outcome.result, SaveOutcome::Result::saved) << outcome.message;
        EXPECT_LE(std::stoi(value("General", "NoTasks")), 100);
    } else {
        EXPECT_EQ(outcome.result, SaveOutcome::Result::refused);
        EXPECT_EQ(outcome.message, "A maximum of 100 Tasks is allowed. You cannot add any more.");
        // Compared with the whole text, so a file already past the limit is not cut down either.
        EXPECT_EQ(file(), general);
    }
}

// The refusal has to come from the file's own count. With 100 tasks in the file and the number 98
// in the state, a save that trusted the state would go ahead. From 99 a new task makes exactly 100
// and is allowed, and an edit at 100 adds none.
const LimitCase kLimitCases[] = {
    {"NewAsTask100", 99, 1, 100, true},
    {"NewWhenAnotherCopyFilledTheFile", 100, 1, 98, false},
    {"NewBeyondAHandEditedFile", 120, 1, 50, false},
    {"EditOfTask100", 100, 0, 100, true},
};
INSTANTIATE_TEST_SUITE_P(Cases, SaveLimitTest, testing::ValuesIn(kLimitCases),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_F(SaveWriteTest, NewTaskCountsTasksAnotherCopyAddedSinceTheListWasLoaded)
{
    dir.write("QUILLMO.INI", "[General]\nNoTasks=3\nTask1=A\nTask2=B\nTask3=C\n");
    LoadTasks(state, list);
    state.NewTask = 1;
    state.EditTaskNo = 4;
    ASSERT_EQ(saveTask(state, report()).taskNo, 4);  // as another copy would

    // The state still says 4, a number taken by the save before. The file decides, so this task
    // gets 5 and Report keeps its place.
    const SaveOutcome outcome = saveTask(state, backup());
    EXPECT_EQ(outcome.taskNo, 5);
    EXPECT_EQ(value("General", "Task4"), "Report");
    EXPECT_EQ(value("General", "Task5"), "Backup");
    EXPECT_EQ(value("General", "NoTasks"), "5");
    // The third save finds the name that the second one wrote, though the list was not loaded in
    // between.
    EXPECT_EQ(saveTask(state, backup()).message, kInUse);
}

TEST_F(SaveWriteTest, EditedTaskKeepsItsNumberAndItsOldSection)
{
    dir.write("QUILLMO.INI", "[General]\nNoTasks=2\nTask1=A\nTask2=B\n\n[B]\nType=3\nDayNo=9\n");
    TaskForm form = backup();
    form.name = "Renamed";
    // No opened name is given, so the entry is found by its number, 2. The renamed task gets a
    // section of its own, and [B] stays behind with its DayNo.
    EXPECT_EQ(saveExisting(2, form).taskNo, 2);
    EXPECT_EQ(value("General", "NoTasks"), "2");
    EXPECT_EQ(value("General", "Task2"), "Renamed");
    EXPECT_EQ(value("B", "DayNo"), "9");
    EXPECT_EQ(value("Renamed", "Type"), "1");
}

// The pause belongs to the task, not to its section's name: it goes with a rename, and a new
// task does not take it from a deleted task's section of the same name. The start-when-missed
// choice is written when it is on, or to turn off a key the section has.
TEST_F(SaveWriteTest, PauseAndCatchUpFollowTheTask)
{
    // [Backup] is a section that no name points to, as a delete leaves it, with both keys switched
    // on.
    dir.write("QUILLMO.INI", "[General]\nNoTasks=1\nTask1=B\n\n[B]\nType=3\nDayNo=9\nPaused=1\n\n"
                             "[Backup]\nPaused=1\nCatchUp=1\n");
    TaskForm renamed = backup();
    renamed.name = "Renamed";
    // The opened name tells the save which section the task came from, and so where its pause is
    // to be found.
    renamed.openedName = "B";
    renamed.catchUp = true;
    ASSERT_EQ(saveExisting(1, renamed).result, SaveOutcome::Result::saved);
    EXPECT_EQ(value("Renamed", "Paused"), "1");
    EXPECT_EQ(value("Renamed", "CatchUp"), "1");

    TaskForm fresh = backup();
    fresh.catchUp = false;
    ASSERT_EQ(saveNew(fresh).result, SaveOutcome::Result::saved);
    // The old section's 1 has to be overwritten with 0; left alone, the new task would start out
    // paused.
    EXPECT_EQ(value("Backup", "Paused"), "0");
    EXPECT_EQ(value("Backup", "CatchUp"), "0");

    TaskForm plain = report();
    plain.catchUp = false;
    ASSERT_EQ(saveNew(plain).result, SaveOutcome::Result::saved);
    // [Report] did not exist before, so there was nothing to switch off and neither key is
    // written.
    EXPECT_EQ(value("Report", "Paused"), "<none>");
    EXPECT_EQ(value("Report", "CatchUp"), "<none>");
}

// The policy goes with a renamed task unless the form gives one; a key the form no longer sets
// is emptied; a new task takes nothing from an old section of its name.
TEST_F(SaveWriteTest, RunPolicyFollowsTheTask)
{
    dir.write("QUILLMO.INI", "[General]\nNoTasks=1\nTask1=B\n\n[B]\nType=3\nDayNo=9\nIfRunning=1\nStopAfter=30\n\n"
                             "[Backup]\nRetry=3\n");
    // The form sets no policy, so IfRunning and StopAfter come over from [B]. Retry is in neither
    // and gets no key.
    TaskForm renamed = report();
    renamed.name = "Renamed";
    renamed.openedName = "B";
    ASSERT_EQ(saveExisting(1, renamed).result, SaveOutcome::Result::saved);
    EXPECT_EQ(value("Renamed", "IfRunning"), "1");
    EXPECT_EQ(value("Renamed", "StopAfter"), "30");
    EXPECT_EQ(value("Renamed", "Retry"), "<none>");

    renamed.openedName = "Renamed";
    // Now the form brings a policy, and it replaces the stored one whole: StopAfter, 30 until now,
    // is not in it and ends up empty.
    renamed.runPolicy = RunPolicy{.ifRunning = 2, .retryEvery = 15};
    ASSERT_EQ(saveExisting(1, renamed).result, SaveOutcome::Result::saved);
    EXPECT_EQ(value("Renamed", "IfRunning"), "2");
    EXPECT_EQ(value("Renamed", "StopAfter"), "");
    EXPECT_EQ(value("Renamed", "RetryEvery"), "15");
    // Read back, the emptied StopAfter counts as unset, or the two policies would differ.
    EXPECT_EQ(readRunPolicy(readProfile(state.settingsFile()), "Renamed"), *renamed.runPolicy);

    ASSERT_EQ(saveNew(backup()).result, SaveOutcome::Result::saved);
    // Retry=3 in the old [Backup] must not reach the new task, so the save empties it.
    EXPECT_EQ(value("Backup", "Retry"), "");
}

// Another copy deleted task 1 while task 2, B, was open here: B is now task 1 and C task 2.
TEST_F(SaveWriteTest, EditedTaskThatAnotherCopyMovedIsSavedIntoItsOwnEntry)
{
    dir.write("QUILLMO.INI", "[General]\nNoTasks=2\nTask1=B\nTask2=C\nTask3=\n");
    TaskForm form = backup();
    form.name = "B";
    form.openedName = "B";
    // Number 2 is out of date and now belongs to C. The opened name leads the save to entry 1;
    // going by the number, it would write over C's entry.
    const SaveOutcome outcome = saveExisting(2, form);
    EXPECT_EQ(outcome.result, SaveOutcome::Result::saved) << outcome.message;
    EXPECT_EQ(outcome.taskNo, 1);
    // The opened name is still B, which the first save left in the list, so this rename finds
    // entry 1 in the same way.
    form.name = "B renamed";
    EXPECT_EQ(saveExisting(2, form).taskNo, 1);
    EXPECT_EQ(value("General", "Task1"), "B renamed");
    EXPECT_EQ(value("General", "Task2"), "C");
    EXPECT_EQ(value("General", "NoTasks"), "2");
    EXPECT_EQ(value("B renamed", "Path"), "/opt/tools/backup");
}

// The opened name is gone: deleted, or renamed by another copy. The save is refused before any
// other check (an hour of 99 included) and changes nothing.
TEST_F(SaveWriteTest, EditedTaskThatIsGoneIsNotSaved)
{
    // Entry 2, the number the edit holds, now names another task, and a save by number would
    // replace that name.
    const std::string before = "[General]\nNoTasks=2\nTask1=A\nTask2=C renamed\nTask3=\n";
    dir.write("QUILLMO.INI", before);
    TaskForm form = backup();
    form.name = "C";
    form.openedName = "C";
    // An hour that the checks would refuse, so the message shows which refusal comes first.
    form.hour = "99";
    const SaveOutcome outcome = saveExisting(2, form);
    EXPECT_EQ(outcome.result, SaveOutcome::Result::refused);
    EXPECT_NE(outcome.message.find("no longer in the task list"), std::string::npos) << outcome.message;
    EXPECT_EQ(file(), before);
}

TEST_F(SaveWriteTest, MovedTaskStillMayNotTakeAnotherTasksName)
{
    // The edited task is B, entry 1, but the number passed below is 2, the entry of C. A check
    // that left out entry 2 as the task's own would let the name c through; names are compared
    // without regard to case.
    dir.write("QUILLMO.INI", "[General]\nNoTasks=2\nTask1=B\nTask2=C\n");
    TaskForm form = backup();
    form.name = "c";
    form.openedName = "B";
    EXPECT_EQ(saveExisting(2, form).message, kInUse);
}

TEST_F(SaveWriteTest, KeysOfAnotherTypeStay)
{
    saveNew(backup());
    // The second save turns a date task into a recurring one. Type changes and Every is added,
    // while the date keys stay in the section though the new rule does not use them.
    TaskForm form = report();
    form.name = "Backup";
    saveExisting(1, form);
    EXPECT_EQ(value("Backup", "Type"), "2");
    EXPECT_EQ(value("Backup", "DateDay"), "5");
    EXPECT_EQ(value("Backup", "Every"), "12");
}

TEST_F(SaveWriteTest, NoRuleSelectedLeavesTheRuleAsItWas)
{
    saveNew(report());
    TaskForm form = report();
    // With rule 0 the save leaves Type as it is but still writes the other fields, as the new time
    // shows.
    form.rule = 0;
    form.hour = "18";
    saveExisting(1, form);
    EXPECT_EQ(value("Report", "Type"), "2");
    EXPECT_EQ(value("Report", "Time"), "18:00");
}

TEST_F(SaveWriteTest, MissingFolderIsReportedAndCreatesNothing)
{
    // The folder is named but never made, so the save has nowhere to write and must not create it.
    test::useSettingsOf(state, dir, "missing/QUILLMO.INI");
    const SaveOutcome outcome = saveNew(backup());
    EXPECT_EQ(outcome.result, SaveOutcome::Result::failed);
    // rfind from position 0 can match at the start alone, so a result of 0 means that the message
    // begins with these words.
    EXPECT_EQ(outcome.message.rfind("The task was not saved: ", 0), 0u) << outcome.message;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}

// A full disk, played by a file-size limit in a child process: the save is reported as failed
// and the file keeps every byte it had.
TEST_F(SaveWriteTest, FullDiskIsReportedAndLeavesTheFileAsItWas)
{
    saveNew(backup());
    const std::string before = file();
    const pid_t child = ::fork();
    // A negative number means that the fork failed and there is no child to wait for.
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Ignoring SIGXFSZ turns a write past the limit into an error that the save can report; by
        // default the signal would end the child.
        std::signal(SIGXFSZ, SIG_IGN);
        // The limit is the size of the file as it stands. With a second task the text is longer,
        // so it cannot be written in full.
        const rlimit limit{before.size(), before.size()};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Runs in the child, which cannot pass on a failed expectation; its findings go back as
        // the exit code. It leaves through _exit so that the parent's clean-up and test code do
        // not run a second time.
        const SaveOutcome outcome = saveNew(report());
        const bool reported = outcome.result == SaveOutcome::Result::failed
            && outcome.message.rfind("The task was not saved: ", 0) == 0;
        ::_exit(reported ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Both parts are needed: a child ended by a signal has no exit code to go by.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(file(), before);
}

TEST_F(SaveWriteTest, ASaveThatCannotTakeTheLockFailsAndWritesNothing)
{
    saveNew(backup());
    const std::string before = file();
    // The lock is taken after the first save, which needs it free, and held until the test ends.
    test::HeldLock held(test::saveLockOf(state.settingsFile()));
    const SaveOutcome outcome = saveNew(report());
    EXPECT_EQ(outcome.result, SaveOutcome::Result::failed);
    EXPECT_EQ(outcome.message.rfind("The task was not saved: ", 0), 0u) << outcome.message;
    EXPECT_NE(outcome.message.find("lock"), std::string::npos) << outcome.message;
    EXPECT_EQ(file(), before);
}

// The first save into a new file keeps the order its date was given in: American=1 for month
// first; day first needs no key. A file that holds keys without it keeps reading day first.
TEST_F(SaveWriteTest, ANewFileKeepsAMonthFirstOrderAndAnExistingFileGetsNoKey)
{
    state.AmericanDates = 1;
    ASSERT_EQ(saveNew(backup()).taskNo, 1);
    EXPECT_EQ(value("General", "American"), "1");
    // The date boxes of backup() hold 05 and 03; month first, that is 3 May.
    EXPECT_EQ(value("Backup", "DateMonth"), "5");
    EXPECT_EQ(value("Backup", "DateDay"), "3");

    // The state still has month first, but this file holds a key and no American, so the save must
    // not add one.
    dir.write("QUILLMO.INI", "[General]\nNoTasks=0\n");
    ASSERT_EQ(saveNew(report()).taskNo, 1);
    EXPECT_EQ(value("General", "American"), "<none>");

    // An empty file with day first: that order is the one meant when the key is missing, so none
    // is written.
    dir.write("QUILLMO.INI", "");
    state.AmericanDates = 0;
    ASSERT_EQ(saveNew(backup()).taskNo, 1);
    EXPECT_EQ(value("General", "American"), "<none>");
}

}  // namespace
}  // namespace quill
