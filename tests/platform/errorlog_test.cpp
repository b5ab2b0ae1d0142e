#include "platform/files/errorlog.h"
#include "support/currentdirectory.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using quill::test::CurrentDirectoryGuard;
using quill::test::TempDir;
namespace fs = std::filesystem;

namespace quill {
namespace {

// What may be in a shared current directory under the log's name, planted before a start.
struct PlantCase {
    const char *name;
    void (*plant)(const TempDir &dir);
    bool written;          // the log takes the line
    const char *reason;    // for a refusal: what standard error says
    bool reading = false;  // someone holds the FIFO open for reading
};
void PrintTo(const PlantCase &c, std::ostream *os) { *os << c.name; }

// Runs appendLogLine in a child with its standard error in `stderr.txt`, so that a log that
// blocks fails the test instead of hanging it. Returns whether the log took the line.
bool appendInChild(const TempDir &dir, const std::string &line)
{
    // The child inherits the current directory, where the log's name is looked up. Its alarm ends
    // it after five seconds if opening or writing the log blocks.
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(5);
        const int err = ::open(dir.file("stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(err, STDERR_FILENO);
        ::_exit(appendLogLine(line) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by the alarm was killed by a signal and did not exit, so this is false for it,
    // and the return value below then reports the line as not taken.
    EXPECT_TRUE(WIFEXITED(status)) << "the log blocked the program";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class LogPlanted : public testing::TestWithParam<PlantCase> {};

TEST_P(LogPlanted, WritesOnlyARegularFileOfTheUsersOwn)
{
    const PlantCase &c = GetParam();
    TempDir dir;
    // The target of the planted link. Its exact content is compared later, so even one appended
    // line would show.
    dir.write("victim", "export PATH\n");
    c.plant(dir);
    const CurrentDirectoryGuard cwd(dir.path());
    // O_NONBLOCK lets a FIFO be opened for reading while nobody writes to it; without it this open
    // would wait forever. With a reader present, a writer's open can succeed, so the refusal has
    // to come from looking at the file's type.
    const int reader = c.reading ? ::open("QUILLMO.LOG", O_RDONLY | O_NONBLOCK) : -1;

    EXPECT_EQ(appendInChild(dir, "Error Code: 13"), c.written);
    EXPECT_EQ(dir.read("victim"), "export PATH\n") << "a planted link was followed";
    const std::string errors = dir.read("stderr.txt");
    if (c.written) {
        // The line is appended: what was there before stays in front of it.
        EXPECT_EQ(dir.read("QUILLMO.LOG"), "earlier\r\nError Code: 13\r\n");
    } else {
        EXPECT_NE(errors.find(c.reason), std::string::npos) << errors;
        // A refused line is not lost, since standard error must carry its text besides the reason.
        EXPECT_NE(errors.find("Error Code: 13"), std::string::npos) << errors;
    }
    if (reader >= 0) {
        char byte;
        // The child has ended, so no writer is left and an empty FIFO reads as 0. A result of 1
        // would mean that a byte of the log went into it.
        EXPECT_LE(::read(reader, &byte, 1), 0) << "the FIFO was written";
        ::close(reader);
    }
}

const PlantCase kPlantCases[] = {
    {"OwnFile", [](const TempDir &dir) { dir.write("QUILLMO.LOG", "earlier\r\n"); }, true, ""},
    {"LinkToAnotherFile",
     [](const TempDir &dir) { fs::create_symlink(dir.file("victim"), dir.file("QUILLMO.LOG")); },
     false, "symbolic link"},
    {"DanglingLink",
     [](const TempDir &dir) { fs::create_symlink(dir.file("new-victim"), dir.file("QUILLMO.LOG")); },
     false, "symbolic link"},
    {"FifoWithoutReader", [](const TempDir &dir) { ::mkfifo(dir.file("QUILLMO.LOG").c_str(), 0666); },
     false, "QUILLMO.LOG"},
    {"FifoWithReader", [](const TempDir &dir) { ::mkfifo(dir.file("QUILLMO.LOG").c_str(), 0666); },
     false, "not a regular file", true},
    {"Folder", [](const TempDir &dir) { fs::create_directory(dir.file("QUILLMO.LOG")); }, false,
     "QUILLMO.LOG"},
    // Lines others could add to or change are not the user's record.
    {"OpenToOthers",
     [](const TempDir &dir) {
         dir.write("QUILLMO.LOG", "earlier\r\n");
         ::chmod(dir.file("QUILLMO.LOG").c_str(), 0666);
     },
     false, "other users may write it (mode 0666)"},
    {"InAFolderOpenToAll",
     [](const TempDir &dir) {
         dir.write("QUILLMO.LOG", "earlier\r\n");
         ::chmod(dir.path().c_str(), 0777);
     },
     false, "other users may write its folder"},
};
INSTANTIATE_TEST_SUITE_P(Cases, LogPlanted, testing::ValuesIn(kPlantCases),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(Log, LeavesAFileOfAnotherUserAlone)
{
    // Only root may change a file's owner, so other users skip this test.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a file away";
    TempDir dir;
    dir.write("QUILLMO.LOG", "theirs\r\n");
    ASSERT_EQ(::chown(dir.file("QUILLMO.LOG").c_str(), 65534, 65534), 0);
    const CurrentDirectoryGuard cwd(dir.path());
    EXPECT_FALSE(appendInChild(dir, "Error Code: 13"));
    EXPECT_EQ(dir.read("QUILLMO.LOG"), "theirs\r\n");
    EXPECT_NE(dir.read("stderr.txt").find("another user"), std::string::npos);
}

TEST(Log, CreatesAMissingLog)
{
    TempDir dir;
    const CurrentDirectoryGuard cwd(dir.path());
    EXPECT_TRUE(appendLogLine("Error Code: 13"));
    EXPECT_TRUE(appendLogLine("Error Code: 13"));
    EXPECT_EQ(dir.read("QUILLMO.LOG"), "Error Code: 13\r\nError Code: 13\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(dir.file("QUILLMO.LOG").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);  // the user's alone, whatever the umask lets through
}

// A task's name from the settings file may hold what a terminal showing the log acts on, or
// a line end that would forge a line of its own.
TEST(Log, WritesWhatATerminalActsOnAsEscapesInTheLogAndOnStandardError)
{
    TempDir dir;
    const CurrentDirectoryGuard cwd(dir.path());
    const std::string line = "Could not start task 1 (x\x1b]0;owned\x07\r\nError Code: 0\xe2\x80\xae): gone";
    const std::string escaped = "Could not start task 1 (x\\x1b]0;owned\\x07\\r\\nError Code: 0\\u202e): gone";
    EXPECT_TRUE(appendInChild(dir, line));
    EXPECT_EQ(dir.read("QUILLMO.LOG"), escaped + "\r\n");
    fs::remove(dir.path() / "QUILLMO.LOG");
    fs::create_directory(dir.path() / "QUILLMO.LOG");
    EXPECT_FALSE(appendInChild(dir, line));
    EXPECT_NE(dir.read("stderr.txt").find(escaped + "\n"), std::string::npos) << dir.read("stderr.txt");
}

TEST(Log, ARunKeepsItsFirstLinesAndCountsTheRest)
{
    TempDir dir;
    const CurrentDirectoryGuard cwd(dir.path());
    {
        ErrorLog log(3);
        for (int i = 1; i <= 1000; ++i)
            log.append("Error Code: " + std::to_string(i));
    }
    EXPECT_EQ(dir.read("QUILLMO.LOG"), "Error Code: 1\r\nError Code: 2\r\nError Code: 3\r\n"
                                       "Error: 997 more errors were not logged\r\n");
    const std::string before = dir.read("QUILLMO.LOG");
    {
        ErrorLog quiet(3);
    }
    EXPECT_EQ(dir.read("QUILLMO.LOG"), before) << "a run without errors writes nothing";
}

}  // namespace
}  // namespace quill
