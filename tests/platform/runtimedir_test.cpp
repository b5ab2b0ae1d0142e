/*
 * Runs runtimeDirFrom and runtimeFileName against real folders inside throwaway TempDirs, with the
 * fallback root passed in as an argument. One table varies the XDG value and checks which folder
 * is chosen; another puts something at the fallback's name first and checks that the call refuses
 * it with a reason. The order inside a test matters: modes, links, owners and the umask must be in
 * place before runtimeDirFrom runs, because it looks at the disk during the call.
 */
#include "platform/instance/runtimedir.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using quill::test::TempDir;
namespace fs = std::filesystem;

namespace quill {
namespace {

mode_t modeOf(const std::string &path)
{
    // lstat does not follow links, so a symbolic link in the folder's place is not mistaken for
    // its target. A failed call gives 0, which differs from the 0700 the tests expect, so a
    // missing folder fails them too.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

std::string fallbackIn(const TempDir &dir)
{
    // With effective user id 1000 this is quillmorrow-1000. The planted cases work only while
    // runtimeDirFrom forms the same name.
    return dir.file("quillmorrow-" + std::to_string(::geteuid()));
}

// What XDG_RUNTIME_DIR holds decides between its own subfolder and the fallback.
struct ChoiceCase {
    const char *name;
    const char *xdg;  // nullptr: unset; "@" stands for a fresh folder made with `xdgMode`
    mode_t xdgMode;
    bool usesXdg;
};
void PrintTo(const ChoiceCase &c, std::ostream *os) { *os << c.name; }

class RuntimeDirChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(RuntimeDirChoice, PicksAPrivateFolderAndCreatesIt0700)
{
    const ChoiceCase &c = GetParam();
    TempDir xdg;
    TempDir fallback;
    std::string xdgValue = c.xdg ? c.xdg : "";
    if (xdgValue == "@") {
        ::chmod(xdg.path().c_str(), c.xdgMode);
        xdgValue = xdg.path().string();
    }
    // Unset and empty are separate cases: xdgValue is "" for both, so the null pointer is restored
    // here from c.xdg.
    const RuntimeDir got = runtimeDirFrom(c.xdg ? xdgValue.c_str() : nullptr, fallback.path());
    ASSERT_TRUE(got) << got.error;
    const std::string expected = c.usesXdg ? xdg.file("quillmorrow") : fallbackIn(fallback);
    EXPECT_EQ(got.path, expected);
    EXPECT_EQ(modeOf(expected), 0700u);
    EXPECT_TRUE(fs::is_directory(got.path));
}

const ChoiceCase kChoiceCases[] = {
    {"PrivateXdgFolder", "@", 0700, true},
    {"XdgOpenToGroup", "@", 0750, false},
    {"XdgOpenToAll", "@", 0777, false},
    {"XdgUnset", nullptr, 0, false},
    {"XdgEmpty", "", 0, false},
    {"XdgRelative", "run/user", 0, false},
    {"XdgMissing", "/nonexistent/run", 0, false},
};
INSTANTIATE_TEST_SUITE_P(Cases, RuntimeDirChoice, testing::ValuesIn(kChoiceCases),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(RuntimeDir, ReusesItsOwnFolder)
{
    TempDir fallback;
    const RuntimeDir first = runtimeDirFrom(nullptr, fallback.path());
    ASSERT_TRUE(first) << first.error;
    // The marker shows that the second call kept the folder: removing and remaking it would give
    // the same path but lose this file.
    fallback.write(fs::path(first.path).filename().string() + "/kept", "x");
    const RuntimeDir second = runtimeDirFrom(nullptr, fallback.path());
    EXPECT_EQ(second.path, first.path);
    EXPECT_TRUE(fs::exists(first.path + "/kept"));
}

TEST(RuntimeDir, CreatesTheFolder0700WhateverTheUmask)
{
    TempDir fallback;
    // This umask takes away the owner's write bit too: mkdir with 0700 alone would leave 0700 &
    // ~0277 = 0500, so the mode has to be ensured in some further way.
    const mode_t old = ::umask(0277);
    // The umask belongs to the whole process, so it is put back before an ASSERT can leave the
    // test.
    const RuntimeDir got = runtimeDirFrom(nullptr, fallback.path());
    ::umask(old);
    ASSERT_TRUE(got) << got.error;
    EXPECT_EQ(modeOf(got.path), 0700u);
}

// Another user may have put something of that name in a shared /tmp first.
struct PlantedCase {
    const char *name;
    // A plain function pointer, so the lambdas in the table cannot capture and get what they need
    // as arguments.
    void (*plant)(const std::string &folder, const TempDir &dir);
    const char *reason;
};
void PrintTo(const PlantedCase &c, std::ostream *os) { *os << c.name; }

class RuntimeDirPlanted : public testing::TestWithParam<PlantedCase> {};

TEST_P(RuntimeDirPlanted, IsRefusedWithAReason)
{
    const PlantedCase &c = GetParam();
    TempDir fallback;
    const std::string folder = fallbackIn(fallback);
    c.plant(folder, fallback);
    const RuntimeDir got = runtimeDirFrom(nullptr, fallback.path());
    EXPECT_FALSE(got);
    EXPECT_NE(got.error.find(folder), std::string::npos) << got.error;
    EXPECT_NE(got.error.find(c.reason), std::string::npos) << got.error;
}

const PlantedCase kPlantedCases[] = {
    {"LinkToAFolder",
     [](const std::string &folder, const TempDir &dir) {
         // The target is the user's own folder with mode 0700 and would pass a check that follows
         // links, so the refusal must come from the link itself.
         fs::create_directory(dir.file("elsewhere"));
         ::chmod(dir.file("elsewhere").c_str(), 0700);
         fs::create_directory_symlink(dir.file("elsewhere"), folder);
     },
     "symbolic link"},
    {"DanglingLink",
     [](const std::string &folder, const TempDir &dir) {
         fs::create_symlink(dir.file("nowhere"), folder);
     },
     "symbolic link"},
    {"PlainFile", [](const std::string &folder, const TempDir &) { std::ofstream(folder) << "x"; },
     "not a folder"},
    {"OpenFolder",
     [](const std::string &folder, const TempDir &) {
         fs::create_directory(folder);
         ::chmod(folder.c_str(), 0777);
     },
     "mode"},
};
INSTANTIATE_TEST_SUITE_P(Cases, RuntimeDirPlanted, testing::ValuesIn(kPlantedCases),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(RuntimeDir, RefusesAFolderOfAnotherUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a folder away";
    TempDir fallback;
    const std::string folder = fallbackIn(fallback);
    fs::create_directory(folder);
    ::chmod(folder.c_str(), 0700);
    // The mode is already 0700, which leaves the owner as the one ground for refusal. Root could
    // use the folder anyway, so no permission error does the work here.
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    const RuntimeDir got = runtimeDirFrom(nullptr, fallback.path());
    EXPECT_FALSE(got);
    EXPECT_NE(got.error.find("another user"), std::string::npos) << got.error;
}

TEST(RuntimeFileName, IsStablePerSettingsFileAndFitsOneName)
{
    TempDir dir;
    dir.write("QUILLMO.INI", "");
    fs::create_directory_symlink(dir.path(), dir.file("link"));
    const std::string name = runtimeFileName("save", dir.file("QUILLMO.INI"), ".lock");
    EXPECT_EQ(name, runtimeFileName("save", dir.file("link/QUILLMO.INI"), ".lock"));
    EXPECT_EQ(name, runtimeFileName("save", dir.file("./QUILLMO.INI"), ".lock"));
    EXPECT_NE(name, runtimeFileName("save", dir.file("OTHER.INI"), ".lock"));
    EXPECT_NE(name, runtimeFileName("instance", dir.file("QUILLMO.INI"), ".lock"));
    EXPECT_TRUE(name.starts_with("save-") && name.ends_with(".lock")) << name;
    EXPECT_EQ(name.find('/'), std::string::npos);
    // For "save" and ".lock" that is 5 + 16 + 5 = 26 characters, however long the settings file's
    // path is.
    EXPECT_EQ(name.size(), std::string("save-").size() + 16 + std::string(".lock").size());
}

}  // namespace
}  // namespace quill
