// Notices of failed tasks, through a session bus of the test's own (dbus-daemon) and a small
// notification service of its own that records each call and can invoke a notice's action.

#include "app/notices/desktopnotices.h"
#include "support/tempdir.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

namespace quill {

// The service's side: what it was asked to show.
struct NotifyCall {
    uint replacesId;
    QString summary;
    QString body;
    QStringList actions;
};

class RecordingNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    std::vector<NotifyCall> calls;
    uint lastId = 0;

public slots:
    uint Notify(const QString &, uint replacesId, const QString &, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &, int)
    {
        calls.push_back({replacesId, summary, body, actions});
        return replacesId != 0 ? replacesId : ++lastId;
    }
};

class DesktopNoticesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void aFailureIsNoticedAndItsNextFailureReplacesIt();
    void notifyZeroTurnsNoticesOff();
    void theDefaultActionAsksForThatTask();
    void withoutAServiceOrABusNothingWaits();

private:
    TaskFailure failure(int taskNo, const std::string &name, const std::string &result) const
    {
        return {taskNo, name, result, {2024, 3, 8, 6, 17, 5, 9, 0}};
    }
    void invokeAction(uint id, const QString &action);

    QProcess daemon_;
    QString address_;
    std::unique_ptr<test::TempDir> dir_;
    std::unique_ptr<RecordingNotificationService> service_;
    std::vector<int> shown_;
    std::unique_ptr<DesktopNotices> notices_;
};

void DesktopNoticesTest::initTestCase()
{
    daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    if (!daemon_.waitForStarted(5000))
        QSKIP("dbus-daemon cannot be started here");
    QVERIFY(daemon_.waitForReadyRead(5000));
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    QVERIFY(!address_.isEmpty());
}

void DesktopNoticesTest::cleanupTestCase()
{
    daemon_.kill();
    daemon_.waitForFinished();
}

void DesktopNoticesTest::init()
{
    dir_ = std::make_unique<test::TempDir>();
    dir_->write("QUILLMO.INI", "[General]\r\nNoTasks=0\r\n");
    service_ = std::make_unique<RecordingNotificationService>();
    QDBusConnection serviceBus = QDBusConnection::connectToBus(address_, "service");
    QVERIFY(serviceBus.registerObject("/org/freedesktop/Notifications", service_.get(),
                                      QDBusConnection::ExportAllSlots));
    QVERIFY(serviceBus.registerService("org.freedesktop.Notifications"));
    shown_.clear();
    notices_ = std::make_unique<DesktopNotices>(QDBusConnection::connectToBus(address_, "client"),
                                                dir_->file("QUILLMO.INI"),
                                                [this](int taskNo) { shown_.push_back(taskNo); });
}

void DesktopNoticesTest::cleanup()
{
    notices_.reset();
    QDBusConnection serviceBus = QDBusConnection::connectToBus(address_, "service");
    serviceBus.unregisterService("org.freedesktop.Notifications");
    serviceBus.unregisterObject("/org/freedesktop/Notifications");
    service_.reset();
    QDBusConnection::disconnectFromBus("service");
    QDBusConnection::disconnectFromBus("client");
}

void DesktopNoticesTest::invokeAction(uint id, const QString &action)
{
    QDBusMessage signal = QDBusMessage::createSignal(
        "/org/freedesktop/Notifications", "org.freedesktop.Notifications", "ActionInvoked");
    signal << id << action;
    QDBusConnection::connectToBus(address_, "service").send(signal);
}

// Two failures in a row, before the service has answered the first, still give one notice.
void DesktopNoticesTest::aFailureIsNoticedAndItsNextFailureReplacesIt()
{
    notices_->failed(failure(2, "Backup", "exit 3"));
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
    QCOMPARE(calls[2].replacesId, 0u);
    QCOMPARE(calls[2].summary, QString("Report failed"));
    QCOMPARE(calls[2].body, QString("could not start: /x: No such file or directory at 17:05:09"));
}

// The key is read at each failure, so a change by hand applies to the next one.
void DesktopNoticesTest::notifyZeroTurnsNoticesOff()
{
    dir_->write("QUILLMO.INI", "[General]\r\nNoTasks=0\r\nNotify=0\r\n");
    notices_->failed(failure(2, "Backup", "exit 3"));
    dir_->write("QUILLMO.INI", "[General]\r\nNoTasks=0\r\nNotify=1\r\n");
    notices_->failed(failure(3, "Report", "exit 1"));
    QTRY_COMPARE(service_->calls.size(), 1u);
    QCOMPARE(service_->calls[0].summary, QString("Report failed"));
}

void DesktopNoticesTest::theDefaultActionAsksForThatTask()
{
    notices_->failed(failure(2, "Backup", "exit 3"));
    notices_->failed(failure(7, "Report", "exit 1"));
    QTRY_COMPARE(service_->calls.size(), 2u);
    QTest::qWait(50);  // the ids' replies
    invokeAction(2, "other");
    invokeAction(99, "default");
    invokeAction(2, "default");
    QTRY_COMPARE(shown_, std::vector<int>{7});
}

void DesktopNoticesTest::withoutAServiceOrABusNothingWaits()
{
    QDBusConnection::connectToBus(address_, "service").unregisterService("org.freedesktop.Notifications");
    DesktopNotices noBus(QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "none"),
                         dir_->file("QUILLMO.INI"), {});
    QElapsedTimer took;
    took.start();
    for (int i = 0; i < 100; ++i) {
        notices_->failed(failure(2, "Backup", "exit 3"));
        noBus.failed(failure(2, "Backup", "exit 3"));
    }
    QVERIFY2(took.elapsed() < 5000, "a notice waited for an answer");
    QTest::qWait(100);
    QCOMPARE(service_->calls.size(), 0u);
    QDBusConnection::disconnectFromBus("none");
}

}  // namespace quill

QTEST_GUILESS_MAIN(quill::DesktopNoticesTest)
#include "desktopnotices_test.moc"
