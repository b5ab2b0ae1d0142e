// Notices of failed tasks, through a session bus of the test's own (dbus-daemon) and a small
// notification service of its own that records each call and can invoke a notice's action.

#include "app/notices/desktopnotices.h"
#include "support/notificationservice.h"
#include "support/tempdir.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

namespace quill {

// One object serves all the tests and one bus lasts through them, while the folder, the service
// and the client are made anew for each. So the service's notice ids start at 1 in each test, and
// a changed settings file does not carry over.
class DesktopNoticesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test knows these four by name: the first two run once around all the tests, init() and
    // cleanup() around each.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void aFailureIsNoticedAndItsNextFailureReplacesIt();
    void notifyZeroTurnsNoticesOff();
    void theDefaultActionAsksForThatTask();
    void anActionFromAnotherPeerIsIgnored();
    void withoutAServiceOrABusNothingWaits();

private:
    TaskFailure failure(int taskNo, const std::string &name, const std::string &result) const
    {
        // Of the time, the expected texts show only 17, 5 and 9, as 17:05:09.
        return {taskNo, name, result, {2024, 3, 8, 6, 17, 5, 9, 0}};
    }
    std::unique_ptr<test::TestSessionBus> bus_;
    QString address_;
    std::unique_ptr<test::TempDir> dir_;
    std::unique_ptr<test::RecordingNotificationService> service_;
    // The task numbers the callback was given, in order.
    std::vector<int> shown_;
    std::unique_ptr<DesktopNotices> notices_;
};

void DesktopNoticesTest::initTestCase()
{
    bus_ = std::make_unique<test::TestSessionBus>();
    address_ = bus_->address();
    // A skip here skips every test of the class.
    if (address_.isEmpty())
        QSKIP("dbus-daemon cannot be started here");
}

void DesktopNoticesTest::cleanupTestCase() { bus_.reset(); }

void DesktopNoticesTest::init()
{
    dir_ = std::make_unique<test::TempDir>();
    // Has no Notify key, and the tests still expect notices: without the key they are on.
    dir_->write("QUILLMO.INI", "[General]\r\nNoTasks=0\r\n");
    service_ = std::make_unique<test::RecordingNotificationService>(address_);
    // A failure here keeps the test from running, instead of letting it time out waiting for
    // calls.
    QVERIFY(service_->registered());
    shown_.clear();
    notices_ = std::make_unique<DesktopNotices>(QDBusConnection::connectToBus(address_, "client"),
                                                dir_->file("QUILLMO.INI"),
                                                [this](int taskNo) { shown_.push_back(taskNo); });
}

void DesktopNoticesTest::cleanup()
{
    // A connection closes only when its last copy is gone, so the client's user goes before the
    // name is given up below.
    notices_.reset();
    service_.reset();
    // Qt keeps connections by name; left in place, "client" would be handed to the next test
    // again.
    QDBusConnection::disconnectFromBus("client");
}

// Two failures in a row, before the service has answered the first, still give one notice.
void DesktopNoticesTest::aFailureIsNoticedAndItsNextFailureReplacesIt()
{
    notices_->failed(failure(2, "Backup", "exit 3"));
    // The event loop has not run since the first failure, so that notice's id is still unknown;
    // this one has to wait for it to replace notice 1.
    notices_->failed(failure(2, "Backup", "signal 9"));
    QTRY_COMPARE(service_->calls.size(), 2u);
    notices_->failed(failure(3, "Report", "could not start: /x: No such file or directory"));
    QTRY_COMPARE(service_->calls.size(), 3u);
    const auto &calls = service_->calls;
    QCOMPARE(calls[0].replacesId, 0u);
    QCOMPARE(calls[0].summary, QString("Backup failed"));
    QCOMPARE(calls[0].body, QString("exit 3 at 17:05:09"));
    QVERIFY(calls[0].actions.contains("default"));
    QCOMPARE(calls[1].replacesId, 1u);
    QCOMPARE(calls[1].body, QString("signal 9 at 17:05:09"));
    // Another task's failure replaces nothing, which the notification protocol writes as 0.
    QCOMPARE(calls[2].replacesId, 0u);
    QCOMPARE(calls[2].summary, QString("Report failed"));
    QCOMPARE(calls[2].body, QString("could not start: /x: No such file or directory at 17:05:09"));
}

// The key is read at each failure, so a change by hand applies to the next one.
void DesktopNoticesTest::notifyZeroTurnsNoticesOff()
{
    dir_->write("QUILLMO.INI", "[General]\r\nNoTasks=0\r\nNotify=0\r\n");
    notices_->failed(failure(2, "Backup", "exit 3"));
    // The file changes before the event loop runs, so failed() must read the key during the call;
    // read later, it would let the first notice through.
    dir_->write("QUILLMO.INI", "[General]\r\nNoTasks=0\r\nNotify=1\r\n");
    notices_->failed(failure(3, "Report", "exit 1"));
    QTRY_COMPARE(service_->calls.size(), 1u);
    // Calls on one connection arrive in order, so a notice for Backup would stand here first.
    QCOMPARE(service_->calls[0].summary, QString("Report failed"));
}

void DesktopNoticesTest::theDefaultActionAsksForThatTask()
{
    notices_->failed(failure(2, "Backup", "exit 3"));
    notices_->failed(failure(7, "Report", "exit 1"));
    QTRY_COMPARE(service_->calls.size(), 2u);
    QTest::qWait(50);  // the ids' replies
    service_->invokeAction(2, "other");
    service_->invokeAction(99, "default");
    // Notice 2 belongs to task 7, so the callback must get 7 and not the id.
    service_->invokeAction(2, "default");
    QTRY_COMPARE(shown_, std::vector<int>{7});
}

// Any peer on the bus may send the signal; only the owner of the service's name is believed.
void DesktopNoticesTest::anActionFromAnotherPeerIsIgnored()
{
    notices_->failed(failure(2, "Backup", "exit 3"));
    QTRY_COMPARE(service_->calls.size(), 1u);
    QTest::qWait(50);  // the id's reply
    QDBusConnection stranger = QDBusConnection::connectToBus(address_, "stranger");
    QDBusMessage signal = QDBusMessage::createSignal(
        "/org/freedesktop/Notifications", "org.freedesktop.Notifications", "ActionInvoked");
    // The id must be unsigned: with a plain int the signal's signature would differ, and it would
    // be ignored for that instead of for its sender.
    signal << 1u << QString("default");
    QVERIFY(stranger.send(signal));
    // Nothing marks a signal that is ignored, so the test can only give it time to arrive.
    QTest::qWait(300);
    QVERIFY(shown_.empty());
    // The same id and action from the service do work, so the notice was live and only the sender
    // made the difference.
    service_->invokeAction(1, "default");
    QTRY_COMPARE(shown_, std::vector<int>{2});
    QDBusConnection::disconnectFromBus("stranger");
}

// Covers two cases: notices_ has a bus without the service, noBus has no bus at all.
void DesktopNoticesTest::withoutAServiceOrABusNothingWaits()
{
    service_->leaveTheBus();
    DesktopNotices noBus(QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "none"),
                         dir_->file("QUILLMO.INI"), {});
    QElapsedTimer took;
    took.start();
    for (int i = 0; i < 100; ++i) {
        notices_->failed(failure(2, "Backup", "exit 3"));
        noBus.failed(failure(2, "Backup", "exit 3"));
    }
    // 200 calls in 5 seconds leave 25 ms for each on average, too little to wait for a reply that
    // never comes.
    QVERIFY2(took.elapsed() < 5000, "a notice waited for an answer");
    QTest::qWait(100);
    QCOMPARE(service_->calls.size(), 0u);
    QDBusConnection::disconnectFromBus("none");
}

}  // namespace quill

// Gives the tests the event loop that QtDBus needs, without a display.
QTEST_GUILESS_MAIN(quill::DesktopNoticesTest)
#include "desktopnotices_test.moc"
