// logind through the real program: a KeepAwake task holds a sleep lock while it runs, a resume
// has the missed starts handled at once, and without logind everything runs as before. The
// logind is a stand-in on a system bus of the test's own; the wall clock is libfaketime's,
// read from a file the test moves on to play a sleep.

#include "support/displaylessprocess.h"
#include "support/fakelogind.h"
#include "support/tempdir.h"
#include "support/textcount.h"

#include <QDateTime>
#include <QTest>

#include <chrono>
#include <thread>

namespace quill {
namespace {

using namespace std::chrono;

std::string daily(const std::string &name, const std::string &time, const std::string &keys)
{
    return "[" + name + "]\nType=2\nEvery=1\nIn=1\nTime=" + time + "\n" + keys;
}

}  // namespace

class KeepAwakeTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aKeepAwakeTaskHoldsASleepLockWhileItRuns();
    void withoutLogindTheTasksRunAndItIsSaidOnce();
    void aResumeHandlesTheMissedStartsAtOnce();

private:
    // The windowless scheduler on the bus at `bus`, its clock at 16:59:57 of a Friday.
    void startScheduler(const std::string &tasks, const QString &bus);
    // Moves the scheduler's clock on by `by`, as a machine that slept finds it.
    void moveClockOn(seconds by);
    std::string history() const { return dir_->read("tasks.HISTORY"); }

    std::unique_ptr<test::TempDir> dir_;
    std::unique_ptr<QProcess> scheduler_;
    long long offset_ = 0;
};

void KeepAwakeTest::init() { dir_ = std::make_unique<test::TempDir>(); }

void KeepAwakeTest::cleanup()
{
    if (scheduler_) {
        scheduler_->terminate();
        scheduler_->waitForFinished(5000);
    }
    scheduler_.reset();
    dir_.reset();
}

void KeepAwakeTest::startScheduler(const std::string &tasks, const QString &bus)
{
    dir_->write("tasks.ini", tasks);
    const auto next = ceil<seconds>(system_clock::now());
    std::this_thread::sleep_until(next);
    const QDateTime fake(QDate(2024, 3, 8), QTime(16, 59, 57));
    offset_ = fake.toSecsSinceEpoch() - duration_cast<seconds>(next.time_since_epoch()).count();
    moveClockOn(seconds(0));
    const QString settings = QString::fromStdString(dir_->file("tasks.ini"));
    scheduler_ = test::startWithoutDisplay(
        QUILLMORROW_BINARY, {"invisible", "--settings", settings}, QString::fromStdString(dir_->path().string()),
        {QStringLiteral("LD_PRELOAD=") + LIBFAKETIME,
         QString::fromStdString("FAKETIME_TIMESTAMP_FILE=" + dir_->file("faketime")), "FAKETIME_NO_CACHE=1",
         "FAKETIME_DONT_FAKE_MONOTONIC=1", "ASAN_OPTIONS=verify_asan_link_order=0",
         "DBUS_SYSTEM_BUS_ADDRESS=" + bus});
    QVERIFY(scheduler_->waitForStarted(5000));
}

void KeepAwakeTest::moveClockOn(seconds by)
{
    offset_ += by.count();
    dir_->write("faketime", (offset_ < 0 ? "" : "+") + std::to_string(offset_) + "s");
}

// One lock for the task that asks for it, taken as its program starts and let go as it ends.
void KeepAwakeTest::aKeepAwakeTaskHoldsASleepLockWhileItRuns()
{
    test::TestSystemBus bus;
    if (bus.address().isEmpty())
        QSKIP("dbus-daemon cannot be started here");
    test::FakeLogind logind(bus.address());
    QVERIFY(logind.registered());
    startScheduler("[General]\nNoTasks=2\nTask1=Backup\nTask2=Plain\n"
                       + daily("Backup", "17:00", "Path=/bin/sleep\nCmdLine=3\nKeepAwake=1\n")
                       + daily("Plain", "17:00", "Path=/bin/sleep\nCmdLine=3\n"),
                   bus.address());
    QTRY_COMPARE_WITH_TIMEOUT(logind.calls().size(), std::size_t(1), 20000);
    const test::InhibitCall &call = logind.calls().front();
    QCOMPARE(call.what, "sleep");
    QCOMPARE(call.who, "Quillmorrow");
    QCOMPARE(call.why, "Backup is running");
    QCOMPARE(call.mode, "block");
    QVERIFY(!logind.released(0));
    QTRY_VERIFY_WITH_TIMEOUT(history().find("\tend\t1\tBackup\t") != std::string::npos, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(logind.released(0), 5000);
    QCOMPARE(logind.calls().size(), std::size_t(1));
}

// A bus with nobody on logind's name.
void KeepAwakeTest::withoutLogindTheTasksRunAndItIsSaidOnce()
{
    test::TestSystemBus bus;
    if (bus.address().isEmpty())
        QSKIP("dbus-daemon cannot be started here");
    startScheduler("[General]\nNoTasks=2\nTask1=One\nTask2=Two\n"
                       + daily("One", "17:00", "Path=/bin/true\nKeepAwake=1\n")
                       + daily("Two", "17:00", "Path=/bin/true\nKeepAwake=1\n"),
                   bus.address());
    QTRY_COMPARE_WITH_TIMEOUT(test::countOf(history(), "\tend\t"), 2, 20000);
    scheduler_->terminate();
    QVERIFY(scheduler_->waitForFinished(5000));
    const QString err = QString::fromUtf8(scheduler_->readAllStandardError());
    QCOMPARE(err.count("the computer may sleep while a KeepAwake task runs"), 1);
}

// The machine sleeps from 17:00:05 to 17:30:05: at the resume the misses of 17:10 and 17:20
// are recorded and made up within moments, not at the next minute's wakeup, a few seconds
// apart.
void KeepAwakeTest::aResumeHandlesTheMissedStartsAtOnce()
{
    test::TestSystemBus bus;
    if (bus.address().isEmpty())
        QSKIP("dbus-daemon cannot be started here");
    test::FakeLogind logind(bus.address());
    QVERIFY(logind.registered());
    startScheduler("[General]\nNoTasks=3\nTask1=First\nTask2=Missed\nTask3=Later\n"
                       + daily("First", "17:00", "Path=/bin/true\n")
                       + daily("Missed", "17:10", "Path=/bin/true\nCatchUp=1\n")
                       + daily("Later", "17:20", "Path=/bin/true\nCatchUp=1\n"),
                   bus.address());
    QTRY_VERIFY_WITH_TIMEOUT(history().find("\tstart\t1\tFirst\t") != std::string::npos, 20000);
    QTest::qWait(2000);
    moveClockOn(minutes(30));
    QVERIFY(logind.announceResume());
    QTRY_VERIFY2_WITH_TIMEOUT(history().find("\tstart\t2\tMissed\t") != std::string::npos,
                              history().c_str(), 10000);
    QVERIFY2(history().find("2024-03-08T17:10:00\tmissed\t2\tMissed\t") != std::string::npos,
             history().c_str());
    QTRY_VERIFY2_WITH_TIMEOUT(history().find("\tstart\t3\tLater\t") != std::string::npos,
                              history().c_str(), 10000);
    const auto secondOf = [this](const std::string &task) {
        const std::string text = history();
        const std::size_t line = text.rfind('\n', text.find("\tstart\t" + task));
        return QDateTime::fromString(QString::fromStdString(text.substr(line + 1, 19)), Qt::ISODate);
    };
    QVERIFY(secondOf("2\tMissed").secsTo(secondOf("3\tLater")) >= 2);
}

}  // namespace quill

QTEST_GUILESS_MAIN(quill::KeepAwakeTest)
#include "keepawake_test.moc"
