#include "platform/launch/processinfo.h"
#include "support/currentdirectory.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>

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

}  // namespace
}  // namespace quill
