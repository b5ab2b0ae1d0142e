#include "platform/launch/posixlauncher.h"
#include "scheduler/historyrecorder.h"
#include "scheduler/runtask.h"
#include "minute/tick.h"
#include "store/loadtasks.h"
#include "support/childprocesses.h"
#include "support/civiltime.h"
#include "support/currentdirectory.h"
#include "support/recordinglauncher.h"
#include "support/settingsfile.h"
#include "support/stoppedcompaction.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>

namespace quill {
namespace {

using Kind = HistoryEvent::Kind;
using test::localTime;

class HistoryRecorderTest : public testing::Test, protected test::SettingsFolder {
protected:
    void load(const std::vector<test::TaskEntry> &tasks)
    {
        ASSERT_TRUE(SettingsFolder::load(tasks).empty());
    }

    std::vector<HistoryEvent> events() const { return recorder.history().read(); }

    const test::CurrentDirectoryGuard cwd{dir.path()};  // QUILLMO.LOG goes here
    FixedClock clock{localTime(2024, 3, 8, 17, 0, 0)};
    test::RecordingLauncher launcher{clock};
    HistoryRecorder recorder{launcher, HistoryFile(dir.file("QUILLMO.HISTORY")), clock};
};

TEST_F(HistoryRecorderTest, TheTickRecordsEachStartAndEachFailureToStart)
{
    load({{"Report", "Type=2\nTime=17:00\n"}, {"Broken", "Type=2\nTime=17:00\n"}});
    launcher.failing = {"Broken"};
    SchedulingTick tick(state, list, clock, recorder);
    testing::internal::CaptureStderr();
    tick.onTimer();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(events(), (std::vector<HistoryEvent>{{Kind::Start, "2024-03-08T17:00:00", 1, "Report", 4242, "Report", 0}, {Kind::Failure, "2024-03-08T17:00:00", 2, "Broken", 0, "it was told to fail", 0}}));
    // The log keeps its own line for the failure, unchanged.
    EXPECT_EQ(dir.read("QUILLMO.LOG"), "Could not start task 2 (Broken): it was told to fail\r\n");
}

std::vector<std::string> namesOf(const std::vector<HistoryEvent> &events)
{
    std::vector<std::string> names;
    for (const HistoryEvent &e : events)
        names.push_back(e.name);
    return names;
}

std::size_t timesSaid(const std::string &text, const std::string &part)
{
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A copy stopped in the middle of a compaction holds up no tick for good: the lines wait, said
// once, and go to the history in their order once it is free, at the next wakeup.
TEST_F(HistoryRecorderTest, KeepsTheLinesAStoppedCompactionHoldsUpAndWritesThemOnceItIsFree)
{
    dir.write("QUILLMO.HISTORY", "");
    test::StoppedCompaction stopped(dir.file("QUILLMO.HISTORY"));
    ASSERT_TRUE(stopped.stopped());
    ::alarm(60);  // fails the test where a line would wait for ever
    testing::internal::CaptureStderr();
    for (const char *name : {"A", "B", "C"})
        recorder.recordMissed(1, name, clock.now());
    recorder.reapFinished();
    const std::string held = testing::internal::GetCapturedStderr();
    ::alarm(0);
    EXPECT_EQ(timesSaid(held, "are kept"), 1u) << held;
    EXPECT_EQ(dir.read("QUILLMO.HISTORY"), "");

    stopped.end();
    testing::internal::CaptureStderr();
    recorder.reapFinished();
    const std::string freed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(namesOf(events()), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_NE(freed.find("has taken the lines"), std::string::npos) << freed;
}

// A scheduler with many programs running may have no descriptor left when it records their
// starts: each start is recorded all the same, at once.
TEST_F(HistoryRecorderTest, RecordsEveryStartWhenNoDescriptorIsLeft)
{
    const pid_t child = ::fork();
    if (child == 0) {
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = 64;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        HistoryRecorder own(launcher, HistoryFile(dir.file("QUILLMO.HISTORY")), clock);
        // A sanitizer's first check of a virtual call may need a descriptor of its own: each
        // kind of call is made once while there are some.
        static_cast<const Clock &>(clock).now();
        static_cast<Launcher &>(launcher).reapFinished();
        bool usedUp = true;
        for (const char *name : {"A", "B", "C", "D", "E"}) {
            // Each start takes what descriptors are left, as the programs' pipes do.
            while (::open("/dev/null", O_RDONLY) >= 0) {
            }
            usedUp = usedUp && errno == EMFILE;
            own.launch({.program = "/bin/true", .parameters = "", .commandLine = "/bin/true", .taskNo = 1, .taskName = name});
        }
        ::_exit(usedUp ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "descriptors were left";
    EXPECT_EQ(namesOf(events()), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
}

TEST_F(HistoryRecorderTest, RecordsTheEndOfAProgramItStartedOnly)
{
    load({{"Report", "Type=2\nTime=17:00\n"}});
    RunTask(state, 1, recorder);
    // Moving the clock separates two values: the End's time is the clock's 17:00:12, while its
    // 12.034 seconds come from the 12034 ms reported with the end.
    clock.set(localTime(2024, 3, 8, 17, 0, 12));
    recorder.recordEnd({4242, "Report", true, 9, std::chrono::milliseconds(12034)});
    // The first end used up the start of process 4242, so this second one finds none to belong to.
    // Process 777 was never started here. Two events therefore remain, the Start and one End.
    recorder.recordEnd({4242, "Report", false, 0, std::chrono::milliseconds(1)});  // collected once
    recorder.recordEnd({777, "other", false, 0, std::chrono::milliseconds(1)});
    const auto recorded = events();
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[1], (HistoryEvent{Kind::End, "2024-03-08T17:00:12", 1, "Report", 4242, "signal 9", 12.034}));
}

// An end collected late is recorded at the second its program ended, not at the collection.
TEST_F(HistoryRecorderTest, AnEndIsRecordedAtTheSecondItCame)
{
    load({{"Report", "Type=2\nTime=17:00\n"}});
    RunTask(state, 1, recorder);
    clock.set(localTime(2024, 3, 8, 17, 0, 9));
    ProgramEnd end{4242, "Report", false, 0, std::chrono::milliseconds(3400)};
    end.endedAt = test::secondsOf(2024, 3, 8, 17, 0, 3) + std::chrono::milliseconds(400);
    recorder.recordEnd(end);
    EXPECT_EQ(events().back(), (HistoryEvent{Kind::End, "2024-03-08T17:00:03", 1, "Report", 4242, "exit 0", 3.4}));
}

// A failure to start, a non-zero status and a signal are told, in --list's words; a clean end
// and another program's end are not.
TEST_F(HistoryRecorderTest, TellsEachFailureInTheWordsOfTheList)
{
    load({{"Report", "Type=2\nTime=17:00\n"}, {"Broken", "Type=2\nTime=17:00\n"}});
    std::vector<std::string> told;
    recorder.setFailureListener([&](const TaskFailure &f) {
        told.push_back(std::to_string(f.taskNo) + " " + f.name + ": " + f.result + " at "
                       + std::to_string(f.time.second));
    });
    launcher.failing = {"Broken"};
    testing::internal::CaptureStderr();
    RunTask(state, 2, recorder);
    testing::internal::GetCapturedStderr();
    for (const auto &[bySignal, status] : {std::pair{false, 0}, {false, 3}, {true, 9}}) {
        RunTask(state, 1, recorder);
        clock.set(localTime(2024, 3, 8, 17, 0, 5 + status));
        recorder.recordEnd({4242, "Report", bySignal, status, std::chrono::milliseconds(10)});
    }
    recorder.recordEnd({777, "other", false, 1, std::chrono::milliseconds(1)});
    EXPECT_EQ(told, (std::vector<std::string>{"2 Broken: could not start: it was told to fail at 0", "1 Report: exit 3 at 8", "1 Report: signal 9 at 14"}));
}

TEST_F(HistoryRecorderTest, RecordsAMissedStartAtItsMinute)
{
    // The time comes from the argument, not from the clock, which still shows 8 March. Its 17
    // seconds are dropped, so the event bears the minute 08:00:00, with no process id and no
    // detail.
    recorder.recordMissed(3, "Payroll", localTime(2024, 3, 9, 8, 0, 17));
    EXPECT_EQ(events(), (std::vector<HistoryEvent>{{Kind::Missed, "2024-03-09T08:00:00", 3, "Payroll", 0, "", 0}}));
}

// A history that cannot be written costs no start, and is said once, not at every start.
TEST_F(HistoryRecorderTest, AnUnwritableHistoryStopsNoStart)
{
    load({{"Report", "Type=2\nTime=17:00\n"}});
    // A directory under the history's name makes opening it for writing fail, whatever rights the
    // test runs with.
    std::filesystem::create_directory(dir.file("QUILLMO.HISTORY"));
    testing::internal::CaptureStderr();
    EXPECT_TRUE(RunTask(state, 1, recorder).started);
    EXPECT_TRUE(RunTask(state, 1, recorder).started);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(launcher.launches.size(), 2u);
    EXPECT_NE(errors.find("the history cannot be written: " + dir.file("QUILLMO.HISTORY")), std::string::npos);
    // The second search begins just past the first "history", so another hit would mean a second
    // message. The file name in the message does not match, because find() is case-sensitive and
    // the name is in capitals.
    EXPECT_EQ(errors.find("history", errors.find("history") + 8), std::string::npos) << errors;
}

// The platform's launcher and its end listener, wired as the program wires them
TEST(HistoryOfARealProgram, HoldsItsStartAndItsExitStatus)
{
    test::TempDir dir;
    FixedClock clock{localTime(2024, 3, 8, 17, 0, 0)};
    PosixLauncher launcher;
    HistoryRecorder recorder(launcher, HistoryFile(historyFileFor(dir.file("QUILLMO.INI"))), clock);
    launcher.setEndListener([&recorder](const ProgramEnd &end) { recorder.recordEnd(end); });
    LaunchRequest request{"/bin/sh", "-c 'exit 3'", "/bin/sh -c 'exit 3'", 1, 5, "Three"};
    const LaunchResult result = recorder.launch(request);
    ASSERT_TRUE(result.started) << result.reason;
    // The descriptor becomes readable once the child has ended. The poll waits ten seconds at
    // most, and reapFinished() then collects the child and brings its end to the listener above.
    pollfd ended{launcher.endedDescriptor(), POLLIN, 0};
    ASSERT_EQ(::poll(&ended, 1, 10000), 1);
    recorder.reapFinished();
    const auto events = recorder.history().read();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].detail, "/bin/sh -c 'exit 3'");
    EXPECT_EQ(events[1].kind, Kind::End);
    EXPECT_EQ(events[1].processId, result.processId);
    EXPECT_EQ(events[1].detail, "exit 3");
    EXPECT_EQ(events[1].taskNo, 5);
}

// A start readied ahead whose program then cannot run is a failure to start, and the end of
// the child that waited for it is no end of a program. The tick may come when the starter has
// already answered (a loaded machine, a late tick): the failure it reported is that minute's
// start all the same, and nothing is started again.
TEST(HistoryOfARealProgram, AReadiedStartThatCannotRunIsAFailureWithNoEnd)
{
    for (const auto tickLate : {std::chrono::milliseconds(0), std::chrono::milliseconds(300)}) {
        SCOPED_TRACE(tickLate.count());
        test::TempDir dir;
        dir.write("garbage", std::string("\x7f\0\x01 not a program\n", 19));
        std::filesystem::permissions(dir.file("garbage"), std::filesystem::perms(0755));
        FixedClock clock{SystemClock().now()};
        PosixLauncher launcher;
        launcher.setStarter(QUILLMORROW_STARTER);
        HistoryRecorder recorder(launcher, HistoryFile(historyFileFor(dir.file("QUILLMO.INI"))), clock);
        launcher.setEndListener([&recorder](const ProgramEnd &end) { recorder.recordEnd(end); });
        launcher.setOutcomeListener([&recorder](const LaunchRequest &r, const LaunchResult &result) {
            recorder.recordOutcome(r, result);
        });
        const LaunchRequest request{dir.file("garbage"), "", dir.file("garbage"), 1, 2, "Garbage"};
        const test::CurrentDirectoryGuard cwd(dir.path());
        const auto boundary = std::chrono::system_clock::now() + std::chrono::milliseconds(300);
        recorder.readyStarts({request}, boundary);
        ASSERT_EQ(launcher.readiedCount(), 1u);
        std::this_thread::sleep_until(boundary + tickLate);
        if (tickLate > std::chrono::milliseconds(0))
            recorder.reapFinished();  // the answer is read before the tick asks
        const std::vector<LaunchResult> results = recorder.launchAll({request});
        ASSERT_TRUE(results[0].pending);  // the readied start's, recorded when its answer came
        for (int tries = 0; tries < 100 && recorder.history().read().empty(); ++tries) {
            pollfd answered{launcher.outcomeDescriptor(), POLLIN, 0};
            ::poll(&answered, 1, 100);
            recorder.reapFinished();
        }
        EXPECT_EQ(dir.read("QUILLMO.LOG"),
                  "Could not start task 2 (Garbage): " + dir.file("garbage") + ": Exec format error\r\n");
        for (int tries = 0; tries < 100 && test::zombieChildren() + test::livingChildren().size() > 0; ++tries) {
            pollfd ended{launcher.endedDescriptor(), POLLIN, 0};
            ::poll(&ended, 1, 100);  // until the waiting child has ended and been collected
            recorder.reapFinished();
        }
        // Recorded at the minute's boundary, when the start was made, not when it was told of.
        const std::string at = isoSecond(clock.at(std::chrono::floor<std::chrono::seconds>(boundary)));
        EXPECT_EQ(recorder.history().read(),
                  (std::vector<HistoryEvent>{{Kind::Failure, at, 2, "Garbage", 0,
                                              dir.file("garbage") + ": Exec format error", 0}}));
    }
}

}  // namespace
}  // namespace quill
