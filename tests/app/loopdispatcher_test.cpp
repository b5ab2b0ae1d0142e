// The notices of a process without an application object of its own, on the run's epoll loop:
// the toolkit's events (the bus library's replies and signals, its timers) reach their objects
// only through that loop, as in the windowless run, where nothing else ever processes them.

#include "app/notices/desktopnotices.h"
#include "app/notices/loopdispatcher.h"
#include "platform/loop/epollloop.h"
#include "support/notificationservice.h"
#include "support/tempdir.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace quill {
namespace {

using namespace std::chrono_literals;

// One application object for the process, made as the notices module makes it.
LoopDispatcher &dispatcher()
{
    static LoopDispatcher *const made = [] {
        auto *dispatcher = new LoopDispatcher;
        QCoreApplication::setEventDispatcher(dispatcher);
        static int argc = 1;
        static char name[] = "test";
        static char *argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
        return dispatcher;
    }();
    return *made;
}

// Runs `loop` until `done` holds (looked at every 10 ms), false after 10 s without.
bool runUntil(EpollLoop &loop, const std::function<bool()> &done)
{
    std::unique_ptr<EventLoop::Handle> look;
    std::function<void()> check = [&] {
        if (done())
            loop.quit(0);
        else
            look = loop.after(10ms, check);
    };
    look = loop.after(0ms, check);
    const auto giveUp = loop.after(10s, [&loop] { loop.quit(1); });
    return loop.run() == 0;
}

TaskFailure failure(int taskNo, const std::string &name)
{
    return {taskNo, name, "exit 3", {2024, 3, 8, 6, 17, 5, 9, 0}};
}

TEST(LoopDispatcher, repliesAndSignalsOfTheBusArriveThroughTheLoop)
{
    test::TestSessionBus bus;
    if (bus.address().isEmpty())
        GTEST_SKIP() << "dbus-daemon cannot be started here";
    EpollLoop loop;
    ASSERT_EQ(loop.error(), "");
    dispatcher().attach(&loop);
    test::TempDir dir;
    dir.write("QUILLMO.INI", "[General]\r\nNoTasks=0\r\n");
    {
        test::RecordingNotificationService service(bus.address());
        ASSERT_TRUE(service.registered());
        std::vector<int> shown;
        DesktopNotices notices(QDBusConnection::connectToBus(bus.address(), "client"),
                               dir.file("QUILLMO.INI"), [&shown](int taskNo) { shown.push_back(taskNo); });
        // The second waits for the service's answer to the first, whose notice it replaces.
        notices.failed(failure(2, "Backup"));
        notices.failed(failure(2, "Backup"));
        ASSERT_TRUE(runUntil(loop, [&] { return service.calls.size() == 2; }));
        EXPECT_EQ(service.calls[1].replacesId, 1u);
        service.invokeAction(1, "default");
        ASSERT_TRUE(runUntil(loop, [&] { return !shown.empty(); }));
        EXPECT_EQ(shown, std::vector<int>{2});
    }
    QDBusConnection::disconnectFromBus("client");
    dispatcher().attach(nullptr);
}

TEST(LoopDispatcher, timersRunOnTheLoopUntilStopped)
{
    EpollLoop loop;
    dispatcher().attach(&loop);
    int fired = 0;
    QTimer repeating;
    repeating.setInterval(5ms);
    QObject::connect(&repeating, &QTimer::timeout, [&] {
        if (++fired == 3)
            repeating.stop();
    });
    repeating.start();
    bool later = false;
    QTimer::singleShot(100ms, [&later] { later = true; });
    ASSERT_TRUE(runUntil(loop, [&] { return later; }));
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(repeating.isActive());
    dispatcher().attach(nullptr);
}

}  // namespace
}  // namespace quill
