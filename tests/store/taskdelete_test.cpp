/*
 * Deletes tasks from the name list in [General] and compares the whole settings file, byte for
 * byte, with what it should be. The table of cases covers which entry goes, the line ends and the
 * numbers that must be refused. The fixture tests then load the list again after a delete, add a
 * task in the freed place, and make the write fail through a missing folder, a missing file, a
 * size limit and a lock already held. A delete that fails must say why and leave the file as it
 * was.
 */
#include "store/taskdelete.h"

#include "store/descriptions.h"
#include "store/loadtasks.h"
#include "store/taskfile.h"
#include "support/heldlock.h"
#include "support/settingsfile.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using quill::test::TempDir;

namespace quill {
namespace {

// The task sections around [General]; a deletion must leave every byte of them as it was.
std::string settingsFile(const std::string &general)
{
    // One section stands before [General] and two after it, so a rewrite that moved or dropped
    // text on either side would show. The list passed in brings its own line breaks; the one added
    // after it makes the blank line before [B].
    return "[A]\nType=3\nDayNo=1\nTime=08:00\nPath=/bin/a\nCmdLine=\nWinStyle=1\n\n"
           "[General]\n"
        + general + "\n"
                    "[B]\nType=3\nDayNo=2\nTime=09:00\nPath=/bin/b\nCmdLine=\nWinStyle=1\n\n"
                    "[C]\nType=3\nDayNo=3\nTime=10:00\nPath=/bin/c\nCmdLine=\nWinStyle=1\n";
}

// Puts a carriage return before every line feed, so the text passed in must not hold any yet.
std::string withCrLf(const std::string &text)
{
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

struct DeleteCase {
    const char *name;
    std::string before;  // the whole file
    // Counted from 1, as in the TaskN keys.
    int k;
    std::string after;  // the whole file; the same as before when the delete is refused
    bool ok;
};

void PrintTo(const DeleteCase &c, std::ostream *os) { *os << c.name; }

// Has to stand above the table: both are built at start-up, in the order they are defined in this
// file.
const std::string kThree = "NoTasks=3\nTask1=A\nTask2=B\nTask3=C\n";

// The names after the deleted one move down a place, the last place is emptied but keeps its key,
// and the count drops by 1. Deleting 2 from A, B, C gives Task2=C, Task3= and NoTasks=2, while
// section [B] stays.
const DeleteCase kDeleteCases[] = {
    {"SecondOfThree", settingsFile(kThree), 2,
     settingsFile("NoTasks=2\nTask1=A\nTask2=C\nTask3=\n"), true},
    {"FirstOfThree", settingsFile(kThree), 1,
     settingsFile("NoTasks=2\nTask1=B\nTask2=C\nTask3=\n"), true},
    {"LastOfThree", settingsFile(kThree), 3,
     settingsFile("NoTasks=2\nTask1=A\nTask2=B\nTask3=\n"), true},
    {"OnlyTask", settingsFile("NoTasks=1\nTask1=A\n"), 1, settingsFile("NoTasks=0\nTask1=\n"), true},
    {"KeepsCrLf", withCrLf(settingsFile(kThree)), 2,
     withCrLf(settingsFile("NoTasks=2\nTask1=A\nTask2=C\nTask3=\n")), true},
    // Old empty names above NoTasks are left as they are.
    {"EmptyNamesAbove", settingsFile("NoTasks=2\nTask1=A\nTask2=C\nTask3=\n"), 1,
     settingsFile("NoTasks=1\nTask1=C\nTask2=\nTask3=\n"), true},
    {"NumberZero", settingsFile(kThree), 0, settingsFile(kThree), false},
    {"NumberAboveCount", settingsFile(kThree), 4, settingsFile(kThree), false},
    {"EmptyList", settingsFile("NoTasks=0\nTask1=\n"), 1, settingsFile("NoTasks=0\nTask1=\n"), false},
};

class DeleteTaskTest : public testing::TestWithParam<DeleteCase> {
protected:
    void SetUp() override
    {
        test::runFrom(state, dir);
    }

    TempDir dir;
    AppState state;
};

TEST_P(DeleteTaskTest, RewritesOnlyTheNameList)
{
    const DeleteCase &c = GetParam();
    dir.write(kSettingsFileName, c.before);
    const ProfileStatus status = deleteTask(state, c.k);
    EXPECT_EQ(bool(status), c.ok) << status.error;
    // A message has to be there exactly when the delete fails.
    EXPECT_EQ(status.error.empty(), c.ok);
    EXPECT_EQ(dir.read(kSettingsFileName), c.after);
}

INSTANTIATE_TEST_SUITE_P(Files, DeleteTaskTest, testing::ValuesIn(kDeleteCases),
                         [](const auto &row) { return std::string(row.param.name); });

class DeleteTaskFileTest : public testing::Test {
protected:
    // Reads the file afresh into a new list, so the lines show what is stored and nothing kept
    // from an earlier load.
    std::vector<std::string> load()
    {
        PlainTaskList list;
        LoadTasks(state, list);
        return list.lines;
    }

    void SetUp() override
    {
        test::runFrom(state, dir);
    }

    TempDir dir;
    AppState state;
};

TEST_F(DeleteTaskFileTest, ListAfterDeleteShowsTheRest)
{
    dir.write(kSettingsFileName, settingsFile(kThree));
    ASSERT_TRUE(deleteTask(state, 2));
    EXPECT_EQ(load(), (std::vector<std::string>{"A 08:00 " + dayNumberDescription(1), "C 10:00 " + dayNumberDescription(3)}));
}

// A new task after a delete becomes the last line again and reuses the emptied TaskN.
TEST_F(DeleteTaskFileTest, NewTaskAfterDeleteComesLast)
{
    dir.write(kSettingsFileName, settingsFile(kThree));
    ASSERT_TRUE(deleteTask(state, 2));
    // Does by hand what adding a task needs: its section, the new count and its name in Task3, the
    // key that the delete left empty.
    const ProfileStatus saved = updateProfile(state.settingsFile(), [](IniDocument &doc) {
        for (auto [key, value] : {std::pair{"Type", "3"}, {"DayNo", "4"}, {"Time", "11:00"}, {"Path", "/bin/d"}, {"CmdLine", ""}, {"WinStyle", "1"}})
            setProfileValue(doc, "D", key, value);
        setProfileValue(doc, kGeneral, "NoTasks", "3");
        return setProfileValue(doc, kGeneral, taskKey(3), "D");
    });
    ASSERT_TRUE(saved) << saved.error;
    const auto lines = load();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines.back(), "D 11:00 " + dayNumberDescription(4));
    EXPECT_EQ(profileInt(readProfile(state.settingsFile()), kGeneral, "NoTasks", 0), 3);
}

TEST_F(DeleteTaskFileTest, MissingFolderFailsAndCreatesNothing)
{
    test::useSettingsOf(state, dir, "gone/QUILLMO.INI");
    const ProfileStatus status = deleteTask(state, 1);
    EXPECT_FALSE(status);
    EXPECT_NE(status.error.find(kSettingsFileName), std::string::npos) << status.error;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "gone"));
}

TEST_F(DeleteTaskFileTest, MissingFileFailsAndCreatesNothing)
{
    // Here the folder exists and just the file is missing; the delete must not make an empty one.
    EXPECT_FALSE(deleteTask(state, 1));
    EXPECT_FALSE(dir.exists(kSettingsFileName));
}

// A full disk, made with a file-size limit in a child process (root ignores permissions).
TEST_F(DeleteTaskFileTest, FullDiskLeavesTheFileByteForByte)
{
    const std::string before = settingsFile(kThree);
    dir.write(kSettingsFileName, before);
    const pid_t child = ::fork();
    if (child == 0) {
        // A write past the limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored the write fails with an error instead, as on a full disk. The limit of 64
        // bytes is far below the size of the file and holds in the child alone.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(deleteTask(state, 2) ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The exit code means something only if the child ended by itself; one killed by a signal must
    // not pass.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed delete was reported as success";
    EXPECT_EQ(dir.read(kSettingsFileName), before);
    // The settings file is the one entry in the folder, so the failed write left no other file
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(DeleteTaskLock, ADeleteThatCannotTakeTheLockFailsAndWritesNothing)
{
    TempDir dir;
    AppState state;
    test::runFrom(state, dir);
    dir.write(kSettingsFileName, settingsFile(kThree));
    // The same file and task number as in the SecondOfThree case, which succeeds, so the held lock
    // is the one difference.
    test::HeldLock held(test::saveLockOf(state.settingsFile()));
    const ProfileStatus status = deleteTask(state, 2);
    EXPECT_FALSE(status);
    EXPECT_NE(status.error.find("lock"), std::string::npos) << status.error;
    EXPECT_EQ(dir.read(kSettingsFileName), settingsFile(kThree));
}

}  // namespace
}  // namespace quill
