/*
 * Changes one piece of a sound settings file at a time and checks that the problems found carry
 * the right line, task name and message. The variants come from one base text, kSound, through
 * replaced(), so the expected line numbers count along its numbered lines, moved by whatever lines
 * a change adds or takes out. Further tests cover month-first dates and a check limited to some of
 * the tasks. The last part gives readRuleText the words of a rule and compares the fields it reads
 * from them.
 */
#include "store/settingscheck.h"

#include "store/ruletext.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace quill {

// Stands outside the unnamed namespace because GoogleTest finds PrintTo through the namespace of
// the argument's type, and SettingsProblem belongs to quill itself. The row types below are in the
// unnamed namespace, and so are their printers.
void PrintTo(const SettingsProblem &p, std::ostream *out) { *out << p.line << ": " << p.task << ": " << p.message; }

namespace {

// A sound file of one task of each rule, each key on a line of its own (lines counted below).
constexpr const char *kSound = "[General]\n"       // 1
                               "NoTasks=3\n"       // 2
                               "Task1=Backup\n"    // 3
                               "Task2=Report\n"    // 4
                               "Task3=Payroll\n"   // 5
                               "[Backup]\n"        // 6
                               "Type=1\n"          // 7
                               "DateDay=29\n"      // 8
                               "DateMonth=2\n"     // 9
                               "DateYear=2024\n"   // 10
                               "Time=09:30\n"      // 11
                               "Path=/bin/true\n"  // 12
                               "CmdLine=\n"        // 13
                               "WinStyle=1\n"      // 14
                               "[Report]\n"        // 15
                               "Type=2\n"          // 16
                               "Every=12\n"        // 17
                               "In=1\n"            // 18
                               "Time=17:00\n"      // 19
                               "Path=/bin/echo\n"  // 20
                               "Paused=1\n"        // 21
                               "[Payroll]\n"       // 22
                               "Type=3\n"          // 23
                               "DayNo=31\n"        // 24
                               "Time=08:00\n"      // 25
                               "Path=/bin/true\n"  // 26
                               "CatchUp=0\n";      // 27

// Changes the first match and no other, so a piece that occurs twice in the text, such as
// Path=/bin/true, would be changed in [Backup] alone. If the piece is not there, the expectation
// names it and the replace at npos throws std::out_of_range.
std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

struct FileCase {
    const char *label;
    std::string from, to;  // one change to the sound file
    // Compared as a whole vector, so the order of the problems counts as well as their number.
    std::vector<SettingsProblem> expected;
};

void PrintTo(const FileCase &c, std::ostream *out) { *out << c.label; }

const FileCase kFiles[] = {
    {"Sound", "", "", {}},
    // The editor's checks, each at the line of the key it is about.
    {"HourOfTheEditor", "Time=09:30", "Time=24:30", {{11, "Backup", "Invalid Hour number selected for execution time"}}},
    {"YearOfThreeDigits", "DateYear=2024", "DateYear=0320", {{10, "Backup", "DateYear must be a whole number from 1000 to 9999"}}},
    {"LeapDayOfAnotherYear", "DateYear=2024", "DateYear=2023", {{8, "Backup", "Invalid Day given for Date"}}},
    {"DayNumber", "DayNo=31", "DayNo=32", {{24, "Payroll", "Invalid Day of the Month"}}},
    {"NoPath", "Path=/bin/echo\n", "", {{15, "Report", "No program or shortcut selected"}}},
    {"NameInUseIsSaidForBoth", "Task3=Payroll", "Task3=backup", {{3, "Backup", "That Task Name is already in use. Please use a different one."}, {5, "backup", "That Task Name is already in use. Please use a different one."}}},
    // The file's own rules.
    {"TimeNotInItsForm", "Time=17:00", "Time=7:00", {{19, "Report", "Time must be HH:MM"}}},
    {"NoType", "Type=3\n", "", {{22, "Payroll", "Type must be 1, 2 or 3"}}},
    {"RecurrenceCode", "Every=12", "Every=39", {{17, "Report", "Every must be a whole number from 1 to 38"}}},
    {"WindowStyle", "WinStyle=1", "WinStyle=6", {{14, "Backup", "WinStyle must be a whole number from 1 to 5"}}},
    {"FlagValue", "Paused=1", "Paused=yes", {{21, "Report", "Paused must be 0 or 1"}}},
    {"MisspeltKey", "Paused=1", "Pasued=1", {{21, "Report", "unknown key 'Pasued'"}}},
    {"KeysAreNamedInAnyCase", "Paused=1", "paused=1", {}},
    // A run's policy: each key in its range, an empty value leaving it unset.
    {"RunPolicyKeys", "Paused=1", "IfRunning=2\nStopAfter=10080\nRetry=1\nRetryEvery=\nKeepAwake=1\nCatchUpWithin=744", {}},
    {"IfRunningOutOfRange", "Paused=1", "IfRunning=3", {{21, "Report", "IfRunning must be 0, 1 or 2"}}},
    {"StopAfterOfAWeekAndMore", "Paused=1", "StopAfter=10081", {{21, "Report", "StopAfter must be a whole number from 1 to 10080"}}},
    {"RetryOfNone", "Paused=1", "Retry=0", {{21, "Report", "Retry must be a whole number from 1 to 10"}}},
    {"RetryEveryInWords", "Paused=1", "RetryEvery=five", {{21, "Report", "RetryEvery must be a whole number from 1 to 1440"}}},
    {"KeepAwakeOff", "Paused=1", "KeepAwake=0", {{21, "Report", "KeepAwake must be 1"}}},
    {"CatchUpWithinAMonthAndMore", "Paused=1", "CatchUpWithin=745", {{21, "Report", "CatchUpWithin must be a whole number from 1 to 744"}}},
    {"CountAboveTheNames", "NoTasks=3", "NoTasks=4", {{1, "", "Task4 holds no task name, but NoTasks is 4"}}},
    {"NameAboveTheCount", "NoTasks=3", "NoTasks=2", {{5, "", "Task3 names a task beyond NoTasks (2), so it would not be loaded"}}},
    {"CountNotANumber", "NoTasks=3", "NoTasks=three", {{2, "", "NoTasks must be a whole number from 0 to 100"}, {3, "", "Task1 names a task beyond NoTasks (0), so it would not be loaded"}, {4, "", "Task2 names a task beyond NoTasks (0), so it would not be loaded"}, {5, "", "Task3 names a task beyond NoTasks (0), so it would not be loaded"}}},
    {"NoSection", "[Payroll]", "[Payrol]", {{5, "Payroll", "there is no section [Payroll] for this task"}}},
    {"UnknownListKey", "NoTasks=3\n", "NoTasks=3\nNotice=0\n", {{3, "", "unknown key 'Notice' in [General]"}}},
    // What the loader would say of the file as a whole.
    {"LineThatIsNoSetting", "NoTasks=3\n", "NoTasks=3\n\x9f\x93garbage\n", {{3, "", "1 line is no setting (a [section], or a key=value line)"}}},
    {"TasksAndNoList", "[General]\nNoTasks=3\nTask1=Backup\nTask2=Report\nTask3=Payroll\n", "", {{0, "", "[General] has no NoTasks, so it reads as 0"}, {0, "", "The next save writes the task list of [General] again, with the 3 tasks the file holds: "
                                                                                                                                                                "Backup, Report, Payroll, task sections that no name of [General] points to"}}},
    // A section nothing names is not looked at.
    {"LeftoverSection", "[Payroll]", "[Old]\nTime=bad\n[Old]\n[Payroll]", {}},
    // A second line of a name only the first of which counts.
    {"KeyGivenTwice", "Paused=1\n", "Paused=1\ntime=18:00\n", {{22, "Report", "time is given more than once; only the first one counts"}}},
    {"SectionGivenTwice", "CatchUp=0\n", "CatchUp=0\n[report]\nTime=18:00\n", {{28, "Report", "[report] is given more than once; only the first one counts"}}},
    {"ListKeyGivenTwice", "Task3=Payroll\n", "Task3=Payroll\nNoTasks=4\n", {{6, "", "NoTasks is given more than once; only the first one counts"}}},
};

class SettingsCheckTest : public testing::TestWithParam<FileCase> {};

TEST_P(SettingsCheckTest, FindsEachProblemAtItsLine)
{
    const FileCase &c = GetParam();
    // An empty piece to look for marks the row that takes the sound file as it is.
    const std::string text = c.from.empty() ? kSound : replaced(kSound, c.from, c.to);
    EXPECT_EQ(checkSettings(IniDocument(text)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsCheckTest, testing::ValuesIn(kFiles),
                         [](const auto &row) { return std::string(row.param.label); });

TEST(SettingsCheck, MonthFirstDatesAreCheckedMonthFirst)
{
    // 2/30 is no date either way round; 12/25 is one only month first.
    std::string text = replaced(kSound, "NoTasks=3", "NoTasks=3\nAmerican=1");
    // The date becomes 25 December. With American=1 the form holds it as 12, then 25; a check that
    // read those two day first would see month 25 and report it, so an empty result shows that the
    // file's order was used.
    text = replaced(text, "DateDay=29", "DateDay=25");
    text = replaced(text, "DateMonth=2", "DateMonth=12");
    EXPECT_TRUE(checkSettings(IniDocument(text)).empty());
    EXPECT_EQ(taskFormOf(IniDocument(text), 1, 1).date[0], "12");
}

TEST(SettingsCheck, OnlyTheTasksAskedForAreChecked)
{
    // Both Backup (task 1) and Payroll (task 3) are made faulty. The call asks for tasks 2 and 3,
    // so the impossible time of task 1 must not be reported.
    const std::string text = replaced(replaced(kSound, "Time=09:30", "Time=99:99"), "DayNo=31", "DayNo=0");
    const auto problems = checkListedTasks(IniDocument(text), 2, 3);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].task, "Payroll");
}

struct RuleCase {
    const char *label;
    const char *text;
    // Rule 0 stands for a text that cannot be read. The test compares the fields of the row's own
    // rule alone, so the 1s for every and in are mere fillers in the rows of rules 0, 1 and 3.
    int rule, every, in;
    std::array<std::string, 3> date;
    std::string dayNo;
};

void PrintTo(const RuleCase &c, std::ostream *out) { *out << c.label; }

// In the rows of rule 2, in is 1 for every month and otherwise the month's number plus 1, so
// March, month 3, gives 4. Letter case does not matter there. Dates and day numbers keep their
// digits as written: 05 stays 05 and 5 stays 5. One digit is enough for a day or month, but a year
// of two digits makes the text unreadable.
const RuleCase kRules[] = {
    {"Date", "05-03-2027", 1, 1, 1, {"05", "03", "2027"}, ""},
    {"DateOfOneDigitFields", "5-3-2027", 1, 1, 1, {"5", "3", "2027"}, ""},
    {"RecurringInEveryMonth", "Every Weekday", 2, 9, 1, {}, ""},
    {"RecurringAsListed", "The 2nd Friday in Every Month", 2, 23, 1, {}, ""},
    {"RecurringInOneMonth", "every monday in march", 2, 3, 4, {}, ""},
    {"DayNumber", "Day Number: 05", 3, 1, 1, {}, "05"},
    {"DayNumberOutOfRangeIsLeftToTheCheck", "Day Number: 32", 3, 1, 1, {}, "32"},
    {"TwoDigitYear", "05-03-27", 0, 1, 1, {}, ""},
    {"UnknownWeekday", "Every Blursday", 0, 1, 1, {}, ""},
    {"UnknownMonth", "Every Monday in Marsh", 0, 1, 1, {}, ""},
};

class RuleTextTest : public testing::TestWithParam<RuleCase> {};

TEST_P(RuleTextTest, ReadsTheListsTexts)
{
    const RuleCase &c = GetParam();
    const RuleFields fields = readRuleText(c.text, 0);
    EXPECT_EQ(fields.rule, c.rule);
    // The result must be true exactly when a rule was read, so a caller can test either one; a
    // mismatch prints the reader's own error.
    EXPECT_EQ(static_cast<bool>(fields), c.rule != 0) << fields.error;
    if (c.rule == 1) {
        EXPECT_EQ(fields.date, c.date);
    }
    if (c.rule == 2) {
        EXPECT_EQ(fields.every, c.every);
        EXPECT_EQ(fields.in, c.in);
    }
    if (c.rule == 3) {
        EXPECT_EQ(fields.dayNo, c.dayNo);
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, RuleTextTest, testing::ValuesIn(kRules),
                         [](const auto &row) { return std::string(row.param.label); });

}  // namespace
}  // namespace quill
