// The window's end of the socket: "show" brings the window, "show N" brings it with task N,
// and any other line is answered with nothing and changes nothing.

#include "app/run/qteventloop.h"
#include "app/windowturn.h"
#include "platform/instance/localsocket.h"
#include "support/tempdir.h"

#include <QTest>

#include <future>
#include <vector>

namespace quill {

// Each data row gets its own listener in a temporary folder and one client request. The client
// waits on a worker thread while the test's thread runs Qt events, so the handler can answer; the
// reply and both callbacks' records are then compared with the row.
class WindowRequestsTest : public QObject {
    Q_OBJECT
private slots:
    void eachRequestAsksForItsOwnShowing_data();
    void eachRequestAsksForItsOwnShowing();
};

void WindowRequestsTest::eachRequestAsksForItsOwnShowing_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<int>("window");  // showRequested() count
    QTest::addColumn<int>("task");    // taskShowRequested's task, or 0
    QTest::newRow("the window") << "show" << true << 1 << 0;
    QTest::newRow("task 7") << "show 7" << true << 0 << 7;
    QTest::newRow("task out of range") << "show 101" << false << 0 << 0;
    QTest::newRow("not a number") << "show x" << false << 0 << 0;
}

void WindowRequestsTest::eachRequestAsksForItsOwnShowing()
{
    QFETCH(QString, request);
    QFETCH(bool, answered);
    QFETCH(int, window);
    QFETCH(int, task);
    test::TempDir dir;
    const std::string path = dir.file("window.socket");
    const LocalListener listener = listenLocal(path);
    QVERIFY(listener);
    QtEventLoop loop;
    int shown = 0;
    std::vector<int> taskShown;
    // The callbacks hold references to the counters, declared earlier so that they outlive this
    // object.
    WindowRequests requests(loop, listener.fd,
                            {[&shown] { ++shown; }, [&taskShown](int taskNo) { taskShown.push_back(taskNo); }});
    // The call blocks for its reply, so on this thread it would keep the events that produce it
    // from running.
    auto reply = std::async(std::launch::async, [&] {
        return askLocal(path, request.toStdString(), std::chrono::milliseconds(2000));
    });
    while (reply.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    QCOMPARE(reply.get() == std::string(kShownReply), answered);
    // Lets a callback still queued behind the reply run before the counts are read.
    QCoreApplication::processEvents();
    QCOMPARE(shown, window);
    // For "show 7" exactly one entry is expected; for "show 101" none, so a stray call fails too.
    QCOMPARE(taskShown.size(), std::size_t(task > 0 ? 1 : 0));
    if (task > 0)
        QCOMPARE(taskShown.at(0), task);
}

}  // namespace quill

QTEST_GUILESS_MAIN(quill::WindowRequestsTest)
#include "windowrequests_test.moc"
