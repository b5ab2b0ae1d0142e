// A session bus that takes connections but never answers (a stopped daemon, a broken one): the
// real program, windowless or windowed, still starts its tasks at their minute, gives them the
// bus's address as it got it, says once that the bus does not answer, and ends on SIGTERM.
// libfaketime puts the run's wall clock just before the task's minute.

#include "support/displaylessprocess.h"
#include "support/tempdir.h"

#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace quill {
namespace {

// Listens and never reads: the kernel takes each connection into the queue, nothing answers.
class SilentBus {
public:
    explicit SilentBus(const std::string &path) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        listening_ = ::bind(fd_, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
            && ::listen(fd_, 64) == 0;
    }
    ~SilentBus() { ::close(fd_); }
    bool listening() const { return listening_; }

private:
    int fd_;
    bool listening_ = false;
};

}  // namespace

class SilentBusTest : public QObject {
    Q_OBJECT
private slots:
    void tasksStartAndSigtermEndsTheRun_data();
    void tasksStartAndSigtermEndsTheRun();
};

void SilentBusTest::tasksStartAndSigtermEndsTheRun_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::newRow("windowless") << QStringList{"invisible"} << QStringList{};
    QTest::newRow("windowed") << QStringList{} << QStringList{"QT_QPA_PLATFORM=offscreen"};
}

void SilentBusTest::tasksStartAndSigtermEndsTheRun()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    test::TempDir settingsDir, workDir;
    const std::string busAddress = "unix:path=" + workDir.file("bus");
    SilentBus bus(workDir.file("bus"));
    QVERIFY(bus.listening());
    settingsDir.write("QUILLMO.INI",
                      "[General]\nNoTasks=1\nTask1=Stamp\n[Stamp]\nType=2\nTime=17:00\nPath=/bin/sh\n"
                      "CmdLine=-c 'printf %s \"$DBUS_SESSION_BUS_ADDRESS\" > "
                          + settingsDir.file("started") + "'\n");
    environment << QStringLiteral("LD_PRELOAD=") + LIBFAKETIME << "FAKETIME=@2024-03-08 16:59:57"
                << "FAKETIME_DONT_FAKE_MONOTONIC=1"
                << "ASAN_OPTIONS=verify_asan_link_order=0"
                << QString::fromStdString("DBUS_SESSION_BUS_ADDRESS=" + busAddress);
    arguments << "--settings" << QString::fromStdString(settingsDir.file("QUILLMO.INI"));
    auto scheduler = test::startWithoutDisplay(QUILLMORROW_BINARY, arguments,
                                               QString::fromStdString(workDir.path().string()),
                                               environment);
    QVERIFY(scheduler->waitForStarted(5000));

    QTRY_VERIFY_WITH_TIMEOUT(settingsDir.exists("started"), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(settingsDir.read("started"), busAddress, 5000);
    scheduler->terminate();
    QVERIFY2(scheduler->waitForFinished(10000), "SIGTERM did not end the run");
    QCOMPARE(scheduler->exitStatus(), QProcess::NormalExit);
    QCOMPARE(scheduler->exitCode(), 0);
    const QString said = QString::fromUtf8(scheduler->readAllStandardError());
    QCOMPARE(said.count(QStringLiteral("does not answer")), 1);
}

}  // namespace quill

QTEST_GUILESS_MAIN(quill::SilentBusTest)
#include "silentbus_test.moc"
