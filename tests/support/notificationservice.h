#pragma once
// A session bus of the test's own (dbus-daemon) and a notification service on it that records
// each Notify call and can invoke a notice's action, as a desktop's notification daemon would.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QVariantMap>

#include <vector>

namespace quill::test {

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
    // Registers on the bus at `address`; check registered().
    explicit RecordingNotificationService(const QString &address)
        : bus_(QDBusConnection::connectToBus(address, "notification-service"))
    {
        registered_ = bus_.registerObject("/org/freedesktop/Notifications", this,
                                          QDBusConnection::ExportAllSlots)
            && bus_.registerService("org.freedesktop.Notifications");
    }
    ~RecordingNotificationService() override
    {
        bus_.unregisterService("org.freedesktop.Notifications");
        bus_.unregisterObject("/org/freedesktop/Notifications");
        QDBusConnection::disconnectFromBus("notification-service");
    }

    bool registered() const { return registered_; }
    void leaveTheBus() { bus_.unregisterService("org.freedesktop.Notifications"); }

    // As the desktop does when the user chooses an action of notice `id`.
    void invokeAction(uint id, const QString &action)
    {
        QDBusMessage signal = QDBusMessage::createSignal(
            "/org/freedesktop/Notifications", "org.freedesktop.Notifications", "ActionInvoked");
        signal << id << action;
        bus_.send(signal);
    }

    // As the desktop does when notice `id` goes (1 expired, 2 dismissed by the user).
    void closeNotice(uint id, uint reason)
    {
        QDBusMessage signal = QDBusMessage::createSignal(
            "/org/freedesktop/Notifications", "org.freedesktop.Notifications", "NotificationClosed");
        signal << id << reason;
        bus_.send(signal);
    }

    std::vector<NotifyCall> calls;

public slots:
    uint Notify(const QString &, uint replacesId, const QString &, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &, int)
    {
        calls.push_back({replacesId, summary, body, actions});
        return replacesId != 0 ? replacesId : ++lastId_;
    }

private:
    QDBusConnection bus_;
    bool registered_ = false;
    uint lastId_ = 0;
};

// A session bus that lives as long as this object; empty address() when none could be started.
class TestSessionBus {
public:
    TestSessionBus()
    {
        daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (daemon_.waitForStarted(5000) && daemon_.waitForReadyRead(5000))
            address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~TestSessionBus()
    {
        daemon_.kill();
        daemon_.waitForFinished();
    }
    const QString &address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

}  // namespace quill::test
