/*
 * Exercises a file lock with one holder at a time, the text record kept with it, and the one-line
 * requests answered over a local socket. The lock tests open the same path through several
 * InstanceLock objects in one process, so the exclusion they check holds between objects and not
 * just between processes. The request tests pass text straight to RequestLine and
 * parseShowRequest, with no socket involved, while the LocalSocket tests use real socket paths in
 * a temporary folder.
 */
#include "platform/instance/instancelock.h"
#include "platform/instance/localsocket.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <optional>

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quill {
namespace {

using std::chrono::sys_seconds;

TEST(LockRecord, ReadsBackWhatWasWrittenAndNothingFromOtherText)
{
    // 1797754140 is 29962569 times 60, so the time falls on a whole minute.
    const LockRecord full{4321, sys_seconds(std::chrono::seconds(1797754140))};
    const LockRecord noMinute{77, std::nullopt};
    for (const LockRecord &record : {full, noMinute}) {
        // A record without a minute must be as long as one with it, so that either written over
        // the other leaves no tail of old text.
        EXPECT_EQ(formatLockRecord(record).size(), kLockRecordSize);
        EXPECT_EQ(parseLockRecord(formatLockRecord(record)), record);
    }
    // One bad part empties the whole record: "pid 0\nminute 5\n" holds a readable minute, yet the
    // result must equal a default LockRecord.
    for (const char *text : {"", "pid", "pid 0\nminute 5\n", "pid -3\nminute 5\n", "minute 5\n",
                             "pid x\nminute 5\n", "\x01\x02garbage"})
        EXPECT_EQ(parseLockRecord(text), LockRecord{}) << text;
}

TEST(InstanceLock, OneHolderAtATimeAndTheNextKeepsTheLastMinute)
{
    test::TempDir dir;
    const sys_seconds minute(std::chrono::seconds(1797754140));
    auto first = std::make_unique<InstanceLock>(dir.file("schedule.lock"));
    InstanceLock second(dir.file("schedule.lock"));
    ASSERT_TRUE(first->tryAcquire());
    first->recordHandledMinute(minute);
    // The refused object can still read the record. The pid is this process's own because both
    // objects live in it.
    EXPECT_FALSE(second.tryAcquire());
    EXPECT_EQ(second.record(), (LockRecord{static_cast<int>(::getpid()), minute}));

    // Destroying the holder frees the lock but must leave the record, so the next holder still
    // learns which minute was handled last.
    first.reset();
    ASSERT_TRUE(second.tryAcquire());
    EXPECT_EQ(second.record().handledMinute, minute);
}

TEST(InstanceLock, AWaiterIsToldOnceTheHolderLetsGo)
{
    test::TempDir dir;
    auto holder = std::make_unique<InstanceLock>(dir.file("schedule.lock"));
    ASSERT_TRUE(holder->tryAcquire());
    InstanceLock waiter(dir.file("schedule.lock"));
    waiter.acquireInBackground();
    pollfd ready{waiter.readyFd(), POLLIN, 0};
    // With the lock still held, the descriptor must stay quiet for the full 100 ms, and asking
    // early must report failure without ending the wait.
    EXPECT_EQ(::poll(&ready, 1, 100), 0);
    EXPECT_FALSE(waiter.finishAcquire());

    holder.reset();
    // The 5000 ms is only an upper bound; poll returns as soon as the descriptor is readable.
    ASSERT_EQ(::poll(&ready, 1, 5000), 1);
    EXPECT_TRUE(waiter.finishAcquire());
    EXPECT_TRUE(waiter.held());
    // A third object proves that the waiter has the real lock and not just a flag saying so.
    EXPECT_FALSE(InstanceLock(dir.file("schedule.lock")).tryAcquire());
}

TEST(InstanceLock, AFileThatCannotBeOpenedSaysWhy)
{
    // The constructor does not throw on a bad path; the failure shows in isOpen(), and error()
    // must name the file.
    InstanceLock lock("/nonexistent-folder/schedule.lock");
    EXPECT_FALSE(lock.isOpen());
    EXPECT_FALSE(lock.tryAcquire());
    EXPECT_NE(lock.error().find("/nonexistent-folder/schedule.lock"), std::string::npos);
}

struct LineCase {
    const char *name;
    std::vector<std::string> pieces;
    // The state after the last piece. The line below is compared only when this is complete.
    RequestLine::State state;
    std::string line;
};

void PrintTo(const LineCase &c, std::ostream *os) { *os << c.name; }

class RequestLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(RequestLineTest, GathersOneBoundedLine)
{
    RequestLine line;
    RequestLine::State state = RequestLine::State::incomplete;
    for (const std::string &piece : GetParam().pieces)
        state = line.feed(piece);
    EXPECT_EQ(state, GetParam().state);
    if (state == RequestLine::State::complete) {
        EXPECT_EQ(line.line(), GetParam().line);
    }
}

using State = RequestLine::State;
// The limit leaves out the line end: kMaxRequestLine bytes plus "\n" pass, while one byte more is
// refused even before any line end arrives. The NUL case gives its length, 6, because a string
// built from the bare literal would stop after "sh".
INSTANTIATE_TEST_SUITE_P(
    Requests, RequestLineTest,
    testing::Values(
        LineCase{"whole", {"show\n"}, State::complete, "show"},
        LineCase{"in pieces", {"sh", "o", "w\n"}, State::complete, "show"},
        LineCase{"not ended yet", {"show"}, State::incomplete, ""},
        LineCase{"only the first line counts", {"show\nquit\n"}, State::complete, "show"},
        LineCase{"longest allowed", {std::string(kMaxRequestLine, 'a') + "\n"}, State::complete, std::string(kMaxRequestLine, 'a')},
        LineCase{"one byte too long", {std::string(kMaxRequestLine + 1, 'a')}, State::refused, ""},
        LineCase{"a NUL", {std::string("sh\0ow\n", 6)}, State::refused, ""}),
    [](const auto &row) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "in pieces"
        // becomes "in_pieces".
        std::string name = row.param.name;
        for (char &c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

struct ShowCase {
    const char *line;
    // 0 stands for the window itself and 1 to 100 for a task; empty means refused. "show 0" is
    // refused, so the window has just one spelling.
    std::optional<int> taskNo;
};
void PrintTo(const ShowCase &c, std::ostream *os) { *os << '"' << c.line << '"'; }

class ShowRequestTest : public testing::TestWithParam<ShowCase> {};

TEST_P(ShowRequestTest, ReadsTheWindowOrOneTaskAndNothingElse)
{
    EXPECT_EQ(parseShowRequest(GetParam().line), GetParam().taskNo);
}

INSTANTIATE_TEST_SUITE_P(Requests, ShowRequestTest,
                         testing::Values(ShowCase{"show", 0}, ShowCase{"show 1", 1},
                                         ShowCase{"show 100", 100}, ShowCase{"show 101", {}},
                                         ShowCase{"show 0", {}}, ShowCase{"show 07", {}},
                                         ShowCase{"show -1", {}}, ShowCase{"show +1", {}},
                                         ShowCase{"show  1", {}}, ShowCase{"show 1 ", {}},
                                         ShowCase{"show ", {}}, ShowCase{"show 9999", {}},
                                         ShowCase{"shown", {}}, ShowCase{"Show 1", {}}));

TEST(LocalSocket, AskingWhereNoOneListensGivesNothingAtOnce)
{
    test::TempDir dir;
    EXPECT_EQ(askLocal(dir.file("window.socket"), kShowRequest, std::chrono::seconds(5)),
              std::nullopt);
}

TEST(LocalSocket, ASocketFileLeftBehindIsReplacedAndClosedToOthers)
{
    test::TempDir dir;
    // Closing the descriptor does not remove the socket's file, and binding to a path that exists
    // fails, so the second listenLocal has to clear the old file first.
    const LocalListener stale = listenLocal(dir.file("window.socket"));
    ASSERT_TRUE(stale) << stale.error;
    ::close(stale.fd);  // as a copy that died leaves it
    const LocalListener listening = listenLocal(dir.file("window.socket"));
    ASSERT_TRUE(listening) << listening.error;
    const int listener = listening.fd;
    struct stat info {};
    ASSERT_EQ(::stat(dir.file("window.socket").c_str(), &info), 0);
    // The mask 077 picks the permission bits of group and others; the owner's bits are left
    // unchecked.
    EXPECT_EQ(info.st_mode & 077, 0u);
    ::close(listener);
}

}  // namespace
}  // namespace quill
