/*
 * Runs parseCommandLine over a table of argument lists, one test a row, and compares the outcome
 * with the action, error text, window flag, settings file and task name the row expects. parse()
 * puts the program's name in front as main() would get it, and refusal() builds the full error
 * line from its reason. What the table has no column for (the JSON flag, the new task's fields,
 * the import file) has tests of its own, as have the usage and version texts.
 */
#include "app/commandline.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace quill {
namespace {

using Action = CommandLine::Action;

// Rows fill these fields by position, so a new field belongs at the end with a default, as
// taskName has, or every row must change.
struct LineCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // and underscores; GoogleTest stops at start-up otherwise.
    const char *name;
    std::vector<const char *> arguments;  // after the program's name
    Action action;
    bool invisible;
    std::string settingsFile;
    // Compared in every row: an empty text means that the parser must report no error.
    std::string error;
    std::string taskName = {};
};

// GoogleTest finds this through the namespace of LineCase and prints the row by its name; without
// it a failure would show the bytes of the struct.
void PrintTo(const LineCase &c, std::ostream *out) { *out << c.name; }

// Takes the list by value, so putting the program's name in front leaves the table's row as it is.
CommandLine parse(std::vector<const char *> arguments)
{
    // An empty list thus gives a count of 1. No null pointer follows the last argument, unlike in
    // main(), so the count is the parser's only limit.
    arguments.insert(arguments.begin(), "quillmorrow");
    return parseCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

// The whole line with its newline, since errors are compared exactly: "unknown option '-h'"
// becomes "quillmorrow: unknown option '-h' (see quillmorrow --help)" and a line end.
std::string refusal(const std::string &why)
{
    return "quillmorrow: " + why + " (see quillmorrow --help)\n";
}

// Several rows fix what wins when arguments meet. "invisible" counts only as the sole word, and
// beside --list it is a task name instead. A value begins after the first equals sign, so
// --settings=a=b.ini names a=b.ini. An unknown option is refused even with --help after it.
const LineCase kLines[] = {
    {"Nothing", {}, Action::run, false, "", ""},
    {"Invisible", {"invisible"}, Action::run, true, "", ""},
    {"InvisibleAnyCase", {"InViSiBlE"}, Action::run, true, "", ""},
    {"InvisibleAndMoreShowsTheWindow", {"invisible", "now"}, Action::run, false, "", ""},
    {"AnotherWordShowsTheWindow", {"visible"}, Action::run, false, "", ""},
    {"SettingsThenWord", {"--settings", "my.ini", "invisible"}, Action::run, true, "my.ini", ""},
    {"WordThenSettingsWithEquals", {"invisible", "--settings=a=b.ini"}, Action::run, true, "a=b.ini", ""},
    {"SettingsLastWins", {"--settings", "a", "--settings", "b"}, Action::run, false, "b", ""},
    {"SettingsValueMayStartWithDash", {"--settings", "-x.ini"}, Action::run, false, "-x.ini", ""},
    {"DoubleDashEndsOptions", {"--", "--help"}, Action::run, false, "", ""},
    {"LoneDashIsAWord", {"-"}, Action::run, false, "", ""},
    {"Help", {"--help"}, Action::help, false, "", ""},
    {"HelpAmongOthers", {"invisible", "--help"}, Action::help, true, "", ""},
    {"Version", {"--version"}, Action::version, false, "", ""},
    {"List", {"--list", "--settings", "my.ini"}, Action::list, false, "my.ini", ""},
    {"ListTakesAWordAsTheTaskName", {"invisible", "--list"}, Action::list, false, "", "", "invisible"},
    {"ListOneTask", {"--list", "Report", "--json"}, Action::list, false, "", "", "Report"},
    {"ListTwoNames", {"--list", "a", "b"}, Action::refuse, false, "", refusal("--list takes one task name at most")},
    {"Run", {"--run", "Report"}, Action::runTask, false, "", "", "Report"},
    {"RunWithEquals", {"--run=Daily backup"}, Action::runTask, false, "", "", "Daily backup"},
    {"Pause", {"--settings", "my.ini", "--pause", "Report"}, Action::pause, false, "my.ini", "", "Report"},
    {"Resume", {"--resume", "Report"}, Action::resume, false, "", "", "Report"},
    {"PauseWithoutName", {"--pause"}, Action::refuse, false, "", refusal("option '--pause' needs a value: --pause NAME")},
    {"JsonWithRun", {"--run", "x", "--json"}, Action::refuse, false, "", refusal("option '--json' goes with --list")},
    {"JsonWithoutList", {"--json"}, Action::refuse, false, "", refusal("option '--json' goes with --list")},
    {"UnknownLongOption", {"--list-all"}, Action::refuse, false, "", refusal("unknown option '--list-all'")},
    {"UnknownShortOption", {"-h"}, Action::refuse, false, "", refusal("unknown option '-h'")},
    {"UnknownNamedWithoutItsValue", {"--colour=red"}, Action::refuse, false, "", refusal("unknown option '--colour'")},
    {"UnknownStopsHelp", {"--bogus", "--help"}, Action::refuse, false, "", refusal("unknown option '--bogus'")},
    {"SettingsWithoutFile", {"--settings"}, Action::refuse, false, "", refusal("option '--settings' needs a value: --settings FILE")},
    {"SettingsWithEmptyFile", {"--settings="}, Action::refuse, false, "", refusal("option '--settings' needs a value: --settings FILE")},
    {"ValueForAFlag", {"--version=2"}, Action::refuse, false, "", refusal("option '--version' takes no value")},
    {"Edit", {"--edit"}, Action::edit, false, "", ""},
    {"Add", {"--add", "Report", "--at", "17:00", "--on", "Every Day", "--program", "/bin/true"}, Action::add, false, "", "", "Report"},
    {"AddWithoutItsFields", {"--add", "Report", "--at", "17:00"}, Action::refuse, false, "", refusal("--add needs --on, --program")},
    {"FieldWithoutAdd", {"--delete", "Report", "--on", "Every Day"}, Action::refuse, false, "", refusal("option '--on' goes with --add")},
    {"UnknownStyle", {"--style", "tiny"}, Action::refuse, false, "", refusal("option '--style' takes normal, minimized, maximized or hidden")},
    {"SetWithoutItsValue", {"--set", "Paused"}, Action::refuse, false, "", refusal("option '--set' needs a value: --set KEY=VALUE")},
    {"Delete", {"--delete", "Report"}, Action::deleteTask, false, "", "", "Report"},
    {"Export", {"--export"}, Action::exportTasks, false, "", ""},
    {"ImportFromStandardInput", {"--import", "-"}, Action::importTasks, false, "", ""},
};

class CommandLineTest : public testing::TestWithParam<LineCase> {};

// The action and the error are both checked before the early return, so a row refused by mistake
// also shows the parser's reason.
TEST_P(CommandLineTest, Reads)
{
    const LineCase &c = GetParam();
    const CommandLine line = parse(c.arguments);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.error, c.error);
    // The false and the empty strings in a refused row only fill their places; what the parser
    // leaves in these fields after a refusal is not tested.
    if (c.action == Action::refuse)
        return;
    EXPECT_EQ(line.invisible, c.invisible);
    EXPECT_EQ(line.settingsFile, c.settingsFile);
    EXPECT_EQ(line.taskName, c.taskName);
}

// Names each test after its row, as in Arguments/CommandLineTest.Reads/Help, instead of by its
// index.
INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineTest, testing::ValuesIn(kLines),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(CommandLineJson, GoesWithList)
{
    // --json comes first here, so the parser may not refuse it before it has seen whether --list
    // follows.
    EXPECT_TRUE(parse({"--json", "--list"}).json);
    EXPECT_FALSE(parse({"--list"}).json);
}

TEST(CommandLineAdd, KeepsEveryFieldOfTheNewTask)
{
    const CommandLine line = parse({"--add", "Report", "--at", "7:05", "--on", "Day Number: 5", "--program", "x",
                                    "--args=", "--style", "hidden", "--set", "Paused=1", "--set=CatchUp=1"});
    // Stops here on a refusal and prints its reason, rather than a mismatch for each field below.
    ASSERT_EQ(line.action, Action::add) << line.error;
    EXPECT_EQ(line.newTask.at, "7:05");
    EXPECT_EQ(line.newTask.on, "Day Number: 5");
    EXPECT_EQ(line.newTask.program, "x");
    EXPECT_EQ(line.newTask.args, "");  // empty parameters are parameters
    EXPECT_EQ(line.newTask.winStyle, 5);
    // Both spellings of --set add to one list, in the order given, and each entry keeps its own
    // equals sign.
    EXPECT_EQ(line.newTask.keys, (std::vector<std::string>{"Paused=1", "CatchUp=1"}));
    EXPECT_EQ(parse({"--import", "tasks.json"}).importFile, "tasks.json");
}

TEST(CommandLineTexts, UsageNamesEveryOptionAndVersionIsOneLine)
{
    const std::string usage = usageText();
    EXPECT_TRUE(usage.starts_with("Usage: quillmorrow "));
    // This list is kept by hand: a new option is checked only once it is added here, spelled with
    // its placeholder as the usage text shows it.
    for (const char *option : {"--settings FILE", "--list", "--json", "--run NAME", "--pause NAME",
                               "--resume NAME", "--help", "--version", "invisible", "--edit",
                               "--add NAME", "--at HH:MM", "--on RULE", "--program PATH", "--args TEXT",
                               "--style", "--set KEY=VALUE", "--delete NAME", "--export", "--import FILE"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    EXPECT_EQ(versionText(), "quillmorrow 1.0\n");
}

}  // namespace
}  // namespace quill
