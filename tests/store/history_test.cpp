#include "store/history.h"
#include "store/historytail.h"
#include "support/commalocale.h"
#include "support/otheruser.h"
#include "support/stoppedcompaction.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quill {

// Stands outside the unnamed namespace because googletest finds it by argument-dependent lookup,
// which searches the namespace of HistoryEvent.
void PrintTo(const HistoryEvent &e, std::ostream *os) { *os << historyLine(e); }

namespace {

using Kind = HistoryEvent::Kind;

// Fixes the task number at 1 and gives a run time of 1.5 seconds to End events alone; the other
// kinds get 0.
HistoryEvent event(Kind kind, std::string time, std::string name, int pid = 0, std::string detail = {})
{
    return {kind, std::move(time), 1, std::move(name), pid, std::move(detail), kind == Kind::End ? 1.5 : 0};
}

TEST(HistoryFileName, SitsBesideTheSettingsFileWithItsOwnExtension)
{
    // Just the last extension is replaced, so my.tasks.ini keeps "my.tasks", and a name without an
    // extension gets one added.
    EXPECT_EQ(historyFileFor("/home/ann/QUILLMO.INI"), "/home/ann/QUILLMO.HISTORY");
    EXPECT_EQ(historyFileFor("/home/ann/my.tasks.ini"), "/home/ann/my.tasks.HISTORY");
    EXPECT_EQ(historyFileFor("/home/ann/tasks"), "/home/ann/tasks.HISTORY");
    EXPECT_EQ(outputFolderFor("/home/ann/QUILLMO.INI"), "/home/ann/QUILLMO.OUTPUT");
}

TEST(HistoryLine, IsTabSeparatedWithTheRunTimeLast)
{
    const HistoryEvent end{Kind::End, "2024-03-08T17:00:12", 2, "Report", 4711, "exit 0", 12.034};
    EXPECT_EQ(historyLine(end), "2024-03-08T17:00:12\tend\t2\tReport\t4711\texit 0\t12.034");
}

// The file of what the program printed comes last, so a reader of seven fields reads the line
// as before; a line of seven fields reads with no file.
TEST(HistoryLine, NamesTheOutputFileInAnEighthField)
{
    HistoryEvent end{.kind = Kind::End, .time = "2024-03-08T17:00:12", .taskNo = 2, .name = "Report", .processId = 4711, .detail = "exit 3", .seconds = 1.5, .outputFile = "/o/2-x.out"};
    const std::string line = historyLine(end);
    EXPECT_EQ(line, "2024-03-08T17:00:12\tend\t2\tReport\t4711\texit 3\t1.500\t/o/2-x.out");
    EXPECT_EQ(parseHistoryLine(line), end);
    end.outputFile.clear();
    EXPECT_EQ(parseHistoryLine("2024-03-08T17:00:12\tend\t2\tReport\t4711\texit 3\t1.500"), end);
}

// The window's toolkit takes the user's locale: a German one must not make the run time
// "1,500", which no reader of the file takes.
using HistoryLineInACommaLocale = test::CommaLocaleTest;

TEST_F(HistoryLineInACommaLocale, KeepsThePointOfTheRunTime)
{
    const HistoryEvent end{Kind::End, "2024-03-08T17:00:12", 2, "Report", 4711, "exit 0", 12.034};
    const std::string line = historyLine(end);
    EXPECT_EQ(line, "2024-03-08T17:00:12\tend\t2\tReport\t4711\texit 0\t12.034");
    EXPECT_EQ(parseHistoryLine(line), end);
}

class HistoryFileTest : public testing::Test {
protected:
    test::TempDir dir;
    // Declared after dir because its initialiser asks dir for the path, and members are built in
    // the order of their declaration.
    HistoryFile history{dir.file("QUILLMO.HISTORY")};
};

TEST_F(HistoryFileTest, ReadsBackEveryKindOfEventWithAwkwardTexts)
{
    const std::vector<HistoryEvent> events{
        {Kind::Start, "2024-03-08T17:00:00", 2, "Tab\there", 4711, "/bin/echo a\\b", 0},
        {Kind::End, "2024-03-08T17:00:01", 2, "Tab\there", 4711, "signal 9", 0.25},
        {Kind::Failure, "2024-03-08T17:05:00", 3, "Zürich\r\nline", 0, "/x: No such file or directory", 0},
        {Kind::Missed, "2024-03-09T08:00:00", 4, "Payroll", 0, "", 0},
        {Kind::Skipped, "2024-03-09T08:05:00", 4, "Payroll", 4712, "still running", 0},
        {Kind::Stop, "2024-03-09T08:35:00", 4, "Payroll", 4712, "stopped after 30 min", 0},
        {.kind = Kind::Start, .time = "2024-03-09T08:40:00", .taskNo = 4, .name = "Payroll", .processId = 4713, .detail = "/opt/payroll", .retry = "retry 1 of 3"},
        {.kind = Kind::Start, .time = "2024-03-09T08:45:00", .taskNo = 4, .name = "Payroll", .processId = 4714, .detail = "/opt/payroll", .madeUpFor = "2024-03-09T08:00", .retry = "retry 2 of 3"}};
    for (const HistoryEvent &e : events)
        ASSERT_TRUE(history.append(e));
    EXPECT_EQ(history.read(), events);
    struct stat info {};
    ASSERT_EQ(::stat(history.path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(HistoryFileTest, SkipsLinesThatDoNotReadAndAnUnfinishedLastLine)
{
    const HistoryEvent missed = event(Kind::Missed, "2024-03-09T08:00:00", "Payroll");
    dir.write("QUILLMO.HISTORY", "garbage\n" + historyLine(missed) + "\n2024-03-09T08:01:00\tend\t1\tX\t4\texit 0\n" + historyLine(missed));
    EXPECT_EQ(history.read(), std::vector<HistoryEvent>{missed});
}

TEST_F(HistoryFileTest, CutsALongTextAtACharacterBoundary)
{
    const std::string name(1000, 'a');
    // The two bytes of the last character are numbers 400 and 401. A plain cut at 400 bytes would
    // keep half of it, so the whole character goes and 399 bytes remain.
    const std::string reason = std::string(399, 'b') + "\xC3\xA9";  // é across the cut
    ASSERT_TRUE(history.append({Kind::Failure, "t", 1, name, 0, reason, 0}));
    const auto events = history.read();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, std::string(400, 'a'));
    EXPECT_EQ(events[0].detail, std::string(399, 'b'));
}

// A link or a special file at the history's path is not written through.
TEST_F(HistoryFileTest, RefusesALinkAndAFolderAtItsPath)
{
    dir.write("elsewhere", "kept\n");
    std::filesystem::create_symlink(dir.file("elsewhere"), history.path());
    const HistoryAppend refused = history.append(event(Kind::Missed, "t", "A"));
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.error.find(history.path()), std::string::npos) << refused.error;
    EXPECT_EQ(dir.read("elsewhere"), "kept\n");

    // This removes the link itself, not the file it points to, and frees the path for the folder.
    std::filesystem::remove(history.path());
    std::filesystem::create_directory(history.path());
    EXPECT_FALSE(history.append(event(Kind::Missed, "t", "A")));
}

// Keeps the order of the events, so front() and back() are the oldest and newest number of that
// writer.
std::vector<int> taskNumbers(const std::vector<HistoryEvent> &events, const std::string &name)
{
    std::vector<int> numbers;
    for (const HistoryEvent &e : events)
        if (e.name == name)
            numbers.push_back(e.taskNo);
    return numbers;
}

// The events numbered first to first + count - 1, of writer `name`.
void appendNumbered(const HistoryFile &file, const std::string &name, int first, int count)
{
    for (int n = first; n < first + count; ++n)
        file.append({Kind::Start, "2024-03-08T17:00:00", n, name, 100, "/usr/bin/a-program", 0});
}

TEST_F(HistoryFileTest, StaysBoundedAndKeepsTheNewestEvents)
{
    // Lines of about 70 bytes: the newest thousand take a quarter of the limit.
    const HistoryFile small(history.path(), 256 * 1024);
    // At about 70 bytes a line, 12000 lines come to some 840,000 bytes, over three times the limit
    // of 262,144, so older events have to be dropped on the way.
    appendNumbered(small, "A", 1, 12000);
    // The extra 100 bytes leave room for one line that carries the file past the limit.
    EXPECT_LE(std::filesystem::file_size(small.path()), 256u * 1024 + 100);
    const std::vector<int> kept = taskNumbers(small.read(), "A");
    ASSERT_GE(kept.size(), kHistoryKept);
    EXPECT_EQ(kept.back(), 12000);
    // If the numbers kept run from 11001 to 12000, then 12000 - 11001 + 1 = 1000 events must be
    // there.
    EXPECT_EQ(kept.back() - kept.front() + 1, static_cast<int>(kept.size()));  // no gap
}

// What another user wrote, or a FIFO where the history should be, is not believed and never
// waited on.
TEST_F(HistoryFileTest, IsNotReadOrWrittenWhenItIsAnotherUsersFileOrAFifo)
{
    ASSERT_EQ(::mkfifo(history.path().c_str(), 0600), 0);
    // Opening a FIFO for writing normally blocks until a reader opens it, and here there is none.
    EXPECT_FALSE(history.append(event(Kind::Missed, "t", "A")));  // returns rather than waits
    EXPECT_TRUE(history.read().empty());
    std::filesystem::remove(history.path());

    if (!test::canActAsOtherUser())
        GTEST_SKIP() << "only root can give the history to another user";
    // The line is well formed, so an empty result below comes from the file's owner and not from
    // its text.
    dir.write("QUILLMO.HISTORY", "2024-03-08T17:00:00\tend\t1\tBackup\t4711\texit 0\t1.000\n");
    ASSERT_EQ(::chown(history.path().c_str(), test::kOtherUid, test::kOtherUid), 0);
    EXPECT_TRUE(history.read().empty());
    EXPECT_FALSE(history.append(event(Kind::Missed, "t", "A")));
}

// Lines another user could have added are not believed (a made-up start would count as the
// last one, a forged one make up for a missed start): the history is held to the settings
// file's rule, its folder too, and is neither read nor added to elsewhere.
struct OpenHistoryCase {
    const char *name;
    mode_t folderMode;
    mode_t fileMode;
    const char *reason;  // nullptr: believed and written
};
void PrintTo(const OpenHistoryCase &c, std::ostream *os) { *os << c.name; }

class HistoryOpenToOthers : public testing::TestWithParam<OpenHistoryCase> {};

TEST_P(HistoryOpenToOthers, IsBelievedOnlyWhereNobodyElseMayWrite)
{
    const OpenHistoryCase &c = GetParam();
    test::TempDir dir;
    const std::filesystem::path folder = dir.path() / "kept";
    std::filesystem::create_directory(folder);
    const std::string line = "2024-03-08T17:00:00\tstart\t1\tBackup\t4711\t/bin/backup\n";
    dir.write("kept/QUILLMO.HISTORY", line);
    const HistoryFile history((folder / "QUILLMO.HISTORY").string());
    ::chmod(history.path().c_str(), c.fileMode);
    ::chmod(folder.c_str(), c.folderMode);
    const HistoryAppend appended = history.append(event(Kind::Missed, "2024-03-08T17:05:00", "A"));
    const std::vector<HistoryEvent> read = history.read();
    ::chmod(folder.c_str(), 0700);
    if (!c.reason) {
        EXPECT_TRUE(appended) << appended.error;
        EXPECT_EQ(read.size(), 2u);
        return;
    }
    EXPECT_TRUE(read.empty());
    EXPECT_FALSE(appended);
    EXPECT_NE(appended.error.find(c.reason), std::string::npos) << appended.error;
    EXPECT_EQ(dir.read("kept/QUILLMO.HISTORY"), line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryOpenToOthers,
    testing::Values(
        OpenHistoryCase{"own", 0700, 0600, nullptr},
        OpenHistoryCase{"readable_by_all", 0755, 0644, nullptr},
        OpenHistoryCase{"own_sticky_folder", 01777, 0600, nullptr},
        OpenHistoryCase{"all_may_write_it", 0700, 0666, "other users may write it (mode 0666)"},
        OpenHistoryCase{"group_may_write_it", 0700, 0620, "other users may write it (mode 0620)"},
        OpenHistoryCase{"folder_open_to_all", 0777, 0600, "other users may write its folder"},
        OpenHistoryCase{"folder_open_to_group", 0770, 0600, "other users may write its folder"}),
    [](const auto &row) { return std::string(row.param.name); });

// A copy stopped in the middle of a compaction holds the history's lock: an append gives up
// after its bound, writes nothing and says the line may go later; then the history is free.
// The alarm fails the test where an append would wait for ever.
TEST_F(HistoryFileTest, AnAppendWaitsForACopyStoppedInACompactionOnlySoLong)
{
    dir.write("QUILLMO.HISTORY", "");
    test::StoppedCompaction stopped(history.path());
    ASSERT_TRUE(stopped.stopped());
    ::alarm(30);
    const HistoryAppend held =
        history.append(event(Kind::Missed, "2024-03-08T17:00:00", "A"), std::chrono::milliseconds(50));
    ::alarm(0);
    EXPECT_FALSE(held);
    EXPECT_TRUE(held.later);
    EXPECT_NE(held.error.find("holds its lock"), std::string::npos) << held.error;
    EXPECT_EQ(dir.read("QUILLMO.HISTORY"), "");
    stopped.end();
    EXPECT_TRUE(history.append(event(Kind::Missed, "2024-03-08T17:00:00", "A")));
    EXPECT_EQ(history.read().size(), 1u);
}

// A history that grew past its limit (no compaction could run) is read from its tail alone.
TEST_F(HistoryFileTest, ReadsOnlyTheTailOfAnOversizedFile)
{
    const HistoryFile small(history.path(), 8 * 1024);
    {
        // Written directly instead of through append, so nothing shortens the file while it grows
        // past the limit.
        std::ofstream out(history.path(), std::ios::binary);
        for (int n = 1; n <= 20000; ++n)
            out << historyLine({Kind::Start, "2024-03-08T17:00:00", n, "A", 100, "/bin/a", 0}) << "\n";
    }
    const std::vector<int> read = taskNumbers(small.read(), "A");
    ASSERT_FALSE(read.empty());
    // Each line takes at least 40 bytes, so a tail of 8192 bytes holds at most 204 of them.
    EXPECT_LE(read.size(), 8u * 1024 / 40);
    EXPECT_EQ(read.back(), 20000);
    EXPECT_EQ(read.back() - read.front() + 1, static_cast<int>(read.size()));  // whole lines only
}

// In a folder the user may not write, no new file can replace the history: it is cut in
// place instead, said once, and stays bounded.
TEST_F(HistoryFileTest, IsCutInPlaceWhenItCannotBeReplaced)
{
    // The file must exist before the folder is closed to writing, since append could not create it
    // afterwards.
    dir.write("QUILLMO.HISTORY", "");
    // Returns 0 when everything holds and 1 otherwise, like an exit status, so both branches below
    // are judged by the same check. The 4000 lines of about 50 bytes make some 200,000 bytes, well
    // past the limit of 65,536.
    const auto appendMany = [&] {
        const HistoryFile small(history.path(), 64 * 1024);
        int notices = 0;
        for (int n = 1; n <= 4000; ++n) {
            const HistoryAppend appended =
                small.append({Kind::Start, "2024-03-08T17:00:00", n, "A", 100, "/bin/a", 0});
            notices += appended.notice.empty() ? 0 : 1;
        }
        const auto size = std::filesystem::file_size(small.path());
        const auto kept = taskNumbers(small.read(), "A");
        return notices >= 1 && size <= 64 * 1024 + 100 && !kept.empty() && kept.back() == 4000 ? 0 : 1;
    };
    int result = 0;
    if (test::canActAsOtherUser()) {  // root may write any folder: the test acts as another user
        // The file goes to the other user because a history owned by someone else is refused. The
        // folder stays with root at 0755, so that user can enter it but not create or rename
        // anything in it.
        ASSERT_EQ(::chown(history.path().c_str(), test::kOtherUid, test::kOtherUid), 0);
        ::chmod(dir.path().c_str(), 0755);
        result = test::runAsUser(test::kOtherUid, appendMany);
    } else {
        ::chmod(dir.path().c_str(), 0555);
        // At 0555 even the owner cannot add or rename entries. The mode goes back to 0700 so that
        // the folder's contents can be removed again.
        result = appendMany();
        ::chmod(dir.path().c_str(), 0700);
    }
    EXPECT_EQ(result, 0) << "not cut in place, not said, or not bounded";
}

// Two copies append while the file is compacted under them: every line stays whole, and what
// is left of each copy's events is an unbroken run up to its last one, so no line went into a
// file that the compaction had already read.
TEST_F(HistoryFileTest, TwoWritersLoseNoLineToACompaction)
{
    const HistoryFile small(history.path(), 160 * 1024);
    const int count = 4000;
    const pid_t child = ::fork();
    // The child leaves through _exit, which skips destructors and exit handlers, so the fixture
    // and googletest are not torn down a second time in the copy.
    if (child == 0) {
        appendNumbered(small, "Child", 1, count);
        ::_exit(0);
    }
    appendNumbered(small, "Parent", 1, count);
    int status = 0;
    // Both writers must be done before the file is read, or the last numbers checked below might
    // not be there yet.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const auto events = small.read();
    const std::string text = dir.read("QUILLMO.HISTORY");
    // A torn or merged line would still add a newline but not a readable event, and the two counts
    // would differ.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(events.size()));
    for (const std::string name : {"Parent", "Child"}) {
        const std::vector<int> kept = taskNumbers(events, name);
        ASSERT_FALSE(kept.empty()) << name;
        EXPECT_EQ(kept.back(), count) << name;
        EXPECT_EQ(kept.back() - kept.front() + 1, static_cast<int>(kept.size())) << name;
    }
    EXPECT_GE(events.size(), kHistoryKept);
}

struct LastStartCase {
    const char *name;
    std::vector<HistoryEvent> events;
    bool stillRunning;
    std::string time, result;  // of task "Report"; both empty when it has none
};

void PrintTo(const LastStartCase &c, std::ostream *os) { *os << c.name; }

class LastStartOf : public testing::TestWithParam<LastStartCase> {};

TEST_P(LastStartOf, IsTheNewestStartWithItsEnd)
{
    const LastStartCase &c = GetParam();
    // The row's fixed answer takes the place of a look at real processes, so the made-up process
    // ids do no harm.
    const LastStarts last = lastStarts(c.events, [&](const HistoryEvent &) { return c.stillRunning; });
    const auto found = last.find("Report");
    // A task without an entry compares as two empty strings, which is how a row says that nothing
    // is expected.
    EXPECT_EQ(found == last.end() ? "" : found->second.time, c.time);
    EXPECT_EQ(found == last.end() ? "" : found->second.result, c.result);
}

// The readers of the file parse its lines in place, over one event: the same last starts, with
// a line that does not read and an unfinished last line in between.
TEST_P(LastStartOf, IsTheSameReadInPlaceFromTheFile)
{
    const LastStartCase &c = GetParam();
    test::TempDir dir;
    std::string text = "not a history line\n";
    for (const HistoryEvent &e : c.events)
        text += historyLine(e) + "\n";
    dir.write("QUILLMO.HISTORY", text + historyLine(event(Kind::Missed, "T9", "Report")));
    const LastStarts last = readLastStarts(dir.file("QUILLMO.HISTORY"),
                                           [&](const HistoryEvent &) { return c.stillRunning; });
    const auto found = last.find("Report");
    EXPECT_EQ(found == last.end() ? "" : found->second.time, c.time);
    EXPECT_EQ(found == last.end() ? "" : found->second.result, c.result);
}

// Both events carry process id 10, which ties the end to its start; an end with id 99 leaves the
// start open.
const HistoryEvent kStart = event(Kind::Start, "T1", "Report", 10, "/bin/report");
const HistoryEvent kExit = event(Kind::End, "T2", "Report", 10, "exit 3");

INSTANTIATE_TEST_SUITE_P(
    Histories, LastStartOf,
    testing::Values(
        LastStartCase{"None", {event(Kind::Missed, "T1", "Other")}, false, "", ""},
        LastStartCase{"Ended", {kStart, kExit}, false, "T1", "exit 3"},
        LastStartCase{"KilledBySignal", {kStart, event(Kind::End, "T2", "Report", 10, "signal 15")}, false, "T1", "signal 15"},
        LastStartCase{"StillRunning", {kStart}, true, "T1", "running"},
        LastStartCase{"GoneWithoutARecordedEnd", {kStart}, false, "T1", ""},
        LastStartCase{"AnotherProgramsEndIsNotItsEnd", {kStart, event(Kind::End, "T2", "Report", 99, "exit 0")}, true, "T1", "running"},
        LastStartCase{"CouldNotStart", {kStart, kExit, event(Kind::Failure, "T3", "Report", 0, "no program is set")}, false, "T3", "could not start: no program is set"},
        LastStartCase{"Missed", {kStart, event(Kind::Missed, "T3", "Report")}, false, "T3", "missed"},
        LastStartCase{"TheEarlierProgramEndingLater", {kStart, event(Kind::Start, "T3", "Report", 11), kExit}, true, "T3", "running"},
        // What a run policy did: a skipped start leaves the running one running, and a run the
        // program stopped reads as why, its end line's signal or not.
        LastStartCase{"SkippedWhileRunning", {kStart, event(Kind::Skipped, "T3", "Report", 10, "still running")}, true, "T3", "skipped: still running"},
        LastStartCase{"SkippedThenTheRunEnds", {kStart, event(Kind::Skipped, "T3", "Report", 10, "still running"), kExit}, false, "T3", "skipped: still running"},
        LastStartCase{"StoppedAndEnded", {kStart, event(Kind::Stop, "T2", "Report", 10, "stopped after 30 min"), event(Kind::End, "T3", "Report", 10, "signal 15")}, false, "T1", "stopped after 30 min"},
        LastStartCase{"StoppedAndGone", {kStart, event(Kind::Stop, "T2", "Report", 10, "stopped by the user")}, false, "T1", "stopped by the user"},
        LastStartCase{"AnotherProgramsStop", {kStart, event(Kind::Stop, "T2", "Report", 99, "stopped by the user"), kExit}, false, "T1", "exit 3"},
        LastStartCase{"ARetry", {kExit, HistoryEvent{.kind = Kind::Start, .time = "T4", .name = "Report", .processId = 12, .retry = "retry 2 of 3"}, event(Kind::End, "T5", "Report", 12, "exit 0")}, false, "T4", "exit 0 (retry 2 of 3)"},
        LastStartCase{"ARetryRunning", {HistoryEvent{.kind = Kind::Start, .time = "T4", .name = "Report", .processId = 12, .retry = "retry 1 of 3"}}, true, "T4", "running (retry 1 of 3)"},
        LastStartCase{"NameInOtherLetterCase", {event(Kind::Start, "T1", "REPORT", 10), event(Kind::End, "T2", "report", 10, "exit 0")}, false, "T1", "exit 0"}),
    [](const auto &row) { return std::string(row.param.name); });

// A process id the system gave to another process since the start belongs to a process that
// began later than the start was recorded.
struct StartedProgramCase {
    const char *name;
    // Seconds since the process began, counted back from the time the test uses as now.
    double processAge;
    const char *startTime;
    bool isIt;
};

class StartedProgram : public testing::TestWithParam<StartedProgramCase> {};

TEST_P(StartedProgram, IsTheProcessThatBeganWhenTheStartWasRecorded)
{
    // Now is 17:30:00, so a start recorded at 17:00:00 is 1800 seconds old.
    const LocalTime now{2024, 3, 8, 6, 17, 30, 0, 0};
    EXPECT_EQ(isStartedProgram(GetParam().processAge, GetParam().startTime, now), GetParam().isIt);
}

// An age of 1801.1 is still accepted, about a second more than the record. An age of 60 means a
// beginning at 17:29:00, and 90000 means 16:30 on the day before. The day_before row has the right
// clock time but the wrong date: its start is 88200 seconds old, not 1800.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartedProgram,
    testing::Values(StartedProgramCase{"same_second", 1800.2, "2024-03-08T17:00:00", true},
                    StartedProgramCase{"readied_a_second_ahead", 1801.1, "2024-03-08T17:00:00", true},
                    StartedProgramCase{"id_taken_by_a_later_process", 60, "2024-03-08T17:00:00", false},
                    StartedProgramCase{"began_long_before", 90000, "2024-03-08T17:00:00", false},
                    StartedProgramCase{"day_before", 1800, "2024-03-07T17:00:00", false},
                    StartedProgramCase{"no_time", 1800, "garbage", false}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(ProcessExists, ForThisProcessAndNotForAnEndedChild)
{
    EXPECT_TRUE(processExists(::getpid()));
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // The child has been waited for by now; until then an ended process keeps its id as a zombie.
    EXPECT_FALSE(processExists(child));
    // Events without a process, such as Missed, carry id 0, and to kill() a 0 means the caller's
    // own process group, not one process.
    EXPECT_FALSE(processExists(0));
}

}  // namespace
}  // namespace quill
