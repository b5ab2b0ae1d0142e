// The windowless run's event loop: timers in the order of their deadlines, handles dropped
// from within callbacks (their own and each other's), posted work, the status quit() gives
// run(), and descriptors watched and no longer watched.

#include "platform/loop/epollloop.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quill {
namespace {

using namespace std::chrono_literals;
using Handles = std::vector<std::unique_ptr<EventLoop::Handle>>;

// A pipe whose read end a test watches; each poke() makes it readable.
struct Pipe {
    Pipe() { EXPECT_EQ(::pipe(ends), 0); }
    ~Pipe()
    {
        ::close(ends[0]);
        ::close(ends[1]);
    }
    void poke() const { ASSERT_EQ(::write(ends[1], "x", 1), 1); }
    void drain() const
    {
        char byte;
        ASSERT_EQ(::read(ends[0], &byte, 1), 1);
    }
    int readEnd() const { return ends[0]; }
    int ends[2] = {-1, -1};
};

class EpollLoopTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(loop.error(), ""); }
    // A last timer that ends the run, so that a test whose callbacks never quit still ends.
    int runFor(std::chrono::milliseconds span)
    {
        const auto stop = loop.after(span, [this] { loop.quit(0); });
        return loop.run();
    }

    EpollLoop loop;
    std::vector<std::string> calls;
};

TEST_F(EpollLoopTest, TimersRunInTheOrderOfTheirDeadlinesThenOfTheirMaking)
{
    Handles timers;
    for (const auto &[delay, name] : std::vector<std::pair<int, std::string>>{
             {30, "30"}, {10, "10a"}, {0, "0"}, {20, "20"}, {10, "10b"}})
        timers.push_back(loop.after(std::chrono::milliseconds(delay), [this, name = name] { calls.push_back(name); }));
    runFor(60ms);
    EXPECT_EQ(calls, (std::vector<std::string>{"0", "10a", "10b", "20", "30"}));
}

TEST_F(EpollLoopTest, ATimerRunsOnceAndADroppedOneNever)
{
    auto kept = loop.after(0ms, [this] { calls.push_back("kept"); });
    auto dropped = loop.after(5ms, [this] { calls.push_back("dropped"); });
    dropped.reset();
    runFor(30ms);
    EXPECT_EQ(calls, std::vector<std::string>{"kept"});
}

// Each case drops a handle from within a callback: its own, or another's that is due in the
// same wakeup (a timer of the same deadline, a descriptor readable at the same time).
TEST_F(EpollLoopTest, ATimerDroppingItselfOrTheNextDueRunsAlone)
{
    std::unique_ptr<EventLoop::Handle> first, second;
    first = loop.after(0ms, [&] {
        calls.push_back("first");
        first.reset();   // its own handle, while it runs
        second.reset();  // another's, due at the same instant
    });
    second = loop.after(0ms, [this] { calls.push_back("second"); });
    runFor(30ms);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
}

TEST_F(EpollLoopTest, AWatchDroppingItselfOrAnotherReadableOneIsCalledOnce)
{
    Pipe a, b;
    std::unique_ptr<EventLoop::Handle> watchA, watchB;
    const auto dropBoth = [&](const char *name) {
        calls.push_back(name);
        watchA.reset();
        watchB.reset();
    };
    watchA = loop.whenReadable(a.readEnd(), [&] { dropBoth("a"); });
    watchB = loop.whenReadable(b.readEnd(), [&] { dropBoth("b"); });
    a.poke();
    b.poke();  // both are readable in one wakeup; whichever comes first drops the other
    runFor(30ms);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(EpollLoopTest, AWatchedDescriptorCallsUntilItsHandleGoes)
{
    Pipe pipe;
    int reads = 0;
    auto watch = loop.whenReadable(pipe.readEnd(), [&] {
        pipe.drain();
        if (++reads == 2)
            loop.quit(0);
    });
    pipe.poke();
    const auto again = loop.after(10ms, [&] { pipe.poke(); });
    EXPECT_EQ(runFor(5s), 0);
    EXPECT_EQ(reads, 2);

    watch.reset();
    pipe.poke();
    runFor(20ms);
    EXPECT_EQ(reads, 2);
}

TEST_F(EpollLoopTest, OneDescriptorWatchedTwiceCallsBoth)
{
    Pipe pipe;
    std::set<std::string> seen;
    const auto note = [&](const char *name) {
        seen.insert(name);
        if (seen.size() == 2)
            loop.quit(0);
    };
    auto first = loop.whenReadable(pipe.readEnd(), [&] { note("first"); });
    auto second = loop.whenReadable(pipe.readEnd(), [&] { note("second"); });
    pipe.poke();
    runFor(5s);
    EXPECT_EQ(seen, (std::set<std::string>{"first", "second"}));
}

TEST_F(EpollLoopTest, PostedWorkRunsAfterTheCallbackThatPostedIt)
{
    const auto timer = loop.after(0ms, [this] {
        loop.post([this] { calls.push_back("posted 1"); });
        loop.post([this] { calls.push_back("posted 2"); });
        calls.push_back("timer");
    });
    runFor(30ms);
    EXPECT_EQ(calls, (std::vector<std::string>{"timer", "posted 1", "posted 2"}));
}

TEST_F(EpollLoopTest, PostFromAnotherThreadWakesTheLoop)
{
    std::thread other([this] { loop.post([this] { loop.quit(3); }); });
    EXPECT_EQ(runFor(10s), 3);
    other.join();
}

TEST_F(EpollLoopTest, RunReturnsTheStatusQuitWasGivenAndRunsNothingAfterIt)
{
    const auto quitter = loop.after(0ms, [this] { loop.quit(7); });
    const auto later = loop.after(0ms, [this] { calls.push_back("after quit"); });
    EXPECT_EQ(loop.run(), 7);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(runFor(20ms), 0);  // a later run goes on with what was left
    EXPECT_EQ(calls, std::vector<std::string>{"after quit"});
}

TEST(EpollLoopHandles, AHandleThatOutlivesItsLoopMayStillBeDropped)
{
    std::unique_ptr<EventLoop::Handle> timer;
    {
        EpollLoop loop;
        timer = loop.after(1s, [] {});
    }
    timer.reset();
}

}  // namespace
}  // namespace quill
