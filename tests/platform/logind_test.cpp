// The program's own connection to logind, against a stand-in logind on a system bus of the
// test's own: the lock comes with a descriptor logind sees let go, an error reply becomes the
// error's words, a resume is told (one that comes while a lock is asked for too), and a bus
// that takes the connection but never answers holds nothing up.

#include "platform/session/logind.h"
#include "support/fakelogind.h"
#include "support/tempdir.h"

#include <QDBusContext>
#include <QTest>

#include <chrono>
#include <future>
#include <sys/socket.h>
#include <sys/un.h>

namespace quill {

// A logind that refuses every lock, as a policy that forbids it would.
class RefusingLogind : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    explicit RefusingLogind(const QString &address)
        : bus_(QDBusConnection::connectToBus(address, "refusing-logind"))
    {
        registered_ = bus_.registerObject("/org/freedesktop/login1", this, QDBusConnection::ExportAllSlots)
            && bus_.registerService("org.freedesktop.login1");
    }
    ~RefusingLogind() override { QDBusConnection::disconnectFromBus("refusing-logind"); }
    bool registered() const { return registered_; }

public slots:
    QDBusUnixFileDescriptor Inhibit(const QString &, const QString &, const QString &, const QString &)
    {
        sendErrorReply(QDBusError::AccessDenied, "Permission denied to block sleep");
        return {};
    }

private:
    QDBusConnection bus_;
    bool registered_ = false;
};

namespace {

using namespace std::chrono_literals;

// inhibitSleep() on a thread of its own, while this one answers as logind.
SleepLock inhibitWhileAnswering(Logind &logind)
{
    auto asked = std::async(std::launch::async, [&logind] { return logind.inhibitSleep("Quillmorrow", "Backup is running"); });
    while (asked.wait_for(0ms) != std::future_status::ready)
        QTest::qWait(10);
    return asked.get();
}

// Asks the stand-in to announce a resume until the connection, its match set up, tells it.
bool resumeIsTold(Logind &logind, test::FakeLogind &fake, bool &resumed)
{
    QElapsedTimer waited;
    waited.start();
    while (!resumed && waited.elapsed() < 10000) {
        fake.announceResume();
        QTest::qWait(20);
        logind.process();
    }
    return resumed;
}

}  // namespace

class LogindTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { qunsetenv("DBUS_SYSTEM_BUS_ADDRESS"); }
    void aLockComesWithADescriptorLogindSeesLetGo();
    void aResumeIsToldEvenWhileALockIsAskedFor();
    void anErrorBecomesTheLocksWords_data();
    void anErrorBecomesTheLocksWords();
    void aBusThatNeverAnswersHoldsNothingUp();
};

void LogindTest::aLockComesWithADescriptorLogindSeesLetGo()
{
    test::TestSystemBus bus;
    if (bus.address().isEmpty())
        QSKIP("dbus-daemon cannot be started here");
    test::FakeLogind fake(bus.address());
    QVERIFY(fake.registered());
    // The entries of the address are tried in turn, as the bus library tries them.
    test::TempDir dir;
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", QByteArray("unix:path=") + dir.file("none").c_str() + ";" + bus.address().toUtf8());
    Logind logind;
    QCOMPARE(logind.error(), "");
    QVERIFY(logind.descriptor() >= 0);
    {
        const SleepLock lock = inhibitWhileAnswering(logind);
        QVERIFY2(lock, lock.error.c_str());
        QCOMPARE(fake.calls().size(), std::size_t(1));
        QCOMPARE(fake.calls()[0].what, "sleep");
        QCOMPARE(fake.calls()[0].who, "Quillmorrow");
        QCOMPARE(fake.calls()[0].why, "Backup is running");
        QCOMPARE(fake.calls()[0].mode, "block");
        QVERIFY(!fake.released(0));
    }
    QVERIFY(fake.released(0));
}

void LogindTest::aResumeIsToldEvenWhileALockIsAskedFor()
{
    test::TestSystemBus bus;
    if (bus.address().isEmpty())
        QSKIP("dbus-daemon cannot be started here");
    test::FakeLogind fake(bus.address());
    QVERIFY(fake.registered());
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus.address().toUtf8());
    Logind logind;
    bool resumed = false;
    logind.onResume([&resumed] { resumed = true; });
    QVERIFY(resumeIsTold(logind, fake, resumed));
    QTest::qWait(100);
    logind.process();
    // The stand-in sends the signal before it answers the call, so it comes while
    // inhibitSleep() waits; it is told at the next process().
    resumed = false;
    QVERIFY(fake.announceResume());
    const SleepLock lock = inhibitWhileAnswering(logind);
    QVERIFY2(lock, lock.error.c_str());
    QVERIFY(!resumed);
    logind.process();
    QVERIFY(resumed);
}

void LogindTest::anErrorBecomesTheLocksWords_data()
{
    QTest::addColumn<QString>("logind");
    QTest::addColumn<QString>("words");
    QTest::newRow("no bus") << "none"
                            << "no system bus: No such file or directory";
    QTest::newRow("no logind") << ""
                               << "logind: The name org.freedesktop.login1 was not provided by any .service files";
    QTest::newRow("logind refuses") << "refusing"
                                    << "logind: Permission denied to block sleep";
}

void LogindTest::anErrorBecomesTheLocksWords()
{
    QFETCH(QString, logind);
    QFETCH(QString, words);
    test::TestSystemBus bus;
    if (bus.address().isEmpty())
        QSKIP("dbus-daemon cannot be started here");
    std::unique_ptr<RefusingLogind> refusing;
    if (logind == "refusing") {
        refusing = std::make_unique<RefusingLogind>(bus.address());
        QVERIFY(refusing->registered());
    }
    test::TempDir dir;
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", logind == "none" ? QByteArray("unix:path=") + dir.file("none").c_str() : bus.address().toUtf8());
    Logind connection;
    const SleepLock lock = inhibitWhileAnswering(connection);
    QVERIFY(!lock);
    QCOMPARE(QString::fromStdString(lock.error), words);
}

// A socket that takes connections into its queue and never reads from them: the connection
// and its first process() return at once, and a lock asked for fails after its two seconds.
void LogindTest::aBusThatNeverAnswersHoldsNothingUp()
{
    test::TempDir dir;
    const std::string path = dir.file("silent");
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    QVERIFY(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
    QVERIFY(::listen(listener, 8) == 0);
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + path).c_str());
    QElapsedTimer took;
    took.start();
    Logind logind;
    logind.process();
    QVERIFY2(took.elapsed() < 1000, QByteArray::number(took.elapsed()));
    QCOMPARE(logind.error(), "");
    took.restart();
    const SleepLock lock = logind.inhibitSleep("Quillmorrow", "Backup is running");
    QCOMPARE(QString::fromStdString(lock.error), "logind: no answer within 2 seconds");
    QVERIFY2(took.elapsed() < 10000, QByteArray::number(took.elapsed()));
    ::close(listener);
}

}  // namespace quill

QTEST_GUILESS_MAIN(quill::LogindTest)
#include "logind_test.moc"
