// The schedule options' keys as the file holds them: what each means, what cannot mean
// anything (said once, naming the task and key, the task keeping its date rule alone), what a
// save writes and takes out, and what the other saves leave alone.
#include "store/scheduleoptions.h"

#include "platform/ini/profile.h"
#include "store/loadtasks.h"
#include "store/settingscheck.h"
#include "store/tasksave.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

std::string fileWith(const std::string &jobKeys)
{
    return "[General]\nNoTasks=2\nTask1=Job\nTask2=Other\n"
           "[Job]\nType=2\nEvery=1\nIn=1\nTime=09:00\nPath=/bin/true\nCmdLine=\nWinStyle=1\n"
        + jobKeys + "[Other]\nType=3\nDayNo=31\nTime=12:00\nPath=/bin/true\nCmdLine=\nWinStyle=1\n";
}

struct FaultCase {
    const char *name;
    const char *keys;  // of the task at 09:00
    const char *key;   // the key at fault
    const char *message;
};

void PrintTo(const FaultCase &c, std::ostream *os) { *os << c.name; }

class OptionFault : public testing::TestWithParam<FaultCase> {};

TEST_P(OptionFault, IsSaidWithItsKeyAndLeavesTheDateRuleAlone)
{
    const FaultCase &c = GetParam();
    // Weekdays=2 is sound and follows the row's own keys. In the rows that give Weekdays
    // themselves it is a second line of that key, and the fault they expect shows that the first
    // line counts.
    const IniDocument doc(fileWith(std::string(c.keys) + "Weekdays=2\n"));
    // The task's time goes in as minutes after midnight: 9 * 60 is 540, the same as Time=09:00 in
    // the text. RepeatUntil=08:59 is 539, and so a fault.
    const ScheduleOptionsRead read = readScheduleOptions(doc, "Job", 9 * 60);
    ASSERT_EQ(read.faults.size(), 1u);
    EXPECT_EQ(read.faults[0].key, c.key);
    EXPECT_EQ(read.faults[0].message, c.message);
    EXPECT_FALSE(read.options.any());  // Weekdays=2 is left unread too
}

// Where a row gives a second key, that one is sound, so the fault belongs to the key named:
// Repeat=5 goes with both RepeatUntil rows, and EveryWeeks=1 comes with a From date. 2027 is no
// leap year, which makes its 29 February a fault.
INSTANTIATE_TEST_SUITE_P(
    Keys, OptionFault,
    testing::Values(
        FaultCase{"RepeatZero", "Repeat=0\n", kRepeatKey, "Invalid Repeat: give the minutes between starts, from 1 to 720"},
        FaultCase{"Repeat9999", "Repeat=9999\n", kRepeatKey, "Invalid Repeat: give the minutes between starts, from 1 to 720"},
        FaultCase{"RepeatWords", "Repeat=often\n", kRepeatKey, "Invalid Repeat: give the minutes between starts, from 1 to 720"},
        FaultCase{"RepeatUntilNoTime", "Repeat=5\nRepeatUntil=24:00\n", kRepeatUntilKey,
                  "Invalid time given for Repeat Until (HH:MM, 00:00 to 23:59)"},
        FaultCase{"RepeatUntilBeforeTheTime", "Repeat=5\nRepeatUntil=08:59\n", kRepeatUntilKey,
                  "Repeat Until must not be before the task's time"},
        FaultCase{"WeekdayEight", "Weekdays=2,8\n", kWeekdaysKey,
                  "Invalid Weekdays: give weekday numbers from 1 (Sunday) to 7 (Saturday), separated by commas"},
        FaultCase{"NoWeekday", "Weekdays=\n", kWeekdaysKey, "No weekday selected"},
        FaultCase{"OrLastDayTwo", "OrLastDay=2\n", kOrLastDayKey, "Invalid Or Last Day: it must be 1 (or 0 for off)"},
        FaultCase{"ThirtiethOfFebruary", "From=2027-02-30\n", kFromKey,
                  "Invalid From date (YYYY-MM-DD, a day of the calendar)"},
        FaultCase{"TwentyNinthOfACommonFebruary", "Until=2027-02-29\n", kUntilKey,
                  "Invalid Until date (YYYY-MM-DD, a day of the calendar)"},
        FaultCase{"UntilBeforeFrom", "From=2027-03-01\nUntil=2027-02-28\n", kUntilKey,
                  "The Until date must not be before the From date"},
        FaultCase{"EveryWeeksWithoutFrom", "EveryWeeks=2\n", kEveryWeeksKey,
                  "Every Weeks needs a From date to count the weeks from"},
        FaultCase{"EveryWeek", "From=2027-01-04\nEveryWeeks=1\n", kEveryWeeksKey,
                  "Invalid Every Weeks number: give one from 2 to 52"}),
    [](const auto &row) { return std::string(row.param.name); });

class OptionsInTheFile : public testing::Test {
protected:
    // Writes the text as the settings file, points state at it and loads it. The loader fills both
    // state.table and list, so a test can look at either one after this call.
    std::vector<LoadProblem> load(const std::string &text)
    {
        dir.write("QUILLMO.INI", text);
        state.AppDir = dir.dir();
        state.settings.file = dir.file("QUILLMO.INI");
        return LoadTasks(state, list);
    }
    std::string file() const { return readProfile(state.settings.file).text(); }

    test::TempDir dir;
    AppState state;
    PlainTaskList list;
};

// The line keeps the name, the time and the rule text where the readers take them from.
TEST_F(OptionsInTheFile, TheListLineAddsThemInTheWordsOfTheListing)
{
    EXPECT_TRUE(load(fileWith("Repeat=15\nRepeatUntil=17:00\nWeekdays=2,4,6\nFrom=2027-01-04\nUntil=2027-06-30\n"
                              "EveryWeeks=2\n"))
                    .empty());
    // EveryWeeks is the last key in the file, yet its words come before those of From and Until:
    // the line has an order of its own. The lines count from 0 and the table from 1, so lines[0]
    // and TaskDesc[1] are the same task.
    EXPECT_EQ(list.lines[0], "Job 09:00 Every Day in Every Month, every 15 min until 17:00, on Mon Wed Fri, every 2 weeks, "
                             "from 2027-01-04, until 2027-06-30");
    // The table keeps the rule's words and the options apart; the line of the list joins the two.
    EXPECT_EQ(state.table.TaskDesc[1], "Every Day in Every Month");
    EXPECT_EQ(state.table.TaskOptions[1].repeat, 15);
    EXPECT_TRUE(load(fileWith("")).empty());
    EXPECT_EQ(list.lines[1], "Other 12:00 Day Number: 31");
}

TEST_F(OptionsInTheFile, AValueThatCannotMeanAnythingIsAProblemOfItsTask)
{
    const std::vector<LoadProblem> problems = load(fileWith("Repeat=0\nWeekdays=8\n"));
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].task, 1);
    EXPECT_EQ(problems[0].detail, "Task 1 (Job): Repeat is \"0\": Invalid Repeat: give the minutes between starts, "
                                  "from 1 to 720; the task keeps its date rule alone");
    EXPECT_TRUE(problems[1].detail.starts_with("Task 1 (Job): Weekdays is \"8\": Invalid Weekdays"));
    EXPECT_EQ(list.lines[0], "Job 09:00 Every Day in Every Month");
    EXPECT_FALSE(state.table.TaskOptions[1].any());
    // The check of the file's text finds as many problems as the load did.
    EXPECT_TRUE(checkSettings(IniDocument(file())).size() == 2);
}

// Saving another task leaves the keys it does not know as they are, faults and all.
TEST_F(OptionsInTheFile, ASaveOfAnotherTaskKeepsThem)
{
    // One faulty value and one sound one, to show that the save touches neither.
    load(fileWith("Repeat=0\nOrLastDay=1\n"));
    state.NewTask = 0;
    state.EditTaskNo = 2;
    // The form leaves scheduleOptions unset, and the save then adds no Repeat key to [Other].
    TaskForm other{"12", "30", 3, {}, 1, 1, "30", "/bin/true", "", 1, "Other", std::string("Other")};
    ASSERT_EQ(saveTask(state, other).result, SaveOutcome::Result::saved);
    const IniDocument saved(file());
    EXPECT_EQ(saved.value("Job", kRepeatKey), "0");
    EXPECT_EQ(saved.value("Job", kOrLastDayKey), "1");
    EXPECT_FALSE(saved.value("Other", kRepeatKey));
}

// The editor's save writes the options given and takes out the keys no longer set; one whose
// options fail is refused with the option's message and writes nothing.
TEST_F(OptionsInTheFile, TheTasksOwnSaveWritesWhatIsSetAndTakesOutTheRest)
{
    load(fileWith("Repeat=10\nFrom=2027-01-04\nEveryWeeks=3\n"));
    state.NewTask = 0;
    state.EditTaskNo = 1;
    TaskForm job{"09", "00", 2, {}, 1, 1, "", "/bin/true", "", 1, "Job", std::string("Job")};
    // From and EveryWeeks are in the file but not among these texts, so the save has to remove
    // them, while Repeat goes from 10 to 20.
    job.scheduleOptions = ScheduleOptionTexts{.repeat = "20", .weekdays = "2,3", .until = "2027-12-31"};
    ASSERT_EQ(saveTask(state, job).result, SaveOutcome::Result::saved);
    const IniDocument saved(file());
    EXPECT_EQ(saved.value("Job", kRepeatKey), "20");
    EXPECT_EQ(saved.value("Job", kWeekdaysKey), "2,3");
    EXPECT_EQ(saved.value("Job", kUntilKey), "2027-12-31");
    EXPECT_FALSE(saved.value("Job", kFromKey));
    EXPECT_FALSE(saved.value("Job", kEveryWeeksKey));
    EXPECT_FALSE(saved.value("Job", kRepeatUntilKey));

    // The end of the repeat is held against the form's new time, not the one in the file: 17:00
    // would do for the stored 09:00 but lies before 18:00.
    job.hour = "18";
    job.scheduleOptions->repeatUntil = "17:00";
    const SaveOutcome refused = saveTask(state, job);
    EXPECT_EQ(refused.result, SaveOutcome::Result::refused);
    EXPECT_EQ(refused.message, "Repeat Until must not be before the task's time");
    EXPECT_EQ(file(), saved.text());
}

TEST(WholeFileCheck, NamesTheLineOfTheKeyAtFault)
{
    const std::vector<SettingsProblem> problems = checkSettings(IniDocument(fileWith("EveryWeeks=2\n")));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], (SettingsProblem{13, "Job", "Every Weeks needs a From date to count the weeks from"}));
    // A repeat that ends at the task's own time is accepted, and OrLastDay=0 means off, so neither
    // is a problem.
    EXPECT_TRUE(checkSettings(IniDocument(fileWith("Repeat=5\nRepeatUntil=09:00\nOrLastDay=0\n"))).empty());
}

}  // namespace
}  // namespace quill
