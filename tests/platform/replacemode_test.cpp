// The temporary file that replaces the settings file must never be more open than the file it
// replaces, not even for the moment between its creation and its chmod: a watcher of the folder
// could open it then and keep reading it.
#include "platform/ini/profile.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <vector>

using quill::test::TempDir;

namespace {
std::vector<mode_t> modesBeforeChmod;
}

// This test program's own fchmod: it notes the mode each file had just before it was changed,
// then does the change.
extern "C" int fchmod(int fd, mode_t mode)
{
    struct stat info {};
    if (::fstat(fd, &info) == 0)
        modesBeforeChmod.push_back(info.st_mode & 07777);
    return static_cast<int>(::syscall(SYS_fchmod, fd, mode));
}

namespace quill {
namespace {

struct ModeCase {
    const char *name;
    mode_t fileMode;
    mode_t umask;
};
void PrintTo(const ModeCase &c, std::ostream *os) { *os << c.name; }

class ReplaceMode : public testing::TestWithParam<ModeCase> {};

TEST_P(ReplaceMode, TemporaryIsNeverWiderThanTheFile)
{
    const ModeCase &c = GetParam();
    TempDir dir;
    dir.write("QUILLMO.INI", "[A]\nSecret=1\n");
    ::chmod(dir.file("QUILLMO.INI").c_str(), c.fileMode);
    const mode_t old = ::umask(c.umask);
    modesBeforeChmod.clear();
    const auto status = WritePrivateProfileString("A", "Secret", "2", dir.file("QUILLMO.INI"));
    ::umask(old);
    ASSERT_TRUE(status) << status.error;
    for (const mode_t seen : modesBeforeChmod)
        EXPECT_EQ(seen & ~c.fileMode, 0u) << std::oct << "the temporary was " << seen;
    struct stat info {};
    ASSERT_EQ(::stat(dir.file("QUILLMO.INI").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.fileMode) << std::oct << (info.st_mode & 07777);
}

const ModeCase kModeCases[] = {
    {"PrivateFileOpenUmask", 0600, 0000},
    {"PrivateFileUsualUmask", 0600, 0022},
    {"GroupReadableFileStrictUmask", 0640, 0077},
    {"OpenFileUsualUmask", 0644, 0022},
};
INSTANTIATE_TEST_SUITE_P(Cases, ReplaceMode, testing::ValuesIn(kModeCases),
                         [](const auto &row) { return std::string(row.param.name); });

}  // namespace
}  // namespace quill
