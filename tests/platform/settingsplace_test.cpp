// Which settings files may be used, and that every spelling of one file's path finds one lock.

#include "platform/ini/profile.h"
#include "platform/instance/settingsplace.h"
#include "support/otheruser.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quill {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

// Callers that leave out the fallback expect the lock beside the settings file; /nonexistent
// cannot serve as a folder, so a wrong turn to the fallback shows up as an error.
std::string lockOf(const std::string &file, const std::string &fallback = "/nonexistent")
{
    const SettingsLock lock = settingsLockFileIn(file, "schedule", fallback);
    EXPECT_EQ(lock.error, "") << file;
    return lock.path;
}

TEST(SettingsLock, EverySpellingOfThePathFindsTheSameLockBesideTheFile)
{
    TempDir dir;
    fs::create_directory(dir.path() / "sub");
    dir.write("QUILLMO.INI", "");
    // The link points back at its own parent, so sub/linked-folder/QUILLMO.INI is the same file as
    // QUILLMO.INI in the top folder.
    fs::create_directory_symlink(dir.path(), dir.path() / "sub" / "linked-folder");
    fs::create_symlink(dir.file("QUILLMO.INI"), dir.path() / "linked.ini");
    const std::string lock = lockOf(dir.file("QUILLMO.INI"));
    // The lock is named after the file a link leads to: asking for linked.ini must give this name
    // too, not one made from "linked.ini".
    EXPECT_EQ(lock, dir.file(".QUILLMO.INI.schedule.lock"));
    for (const std::string &spelling :
         {dir.file("sub/../QUILLMO.INI"), dir.file("sub/linked-folder/QUILLMO.INI"),
          dir.file("./QUILLMO.INI"), dir.file("linked.ini")})
        EXPECT_EQ(lockOf(spelling), lock) << spelling;
    EXPECT_NE(lockOf(dir.file("OTHER.INI")), lock);
}

// The window's socket lives in the private folder whatever the settings file's folder, with a
// path short enough for a socket, and every spelling of the file finds it.
TEST(SettingsLock, TheSocketBesideALockIsFoundByEverySpellingInThePrivateFolder)
{
    TempDir dir, fallback;
    // A Unix socket address holds 108 bytes on Linux, so with this 120-character folder name a
    // socket beside the settings file could not be bound.
    const fs::path deep = dir.path() / std::string(120, 'd');
    fs::create_directory(deep);
    fs::create_directory_symlink(deep, dir.path() / "link");
    const std::string file = (deep / "QUILLMO.INI").string();
    const SettingsLock socket = settingsSocketFileIn(file, "window", fallback.path().string());
    ASSERT_TRUE(socket) << socket.error;
    EXPECT_TRUE(socket.path.starts_with(fallback.path().string() + "/quillmorrow-")) << socket.path;
    EXPECT_LT(socket.path.size(), 100u);
    EXPECT_EQ(settingsSocketFileIn(dir.file("link/QUILLMO.INI"), "window", fallback.path().string()).path,
              socket.path);
    EXPECT_NE(settingsSocketFileIn((deep / "OTHER.INI").string(), "window", fallback.path().string()).path,
              socket.path);
}

// Others may make names in a sticky folder, so the lock goes to the private fallback folder,
// named after the folder's identity: a bind mount of it (another path, the same inode) finds it.
TEST(SettingsLock, AFolderOthersMayWriteTakesItsLockFromThePrivateFolderByItsIdentity)
{
    TempDir dir, fallback, mountPoint;
    fs::create_directory(dir.path() / "shared");
    ::chmod((dir.path() / "shared").c_str(), 01777);
    // The folder is the user's own, but mode 01777 lets others create names in it, which is enough
    // to move the lock elsewhere.
    const std::string file = (dir.path() / "shared" / "QUILLMO.INI").string();
    const std::string lock = lockOf(file, fallback.path().string());
    EXPECT_TRUE(lock.starts_with(fallback.path().string() + "/quillmorrow-")) << lock;
    fs::create_directory_symlink(dir.path() / "shared", dir.path() / "link");
    EXPECT_EQ(lockOf(dir.file("link/QUILLMO.INI"), fallback.path().string()), lock);
    // The mount comes last so that the checks above also run without root. Resolving links cannot
    // join the two paths, since a bind mount is a real path of its own; device and inode are what
    // they share.
    if (::mount((dir.path() / "shared").c_str(), mountPoint.path().c_str(), nullptr, MS_BIND,
                nullptr)
        != 0)
        GTEST_SKIP() << "a bind mount needs root and a mount namespace that allows it";
    // An EXPECT lets the test go on to the unmount after a failure, so that mountPoint is not
    // cleaned up with the other folder still mounted on it.
    EXPECT_EQ(lockOf(mountPoint.file("QUILLMO.INI"), fallback.path().string()), lock);
    ::umount(mountPoint.path().c_str());
}

TEST(SettingsLock, AFolderStillToBeMadeHasNoLockYet)
{
    TempDir dir;
    const SettingsLock lock = settingsLockFile(dir.file("missing/QUILLMO.INI"), "schedule");
    EXPECT_FALSE(lock);
    EXPECT_NE(lock.error, "");
}

struct TrustCase {
    const char *name;
    mode_t folderMode;
    mode_t fileMode;               // 0: no file
    bool othersFolder = false;     // the folder belongs to another user
    bool othersFile = false;       // the file belongs to another user
    const char *reason = nullptr;  // nullptr: the file may be used
};

class SettingsTrustOf : public testing::TestWithParam<TrustCase> {};

TEST_P(SettingsTrustOf, OnlyAFileNobodyElseCanChangeIsUsed)
{
    const TrustCase &c = GetParam();
    if ((c.othersFolder || c.othersFile) && !test::canActAsOtherUser())
        GTEST_SKIP() << "only root can give a file to another user";
    TempDir dir;
    // A folder below the TempDir takes the mode and owner of the case, so the TempDir itself stays
    // the user's own.
    const fs::path folder = dir.path() / "settings";
    fs::create_directory(folder);
    const std::string file = (folder / "QUILLMO.INI").string();
    if (c.fileMode != 0) {
        dir.write("settings/QUILLMO.INI", "[General]\n");
        ::chmod(file.c_str(), c.fileMode);
        if (c.othersFile) {
            ASSERT_EQ(::chown(file.c_str(), test::kOtherUid, test::kOtherUid), 0);
        }
    }
    ::chmod(folder.c_str(), c.folderMode);
    if (c.othersFolder) {
        ASSERT_EQ(::chown(folder.c_str(), test::kOtherUid, test::kOtherUid), 0);
    }
    const SettingsTrust trust = settingsTrust(file);
    // Rows without a reason end here; the rest must be refused by the check, by a write and by a
    // read alike.
    if (!c.reason) {
        EXPECT_TRUE(trust) << trust.error;
        return;
    }
    ASSERT_FALSE(trust);
    EXPECT_NE(trust.error.find(file), std::string::npos) << trust.error;
    EXPECT_NE(trust.error.find(c.reason), std::string::npos) << trust.error;
    // This holds for a file that does not exist yet as well: in a folder with mode 0773 the write
    // must fail instead of creating it.
    EXPECT_FALSE(WritePrivateProfileString("General", "NoTasks", "1", file)) << "it was written";
    const ProfileSnapshot read = snapshotProfile(file);  // nor are its values believed
    // The reader passes on the very text of the check, and its document stays empty.
    EXPECT_EQ(read.error, trust.error);
    EXPECT_EQ(read.doc.text(), "");
}

// Write bits for group or others decide the mode rows: 0660 & 0022 = 0020 is refused, 0644 & 0022
// = 0 is not. A folder of mode 01777 passes when it is the user's own, because the sticky bit
// keeps others from renaming or removing the user's files. It does not bind the folder's owner, so
// the same mode on another user's folder is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsTrustOf,
    testing::Values(
        TrustCase{"own", 0700, 0600},
        TrustCase{"own_readable", 0755, 0644},
        TrustCase{"not_yet_made", 0700, 0},
        TrustCase{"own_sticky_folder", 01777, 0600},
        TrustCase{"group_may_write_it", 0700, 0660, false, false, "other users may write it"},
        TrustCase{"folder_open_to_all", 0777, 0600, false, false,
                  "other users may write its folder"},
        TrustCase{"nobody_may_write_a_new_one_there", 0773, 0, false, false,
                  "other users may write its folder"},
        TrustCase{"anothers_file", 0755, 0644, false, true, "belongs to another user"},
        TrustCase{"anothers_sticky_folder", 01777, 0600, true, false,
                  "belongs to another user"},
        TrustCase{"anothers_folder", 0755, 0600, true, false, "belongs to another user"}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(SettingsTrustOf, AFifoIsNoSettingsFile)
{
    TempDir dir;
    // Opening a FIFO for reading normally waits for a writer, so its type has to be found out
    // without such an open, or the snapshot below would hang.
    ASSERT_EQ(::mkfifo(dir.file("QUILLMO.INI").c_str(), 0600), 0);
    const SettingsTrust trust = settingsTrust(dir.file("QUILLMO.INI"));
    ASSERT_FALSE(trust);
    EXPECT_NE(trust.error.find("not a regular file"), std::string::npos) << trust.error;
    const ProfileSnapshot read = snapshotProfile(dir.file("QUILLMO.INI"));  // at once, no wait
    EXPECT_FALSE(read);
    EXPECT_NE(read.error, "");
}

// Another user plants a link in a sticky folder they share with the user, pointing at the
// user's own file: a save through it would rewrite that file.
TEST(SettingsTrustOf, ASaveNeverFollowsALinkAnotherUserPlanted)
{
    if (!test::canActAsOtherUser())
        GTEST_SKIP() << "only root can plant a link as another user";
    TempDir dir;
    ::chmod(dir.path().c_str(), 01777);
    dir.write("mine.ini", "[General]\nNoTasks=0\n");
    // The link is made as the other user because the owner of the link itself matters here; its
    // target belongs to the user running the test.
    ASSERT_EQ(test::runAsUser(test::kOtherUid, [&] {
                  return ::symlink(dir.file("mine.ini").c_str(), dir.file("team.ini").c_str());
              }),
              0);
    const auto status = WritePrivateProfileString("General", "NoTasks", "7", dir.file("team.ini"));
    EXPECT_FALSE(status);
    EXPECT_NE(status.error.find("symbolic link that belongs to another user"), std::string::npos)
        << status.error;
    // The refusal must come before any byte goes through the link.
    EXPECT_EQ(dir.read("mine.ini"), "[General]\nNoTasks=0\n");
}

TEST(SettingsSave, NamesAnotherUserMadeFirstDoNotBlockIt)
{
    if (!test::canActAsOtherUser())
        GTEST_SKIP() << "only root can make files as another user";
    TempDir dir;
    ::chmod(dir.path().c_str(), 01777);
    dir.write("QUILLMO.INI", "[General]\n");
    // The names a save would once have taken, made first and kept by someone else.
    ASSERT_EQ(test::runAsUser(test::kOtherUid, [&] {
                  // That is 55 process ids with 50 counters each, 2750 names in all. They are
                  // folders, so neither opening one for writing nor renaming a file over it can
                  // succeed, even for root.
                  for (int i = 0; i < 50; ++i)
                      for (int pid = ::getpid() - 5; pid < ::getpid() + 50; ++pid)
                          ::mkdir(dir.file("QUILLMO.INI.tmp." + std::to_string(pid) + "."
                                           + std::to_string(i))
                                      .c_str(),
                                  0755);
                  return 0;
              }),
              0);
    EXPECT_TRUE(WritePrivateProfileString("General", "NoTasks", "1", dir.file("QUILLMO.INI")));
    EXPECT_EQ(dir.read("QUILLMO.INI"), "[General]\nNoTasks=1\n");
}

TEST(SettingsSave, AFileTheUserMadeReadOnlyIsNotReplaced)
{
    TempDir dir;
    dir.write("QUILLMO.INI", "[General]\nNoTasks=0\n");
    ::chmod(dir.file("QUILLMO.INI").c_str(), 0444);
    // Mode 0444 would not stop this by itself: root ignores it, and a rename over the file needs
    // write permission on the folder only. The save has to look at the mode and refuse.
    const auto status = WritePrivateProfileString("General", "NoTasks", "1", dir.file("QUILLMO.INI"));
    EXPECT_FALSE(status);
    EXPECT_NE(status.error.find("read-only"), std::string::npos) << status.error;
    EXPECT_EQ(dir.read("QUILLMO.INI"), "[General]\nNoTasks=0\n");
    struct stat info {};
    ::stat(dir.file("QUILLMO.INI").c_str(), &info);
    // The unchanged mode shows that the file was not made writable along the way.
    EXPECT_EQ(info.st_mode & 07777, 0444u);
}

}  // namespace
}  // namespace quill
