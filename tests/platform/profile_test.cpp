/*
 * Checks how an INI settings file is read and saved, from Windows-style calls down to the document
 * they work on. Reads go from the text to an IniDocument and then through capacity and number
 * rules, while the write tests compare the whole file, so a change to an unrelated byte shows. A
 * save runs under a lock file beside the settings file: updateProfile() hands the document to a
 * callback while that lock is held, and the callback's result decides whether anything is written.
 * Tests that touch the disk use a temporary folder of their own, and those needing a second
 * process, a size limit or an alarm fork a child.
 */
#include "platform/ini/profile.h"
#include "support/heldlock.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using quill::test::HeldLock;
using quill::test::saveLockOf;
using quill::test::TempDir;

namespace quill {
namespace {

// ---- Reads -------------------------------------------------------------------------------

struct ReadCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char *name;
    const char *file;  // nullptr: no file at all
    const char *section;
    const char *key;
    const char *expected;  // what GetPrivateProfileString returns with the default "dflt"
};
// GoogleTest finds this by the type of its argument and prints the case's name in a failure,
// instead of the bytes of the struct.
void PrintTo(const ReadCase &c, std::ostream *os) { *os << c.name; }

class ProfileRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, GivesValueOrDefault)
{
    // The capacity of 250 is larger than any expected value here, so no case depends on
    // truncation. A null file leaves the folder empty, which is a different case from a file
    // without the section.
    const ReadCase &c = GetParam();
    TempDir dir;
    if (c.file)
        dir.write("QUILLMO.INI", c.file);
    EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "dflt", 250, dir.file("QUILLMO.INI")),
              c.expected);
}

// Names match without regard to case, and the first match wins at both levels. In "[A] k=1 [a] k=2
// j=3" both headers name the same section, so k gives 1 from the first copy, and j gives the
// default because the second copy is not searched. A key that is present with nothing after its
// "=" gives an empty string, not the default.
const ReadCase kReadCases[] = {
    {"MissingFile", nullptr, "General", "NoTasks", "dflt"},
    {"MissingSection", "[Other]\nNoTasks=3\n", "General", "NoTasks", "dflt"},
    {"MissingKey", "[General]\nTask1=A\n", "General", "NoTasks", "dflt"},
    {"PlainValue", "[General]\nNoTasks=3\n", "General", "NoTasks", "3"},
    {"SectionCaseIgnored", "[GENERAL]\nNoTasks=3\n", "general", "NoTasks", "3"},
    {"KeyCaseIgnored", "[General]\nnotasks=3\n", "General", "NOTASKS", "3"},
    {"CrLfLines", "[General]\r\nNoTasks=3\r\nTask1=A\r\n", "General", "Task1", "A"},
    {"BlanksAroundIgnored", "  [ General ]  \n  Task1 =  Back up  \n", "General", "Task1", "Back up"},
    {"EmptyValueIsNotDefault", "[General]\nTask3=\n", "General", "Task3", ""},
    {"FirstSectionCounts", "[A]\nk=1\n[a]\nk=2\nj=3\n", "A", "k", "1"},
    {"KeyOnlyInSecondCopyIgnored", "[A]\nk=1\n[a]\nj=3\n", "A", "j", "dflt"},
    {"FirstKeyCounts", "[A]\nk=1\nK=2\n", "A", "k", "1"},
    {"CommentIgnored", "[A]\n;k=1\nk=2\n", "A", "k", "2"},
    {"ByteOrderMarkSkipped", "\xEF\xBB\xBF[General]\r\nNoTasks=4\r\n", "General", "NoTasks", "4"},
    {"KeyBeforeAnySectionIgnored", "k=1\n[A]\n", "A", "k", "dflt"},
    {"ValueKeepsInnerEquals", "[A]\nCmdLine=-o x=y\n", "A", "CmdLine", "-o x=y"},
    {"NoFinalLineEnd", "[A]\nk=last", "A", "k", "last"},
};
INSTANTIATE_TEST_SUITE_P(Cases, ProfileRead, testing::ValuesIn(kReadCases),
                         [](const auto &row) { return std::string(row.param.name); });

// A reader keeps only what its reads can find; whatever the pieces the file comes in, it must
// answer every read of a valid key as the document of the whole text does.
std::string repeatedKeys()
{
    // Writes k0 to k4999 with the value 0, then all of them again with 1, so the right answer for
    // k4999 is 0. The closing "[a]" is a second copy of the section, and its k0=late must stay
    // hidden behind the first k0.
    std::string text = "[A]\n";
    for (int round = 0; round < 2; ++round)  // more names than are remembered for repeats
        for (int i = 0; i < 5000; ++i)
            text += "k" + std::to_string(i) + "=" + std::to_string(round) + "\n";
    return text + "[a]\nk0=late\n";
}

// No expected answers are listed, since the document of the whole text supplies them. The texts
// gather what is awkward to split or drop: byte order marks, lone and doubled carriage returns, an
// empty or unclosed section header, lines without "=", empty key names and a last line without an
// end.
const std::string kReadableTexts[] = {
    "[A]\nk=1\n[a]\nk=2\nj=3\n",
    "\xEF\xBB\xBF[A]\r\nk=1\r\nK=2\r\n",
    "\xEF\xBB\xBF\n[A]\nk=1",
    "k=0\n[A]\n;k=1\n\n  k = 2 \nj\n[]\nj=4\n[B]\nx=5\n[A]\nj=6",
    "[A]\nk=1\r\r\nj=a\rb\n[B\r\nx=\r",
    "[A]\nk=1\n[ ]\nk=2\n[B]\n[b]\nx=3\n[B]\nx=4\n[A]\nj=5\n",
    "[A]\n=1\nk\t=\t2\t\n[General]\nTask1=A\nTask1=B\nk=",
    repeatedKeys(),
};

TEST(IniReadableText, ReadsAsTheWholeTextInAnyPieces)
{
    // Besides sections that exist, this asks for names that look like header syntax or blanks, and
    // the keys include both ends of the long repeated list and one that is in none of the texts.
    const char *sections[] = {"A", "a", "B", "General", "[]", " "};
    const char *keys[] = {"k", "K", "j", "x", "Task1", "k0", "k4999", "missing"};
    for (const std::string &text : kReadableTexts) {
        const IniDocument whole(text);
        // Pieces of one byte split the three-byte mark and each CR LF pair, so state has to carry
        // over from one add() to the next. The last size gives the text in a single piece.
        for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{2}, std::size_t{7}, text.size()}) {
            SCOPED_TRACE(testing::Message() << text.substr(0, 40) << " in pieces of " << pieceSize);
            IniReadableText readable(text.size());
            // The last piece may be shorter than the others, as substr() stops at the end of the
            // text.
            for (std::size_t at = 0; at < text.size(); at += pieceSize)
                readable.add(std::string_view(text).substr(at, pieceSize));
            const IniDocument read = readable.finish();
            for (const char *section : sections) {
                std::vector<std::string_view> valid = whole.keyNames(section);
                // The whole document can list names that are not valid keys, such as the empty one
                // from "=1". The reader may drop those, so they are taken out before the lists are
                // compared, in order.
                std::erase_if(valid, [](std::string_view key) { return !IniDocument::isValidKey(key); });
                EXPECT_EQ(read.keyNames(section), valid) << section;
                for (const char *key : keys)
                    EXPECT_EQ(read.value(section, key), whole.value(section, key)) << section << " " << key;
            }
        }
    }
}

// What no read can find takes no memory: a damaged file of a million copies of one key, empty
// names and comments reads as the one key it holds.
TEST(IniReadableText, KeepsNothingOfLinesNoReadFinds)
{
    // Each round adds 44 bytes, about 4.4 MB in all. Only the first "a=" falls in the first
    // [General]; from the next header on, everything belongs to a repeated section that no read
    // reaches.
    std::string text = "[General]\nNoTasks=1\nTask1=A\n";
    for (int i = 0; i < 100000; ++i)
        text += "a=\n=\n; comment\n\nnothing\n[General]\nNoTasks=2\n";
    TempDir dir;
    dir.write("QUILLMO.INI", text);
    const ProfileSnapshot snapshot = snapshotProfile(dir.file("QUILLMO.INI"));
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot.doc.value("General", "NoTasks"), "1");
    EXPECT_EQ(snapshot.doc.value("General", "a"), "");
    EXPECT_EQ(snapshot.doc.keyNames("General"), (std::vector<std::string_view>{"NoTasks", "Task1", "a"}));
    // What must stay is the header, NoTasks=1, Task1=A and a=, which is 10 + 10 + 8 + 3 = 31
    // bytes. The bound leaves some room but none for a second round.
    EXPECT_LT(snapshot.doc.text().size(), 64u);
}

TEST(ProfileString, KeepsAtMostCapacityMinusOneCharacters)
{
    const std::string longValue(300, 'x');
    const IniDocument doc("[A]\nk=" + longValue + "\n");
    // One place of the capacity is set aside for the terminator of the Windows call, so 250 gives
    // 249 characters and 6 gives 5. The default is cut by the same rule: "default" at capacity 4
    // becomes "def".
    EXPECT_EQ(profileString(doc, "A", "k", "", 250), std::string(249, 'x'));
    EXPECT_EQ(profileString(doc, "A", "k", "", 6), "xxxxx");
    EXPECT_EQ(profileString(doc, "A", "missing", "default", 4), "def");
}

TEST(ProfileString, CountsTheCapacityInCharactersNotBytes)
{
    const auto e = [](int times) {  // "é" times over, two bytes each
        std::string text;
        while (times-- > 0)
            text += "\xC3\xA9";
        return text;
    };
    // The 200 letters take 400 bytes, so a limit counted in bytes would cut them, yet they fit in
    // 249 characters. For "abéz", capacity 4 keeps three characters in four bytes, and capacity 3
    // drops the é whole instead of leaving half of it.
    const IniDocument doc("[A]\nshort=" + e(200) + "\nlong=" + e(300) + "\nmixed=ab\xC3\xA9z\n");
    EXPECT_EQ(profileString(doc, "A", "short", "", 250), e(200));
    EXPECT_EQ(profileString(doc, "A", "long", "", 250), e(249));
    EXPECT_EQ(profileString(doc, "A", "mixed", "", 4), "ab\xC3\xA9");
    EXPECT_EQ(profileString(doc, "A", "mixed", "", 3), "ab");
}

TEST(ProfileInt, ReadsLeadingNumberOrZero)
{
    // The default of 9 is for a missing key alone: an empty or non-numeric value gives 0. Digits
    // are read up to the first other character, so "12abc" gives 12, and numbers outside the range
    // of int stop at its limits instead of wrapping.
    const IniDocument doc("[A]\nplain=42\nblanks=  7 \nneg=-5\nplus=+3\nletters=abc\n"
                          "tail=12abc\nempty=\nhuge=99999999999999\nhugeneg=-99999999999999\n");
    const std::pair<const char *, int> cases[] = {
        {"plain", 42}, {"blanks", 7}, {"neg", -5}, {"plus", 3}, {"letters", 0}, {"tail", 12}, {"empty", 0}, {"huge", INT_MAX}, {"hugeneg", INT_MIN}, {"missing", 9}};
    for (const auto &[key, expected] : cases)
        EXPECT_EQ(profileInt(doc, "A", key, 9), expected) << key;
}

// ---- Writes: golden files ------------------------------------------------------------------

struct WriteCase {
    const char *name;
    const char *before;  // nullptr: no file
    const char *section;
    const char *key;
    const char *value;
    // The complete file after the write, compared byte for byte, line ends and byte order mark
    // included.
    const char *after;
};
void PrintTo(const WriteCase &c, std::ostream *os) { *os << c.name; }

class ProfileWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWrite, ChangesOnlyWhatItMust)
{
    const WriteCase &c = GetParam();
    TempDir dir;
    if (c.before)
        dir.write("QUILLMO.INI", c.before);
    ASSERT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, dir.file("QUILLMO.INI")));
    EXPECT_EQ(dir.read("QUILLMO.INI"), c.after);
}

// A replaced value leaves its line otherwise alone: asked for as NOTASKS, "NoTasks = 2  " becomes
// "NoTasks = 3  " with its spelling and blanks kept. A new key goes after the section's last key,
// ahead of the blank line that parts it from the next section. New lines end as the file's lines
// do, and a lone CR at the end of the file is first completed to CR LF, so the new line does not
// run into the old one.
const WriteCase kWriteCases[] = {
    {"CreatesFile", nullptr, "Backup", "Type", "1", "[Backup]\nType=1\n"},
    {"InPlace", "; mine\n[General]\nNoTasks = 2  \nTask1=A\n\n[A]\nType=1\n", "general", "NOTASKS",
     "3", "; mine\n[General]\nNoTasks = 3  \nTask1=A\n\n[A]\nType=1\n"},
    {"AtEndOfSection", "[General]\nNoTasks=1\nTask1=A\n\n[A]\nType=1\n", "General", "Task2", "B",
     "[General]\nNoTasks=1\nTask1=A\nTask2=B\n\n[A]\nType=1\n"},
    {"AtEndOfLastSectionWithoutLineEnd", "[A]\nType=1", "A", "Time", "09:30",
     "[A]\nType=1\nTime=09:30\n"},
    {"AtEndOfLastSectionEndingInLoneCr", "[A]\nType=1\r", "A", "Time", "09:30",
     "[A]\nType=1\r\nTime=09:30\n"},
    {"AtEndOfCrLfSectionEndingInLoneCr", "[A]\r\nType=1\r\n[B]\r", "B", "Type", "2",
     "[A]\r\nType=1\r\n[B]\r\nType=2\r\n"},
    {"NewSectionAfterLoneCr", "[A]\r\nk=v\r", "B", "Type", "2",
     "[A]\r\nk=v\r\n\r\n[B]\r\nType=2\r\n"},
    {"NewSectionAtEnd", "[A]\nType=1\n", "General", "NoTasks", "1",
     "[A]\nType=1\n\n[General]\nNoTasks=1\n"},
    {"EmptyValueKeepsKey", "[A]\nType=1\n", "A", "CmdLine", "", "[A]\nType=1\nCmdLine=\n"},
    {"EmptyValueReplaces", "[General]\nTask3=C\n", "General", "Task3", "",
     "[General]\nTask3=\n"},
    {"KeepsCrLf", "[A]\r\nType=1\r\n\r\n[B]\r\nType=2\r\n", "A", "Time", "17:00",
     "[A]\r\nType=1\r\nTime=17:00\r\n\r\n[B]\r\nType=2\r\n"},
    {"NewSectionInCrLfFile", "[A]\r\nType=1\r\n", "B", "Type", "2",
     "[A]\r\nType=1\r\n\r\n[B]\r\nType=2\r\n"},
    {"KeepsByteOrderMark", "\xEF\xBB\xBF[A]\r\nType=1\r\n", "A", "Type", "3",
     "\xEF\xBB\xBF[A]\r\nType=3\r\n"},
    {"FirstOfTwoSections", "[A]\nk=1\n[A]\nk=2\n", "a", "k", "9", "[A]\nk=9\n[A]\nk=2\n"},
};
INSTANTIATE_TEST_SUITE_P(Cases, ProfileWrite, testing::ValuesIn(kWriteCases),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(ProfileWrite, RefusesWhatWouldNotReadBack)
{
    TempDir dir;
    const std::string file = dir.file("QUILLMO.INI");
    dir.write("QUILLMO.INI", "[A]\nType=1\n");
    // Written as given, this value would read back as a Path of /bin/x followed by a new [General]
    // section with NoTasks=99.
    EXPECT_FALSE(WritePrivateProfileString("A", "Path", "/bin/x\n[General]\nNoTasks=99", file));
    EXPECT_FALSE(WritePrivateProfileString("A]", "Type", "1", file));
    // Blanks around a section name are ignored on reading, so " A" would come back as "A".
    EXPECT_FALSE(WritePrivateProfileString(" A", "Type", "1", file));
    // The key would end at its first "=", reading back as Ty with the value "pe=1".
    EXPECT_FALSE(WritePrivateProfileString("A", "Ty=pe", "1", file));
    EXPECT_FALSE(WritePrivateProfileString("A", "", "1", file));
    EXPECT_FALSE(WritePrivateProfileString("", "Type", "1", file));
    EXPECT_EQ(dir.read("QUILLMO.INI"), "[A]\nType=1\n");
}

TEST(ProfileWrite, KeepsPermissions)
{
    TempDir dir;
    dir.write("QUILLMO.INI", "[A]\nType=1\n");
    ::chmod(dir.file("QUILLMO.INI").c_str(), 0640);
    ASSERT_TRUE(WritePrivateProfileString("A", "Type", "2", dir.file("QUILLMO.INI")));
    struct stat info {};
    ASSERT_EQ(::stat(dir.file("QUILLMO.INI").c_str(), &info), 0);
    // A save replaces the file, so the mode has to be carried over to the new one. 0640 differs
    // from the lock file's 0600 and from the usual 0644, so a mode that was not carried over
    // shows.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(ProfileWrite, LeavesNoTemporaryFileBehind)
{
    TempDir dir;
    ASSERT_TRUE(WritePrivateProfileString("A", "Type", "2", dir.file("QUILLMO.INI")));
    // The one entry is the settings file itself, so this covers the lock file as well as any
    // temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// ---- Write failures ----------------------------------------------------------------------------

TEST(ProfileWriteFailure, MissingFolderIsReported)
{
    TempDir dir;
    const auto status = WritePrivateProfileString("A", "Type", "1", dir.file("gone/QUILLMO.INI"));
    EXPECT_FALSE(status);
    EXPECT_NE(status.error.find("QUILLMO.INI"), std::string::npos) << status.error;
}

// A full disk, made with a file-size limit in a child process (root ignores permissions).
TEST(ProfileWriteFailure, FullDiskLeavesOldFileByteForByte)
{
    TempDir dir;
    const std::string before = "[General]\r\nNoTasks=1\r\nTask1=A\r\n";
    dir.write("QUILLMO.INI", before);
    // The limit applies to the whole process and its hard part cannot be raised again without
    // privilege, so it is set in a child that ends right after the save.
    const pid_t child = ::fork();
    if (child == 0) {
        // By default, writing past the limit kills the process with this signal. Ignored, the
        // write fails with an error that the save can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // Sixteen bytes is less than the 31 bytes of the old file, and the new content is longer
        // still, so the replacement cannot be written in full.
        const rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The exit code is turned round: 0 means the save reported its failure, 1 that it claimed
        // success.
        const bool ok = bool(WritePrivateProfileString("General", "Task2", std::string(100, 'x'),
                                                       dir.file("QUILLMO.INI")));
        ::_exit(ok ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was reported as success";
    EXPECT_EQ(dir.read("QUILLMO.INI"), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(ProfileWriteFailure, UnreadableFileIsNotOverwritten)
{
    TempDir dir;
    // The path exists but cannot be read as a file. That must not be taken for a missing file,
    // which a save would simply create.
    std::filesystem::create_directory(dir.path() / "QUILLMO.INI");  // not a file
    EXPECT_FALSE(WritePrivateProfileString("A", "Type", "1", dir.file("QUILLMO.INI")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "QUILLMO.INI"));
}

// ---- Batches and concurrency -------------------------------------------------------------------

TEST(UpdateProfile, AppliesAllWritesOrNone)
{
    TempDir dir;
    const std::string file = dir.file("QUILLMO.INI");
    dir.write("QUILLMO.INI", "[General]\nNoTasks=0\n");
    // The first change is valid and made in the document, but the second has a line break and is
    // refused. Returning that failure discards both, so NoTasks stays 0 on disk.
    const auto refused = updateProfile(file, [](IniDocument &doc) {
        setProfileValue(doc, "General", "NoTasks", "1");
        return setProfileValue(doc, "General", "Task1", "bad\nvalue");
    });
    EXPECT_FALSE(refused);
    EXPECT_EQ(dir.read("QUILLMO.INI"), "[General]\nNoTasks=0\n");

    const auto applied = updateProfile(file, [](IniDocument &doc) {
        setProfileValue(doc, "General", "NoTasks", "1");
        return setProfileValue(doc, "General", "Task1", "A");
    });
    EXPECT_TRUE(applied);
    EXPECT_EQ(dir.read("QUILLMO.INI"), "[General]\nNoTasks=1\nTask1=A\n");
}

// Two processes each bump a counter many times; a lost update would show as a smaller total.
TEST(UpdateProfile, SerialisesTwoProcesses)
{
    TempDir dir;
    const std::string file = dir.file("QUILLMO.INI");
    constexpr int kRounds = 100;
    // The count is read and raised inside one callback, under one hold of the lock. Reading it
    // before the call would let both processes see the same number and lose a step.
    auto bump = [&] {
        for (int i = 0; i < kRounds; ++i)
            updateProfile(file, [](IniDocument &doc) {
                const int n = profileInt(doc, "General", "Count", 0);
                return setProfileValue(doc, "General", "Count", std::to_string(n + 1));
            });
    };
    const pid_t child = ::fork();
    if (child == 0) {
        bump();
        ::_exit(0);
    }
    bump();
    ::waitpid(child, nullptr, 0);
    // The file does not exist at first, so the count starts from the default 0 and must reach 200.
    // A round whose save failed would lower the total too.
    EXPECT_EQ(GetPrivateProfileInt("General", "Count", 0, file), 2 * kRounds);
}

// A second process holds the lock across its read and its replacement of the file; a locked
// read made meanwhile waits and sees the new file, and itself replaces nothing.
TEST(ReadProfileLocked, WaitsForAWriterAndWritesNothing)
{
    TempDir dir;
    const std::string file = dir.file("QUILLMO.INI");
    dir.write("QUILLMO.INI", "[General]\nTask1=Old\n");
    int locked[2];
    ASSERT_EQ(::pipe(locked), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // The byte is sent from inside the callback, when the lock is already held, so the
        // parent's read of the pipe cannot return before then. Without it the parent might read
        // first and rightly see Old.
        updateProfile(file, [&](IniDocument &doc) {
            [[maybe_unused]] const ssize_t n = ::write(locked[1], "x", 1);
            ::usleep(300 * 1000);  // a slow writer; a read that did not wait would see Old
            return setProfileValue(doc, "General", "Task1", "New");
        });
        ::_exit(0);
    }
    char byte;
    ASSERT_EQ(::read(locked[0], &byte, 1), 1);
    const ProfileSnapshot snapshot = readProfileLocked(file);
    EXPECT_TRUE(snapshot);
    EXPECT_EQ(profileString(snapshot.doc, "General", "Task1", "", 250), "New");
    ::waitpid(child, nullptr, 0);
    ::close(locked[0]);
    ::close(locked[1]);

    struct stat before {
    }, after{};
    ::stat(file.c_str(), &before);
    EXPECT_TRUE(readProfileLocked(file));
    ::stat(file.c_str(), &after);
    // A save puts a new file in place of the old one, which would change the inode number even if
    // the content were the same.
    EXPECT_EQ(before.st_ino, after.st_ino);
    const ProfileSnapshot gone = readProfileLocked(dir.file("gone/QUILLMO.INI"));
    EXPECT_FALSE(gone);
    EXPECT_NE(gone.error, "");
}

// ---- The save lock ---------------------------------------------------------------------------

// Anyone who can read the settings file's folder can lock that folder; a save must not care.
TEST(SaveLock, AFolderLockedByAnotherProgramDoesNotStopASave)
{
    TempDir dir;
    HeldLock folder(dir.path().string(), O_RDONLY | O_DIRECTORY);
    // The save runs in a child so that the alarm ends only that process. Killed by a signal, it
    // makes WIFEXITED false below.
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(10);  // a save that blocks fails the test instead of hanging it
        ::_exit(WritePrivateProfileString("A", "Type", "1", dir.file("QUILLMO.INI")) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the save blocked on the folder's lock";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(dir.read("QUILLMO.INI"), "[A]\nType=1\n");
}

TEST(SaveLock, IsAPrivateFileOfTheUserBesideTheFileWhileASaveHoldsIt)
{
    TempDir dir;
    const std::string lock = saveLockOf(dir.file("QUILLMO.INI"));
    struct stat info {};
    ASSERT_TRUE(updateProfile(dir.file("QUILLMO.INI"), [&](IniDocument &doc) {
        // Looked at from inside the callback because the lock file exists only during the save.
        // lstat() does not follow links, so a symbolic link in its place would fail the regular
        // file check.
        EXPECT_EQ(::lstat(lock.c_str(), &info), 0) << lock;
        return setProfileValue(doc, "A", "Type", "1");
    }));
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(info.st_uid, ::geteuid());
    EXPECT_TRUE(lock.starts_with(dir.path().string())) << lock;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    EXPECT_FALSE(std::filesystem::exists(lock)) << "the lock file outlived the save";
}

TEST(SaveLock, HeldTooLongFailsTheSaveAndWritesNothing)
{
    TempDir dir;
    dir.write("QUILLMO.INI", "[A]\nType=1\n");
    // Held until the test ends, so the save can finish only by giving up.
    HeldLock held(saveLockOf(dir.file("QUILLMO.INI")));
    const auto started = std::chrono::steady_clock::now();
    const auto status = WritePrivateProfileString("A", "Type", "2", dir.file("QUILLMO.INI"));
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_FALSE(status);
    // The words must speak of the lock, which shows that the save failed for this reason and not
    // for another.
    EXPECT_NE(status.error.find("lock"), std::string::npos) << status.error;
    EXPECT_LT(waited, std::chrono::seconds(30)) << "the wait has no bound";
    EXPECT_EQ(dir.read("QUILLMO.INI"), "[A]\nType=1\n");
    // A plain read does not wait for the save lock, so it still gives the old value while the lock
    // is held.
    EXPECT_EQ(GetPrivateProfileInt("A", "Type", 0, dir.file("QUILLMO.INI")), 1) << "reads go on";
}

TEST(SaveLock, ASaveWaitsForAShortHolder)
{
    TempDir dir;
    HeldLock held(saveLockOf(dir.file("QUILLMO.INI")));
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        held.release();
    });
    // EXPECT and not ASSERT, since an early return would destroy a thread that has not been
    // joined, and that ends the whole program. The join also keeps the held lock alive until the
    // thread has released it.
    EXPECT_TRUE(WritePrivateProfileString("A", "Type", "2", dir.file("QUILLMO.INI")));
    releaser.join();
}

}  // namespace
}  // namespace quill
