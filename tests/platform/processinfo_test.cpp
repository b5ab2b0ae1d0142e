#include "platform/launch/processinfo.h"
#include "support/currentdirectory.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using quill::test::TempDir;

namespace quill {
namespace {

// The executable's path from a link like /proc/self/exe, else from the path it was started by,
// never from the current folder.
struct SourceCase {
    const char *name;
    bool linkReadable;
    const char *startedAs;  // "@" stands for the program's absolute path
    bool found;
};

void PrintTo(const SourceCase &c, std::ostream *out) { *out << c.name; }

class ExecutableSourceTest : public testing::TestWithParam<SourceCase> {
protected:
    TempDir install;
    TempDir planted;  // the current folder, where another user left a program of that name
};

TEST_P(ExecutableSourceTest, FindsTheProgramOrNothing)
{
    const SourceCase &c = GetParam();
    install.write("quillmorrow", "");
    planted.write("quillmorrow", "");
    const test::CurrentDirectoryGuard cwd(planted.path());
    const std::string program = install.file("quillmorrow");
    if (c.linkReadable)
        std::filesystem::create_symlink(program, install.file("exe"));
    const char *startedAs = c.startedAs && std::string(c.startedAs) == "@" ? program.c_str()
                                                                           : c.startedAs;

    const std::optional<std::string> file = executableFile(install.file("exe"), startedAs);

    if (c.found)
        EXPECT_EQ(file, std::filesystem::canonical(program).string());
    else
        EXPECT_EQ(file, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    ProcessInfo, ExecutableSourceTest,
    testing::Values(SourceCase{"FromTheLink", true, "./quillmorrow", true},
                    SourceCase{"NoLinkAbsoluteStart", false, "@", true},
                    SourceCase{"NoLinkRelativeStart", false, "./quillmorrow", false},
                    SourceCase{"NoLinkBareName", false, "quillmorrow", false},
                    SourceCase{"NoLinkNoStartPath", false, nullptr, false}),
    [](const auto &row) { return std::string(row.param.name); });

// Read as the window styler walks up from a program it started; a name with a ")" and blanks
// in it is the reason the fields are counted from the last one.
TEST(ParentProcess, IsReadFromProc)
{
    EXPECT_EQ(parentProcessOf(::getpid()), ::getppid());
    EXPECT_EQ(parentProcessOf(1), 0);  // the first process has none
    EXPECT_EQ(parentProcessOf(0), 0);
    EXPECT_EQ(parentProcessOf(-5), 0);

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::prctl(PR_SET_NAME, "x) S 1 (y");
        ::write(ready[1], "!", 1);
        ::pause();
        ::_exit(0);
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(parentProcessOf(child), ::getpid());
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

}  // namespace
}  // namespace quill
