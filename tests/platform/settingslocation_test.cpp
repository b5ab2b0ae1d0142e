/*
 * Follows the settings file from the choice of its path to the first save. chooseSettingsLocation
 * decides from a SettingsFacts value alone in the table tests, so paths such as /home/ann need not
 * exist; settingsFacts fills such a value from the disk and the environment. The chosen location
 * carries makeFolderOnSave, which makeSettingsFolder obeys: without it no folder is made, and
 * success is still reported.
 */
#include "platform/files/settingslocation.h"
#include "store/tasksave.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <sys/stat.h>

using quill::test::TempDir;

namespace quill {
namespace {

struct ChoiceCase {
    const char *name;
    SettingsFacts facts;
    SettingsLocation expected;
};

void PrintTo(const ChoiceCase &c, std::ostream *out) { *out << c.name; }

SettingsFacts installed(std::string xdgConfigHome = "", std::string home = "/home/ann")
{
    // The values go in by position, so they must keep to the member order of SettingsFacts. Both
    // flags start as false: no settings file beside the program, and a program folder that cannot
    // be written.
    return {"/usr/bin/", "", false, false, std::move(xdgConfigHome), std::move(home)};
}

SettingsFacts with(SettingsFacts facts, void (*change)(SettingsFacts &))
{
    // facts is a copy, so each row changes its own set and leaves the others alone.
    change(facts);
    return facts;
}

// The rows fix the precedence: a given file, then the program's folder if it is writable or
// already holds the file, then an absolute XDG_CONFIG_HOME, then .config in the home folder. With
// "conf" as XDG_CONFIG_HOME and /home/ann as home, the relative value is passed over and the file
// is /home/ann/.config/quillmorrow/QUILLMO.INI. With neither, the program's folder is used even
// though it is not writable.
const ChoiceCase kChoices[] = {
    {"OwnFolderWritable",
     with(installed(), [](SettingsFacts &f) { f.appDirWritable = true; }),
     {"/usr/bin/QUILLMO.INI", false}},
    {"FileBesideProgramInAFolderNotWritable",
     with(installed(), [](SettingsFacts &f) { f.fileBesideProgram = true; }),
     {"/usr/bin/QUILLMO.INI", false}},
    {"InstalledGoesToTheConfigHome", installed(), {"/home/ann/.config/quillmorrow/QUILLMO.INI", true}},
    {"XdgConfigHomeWins", installed("/srv/conf"), {"/srv/conf/quillmorrow/QUILLMO.INI", true}},
    {"RelativeXdgConfigHomeIgnored", installed("conf"), {"/home/ann/.config/quillmorrow/QUILLMO.INI", true}},
    {"NoHomeAtAllKeepsTheProgramsFolder", installed("", ""), {"/usr/bin/QUILLMO.INI", false}},
    {"GivenFileWinsOverAll",
     with(installed(), [](SettingsFacts &f) { f.givenFile = "/tmp/mine.ini"; f.fileBesideProgram = true; }),
     {"/tmp/mine.ini", false}},
};

class SettingsChoiceTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(SettingsChoiceTest, PicksTheFile)
{
    const ChoiceCase &c = GetParam();
    const SettingsLocation location = chooseSettingsLocation(c.facts);
    EXPECT_EQ(location.file, c.expected.file);
    EXPECT_EQ(location.makeFolderOnSave, c.expected.makeFolderOnSave);
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsChoiceTest, testing::ValuesIn(kChoices),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(SettingsFacts, ReadFromTheFilesAndTheEnvironment)
{
    TempDir appDir;
    ::setenv("XDG_CONFIG_HOME", "/somewhere", 1);
    SettingsFacts facts = settingsFacts(appDir.dir(), "");
    EXPECT_FALSE(facts.fileBesideProgram);
    EXPECT_TRUE(facts.appDirWritable);
    EXPECT_EQ(facts.xdgConfigHome, "/somewhere");

    appDir.write("QUILLMO.INI", "");
    EXPECT_TRUE(settingsFacts(appDir.dir(), "").fileBesideProgram);
    // A folder that does not exist counts as not writable, not as an error.
    EXPECT_FALSE(settingsFacts(appDir.dir() + "missing/", "").appDirWritable);
    ::unsetenv("XDG_CONFIG_HOME");
}

TEST(SettingsFacts, AGivenRelativeFileIsMadeAbsoluteOnce)
{
    const std::string cwd = std::filesystem::current_path().string();
    // From /work this gives /work/conf/my.ini: the working directory is put in front and the "./"
    // dropped. The file need not exist.
    EXPECT_EQ(settingsFacts("/usr/bin/", "conf/./my.ini").givenFile, cwd + "/conf/my.ini");
}

// The per-user folder appears with the first save, private to the user; the save lands in it.
TEST(SettingsFolder, FirstSaveMakesIt)
{
    TempDir home;
    AppState state;
    state.AppDir = "/usr/bin/";
    state.settings = {home.file(".config/quillmorrow/QUILLMO.INI"), true};
    state.NewTask = 1;
    state.EditTaskNo = 1;
    const TaskForm form{"09", "30", 1, {"05", "03", "2031"}, 1, 1, "1", "/bin/true", "", 1, "Backup", {}};

    const SaveOutcome outcome = saveTask(state, form);

    ASSERT_EQ(outcome.result, SaveOutcome::Result::saved) << outcome.message;
    // Both levels are missing at first, and each must come out private; a plain mkdir under the
    // usual umask of 022 would leave 0755.
    for (const char *folder : {".config", ".config/quillmorrow"}) {
        struct stat info {};
        ASSERT_EQ(::stat(home.file(folder).c_str(), &info), 0) << folder;
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
    }
    EXPECT_NE(home.read(".config/quillmorrow/QUILLMO.INI").find("Task1=Backup"), std::string::npos);
}

TEST(SettingsFolder, OnlyThePerUserFolderIsMade)
{
    TempDir home;
    EXPECT_TRUE(makeSettingsFolder({home.file("portable/QUILLMO.INI"), false}));
    EXPECT_FALSE(home.exists("portable"));

    // A plain file in the way makes the folder impossible even for root, whom permission bits
    // would not stop.
    home.write("taken", "a file where the folder should be");
    const SettingsFolder folder = makeSettingsFolder({home.file("taken/quillmorrow/QUILLMO.INI"), true});
    ASSERT_FALSE(folder);
    EXPECT_NE(folder.error.find(home.file("taken/quillmorrow")), std::string::npos) << folder.error;
}

}  // namespace
}  // namespace quill
