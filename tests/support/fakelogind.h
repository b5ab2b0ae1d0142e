#pragma once
// A system bus of the test's own (dbus-daemon with a configuration of its own, reached
// through DBUS_SYSTEM_BUS_ADDRESS) and a stand-in logind on it that hands out sleep locks, as
// Inhibit does, records each call, tells whether a lock was let go, and announces a resume.

#include "support/tempdir.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QProcess>
#include <QStringList>

#include <poll.h>
#include <unistd.h>
#include <vector>

namespace quill::test {

// A system bus that lives as long as this object; empty address() when none could be started.
class TestSystemBus {
public:
    TestSystemBus()
    {
        const std::string socket = dir_.file("system_bus_socket");
        dir_.write("system.conf",
                   "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                   " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig><type>system</type><listen>unix:path="
                       + socket + "</listen>"
                                  "<auth>EXTERNAL</auth><policy context=\"default\"><allow user=\"*\"/>"
                                  "<allow own=\"*\"/><allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
                                  "</policy></busconfig>\n");
        daemon_.start("dbus-daemon", {"--config-file=" + QString::fromStdString(dir_.file("system.conf")), "--nofork", "--print-address=1"});
        if (daemon_.waitForStarted(5000) && daemon_.waitForReadyRead(5000))
            address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~TestSystemBus()
    {
        daemon_.kill();
        daemon_.waitForFinished();
    }
    const QString &address() const { return address_; }

private:
    TempDir dir_;
    QProcess daemon_;
    QString address_;
};

struct InhibitCall {
    QString what, who, why, mode;
};

class FakeLogind : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    explicit FakeLogind(const QString &address)
        : bus_(QDBusConnection::connectToBus(address, "fake-logind"))
    {
        registered_ = bus_.registerObject("/org/freedesktop/login1", this, QDBusConnection::ExportAllSlots)
            && bus_.registerService("org.freedesktop.login1");
    }
    ~FakeLogind() override
    {
        for (const int fd : held_)
            ::close(fd);
        bus_.unregisterService("org.freedesktop.login1");
        QDBusConnection::disconnectFromBus("fake-logind");
    }

    bool registered() const { return registered_; }
    const std::vector<InhibitCall> &calls() const { return calls_; }
    // Whether whoever took lock `i` has closed it, as logind sees it: the pipe lost its reader.
    bool released(std::size_t i) const
    {
        pollfd watched{held_.at(i), POLLOUT, 0};
        return ::poll(&watched, 1, 0) == 1 && (watched.revents & POLLERR);
    }
    // PrepareForSleep(false): the machine has woken up.
    bool announceResume()
    {
        QDBusMessage signal = QDBusMessage::createSignal("/org/freedesktop/login1",
                                                         "org.freedesktop.login1.Manager", "PrepareForSleep");
        signal << false;
        return bus_.send(signal);
    }

public slots:
    QDBusUnixFileDescriptor Inhibit(const QString &what, const QString &who, const QString &why,
                                    const QString &mode)
    {
        calls_.push_back({what, who, why, mode});
        int ends[2];
        if (::pipe(ends) != 0)
            return {};
        held_.push_back(ends[1]);
        QDBusUnixFileDescriptor lock(ends[0]);  // it keeps a copy of its own
        ::close(ends[0]);
        return lock;
    }

private:
    QDBusConnection bus_;
    bool registered_ = false;
    std::vector<InhibitCall> calls_;
    std::vector<int> held_;  // the write end of each lock's pipe
};

}  // namespace quill::test
