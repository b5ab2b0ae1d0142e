// Starts made up after a miss, through the real program: it is stopped over its task's minute
// and started again later, with libfaketime putting its wall clock there.

#include "support/displaylessprocess.h"
#include "support/tempdir.h"
#include "support/textcount.h"

#include <QTest>

namespace quill {
namespace {

// Two tasks of 17:00; only the first is made up when missed.
constexpr const char *kTasks = "[General]\nNoTasks=2\nTask1=Made\nTask2=Plain\n"
                               "[Made]\nType=2\nTime=17:00\nPath=/bin/sh\nCmdLine=-c \"exit 5\"\nCatchUp=1\n"
                               "[Plain]\nType=2\nTime=17:00\nPath=/bin/sh\nCmdLine=-c \"exit 6\"\n";

QStringList fakedAt(const char *when)
{
    return {QStringLiteral("LD_PRELOAD=") + LIBFAKETIME, QStringLiteral("FAKETIME=@") + when,
            "FAKETIME_DONT_FAKE_MONOTONIC=1", "ASAN_OPTIONS=verify_asan_link_order=0"};
}

}  // namespace

class CatchUpTest : public QObject {
    Q_OBJECT
private slots:
    void aStartMissedWhileStoppedIsMadeUpOnceAtTheNextStart();
    void aSeriesMissedWhileStoppedIsMadeUpOnceAndAPausedOneNot();

private:
    // Runs the windowless scheduler from `when` for about two seconds of its clock.
    void runBriefly(const char *when);

    std::unique_ptr<test::TempDir> settingsDir_, workDir_;
};

void CatchUpTest::runBriefly(const char *when)
{
    const QString settings = QString::fromStdString(settingsDir_->file("tasks.ini"));
    auto scheduler = test::startWithoutDisplay(QUILLMORROW_BINARY, {"invisible", "--settings", settings},
                                               QString::fromStdString(workDir_->path().string()),
                                               fakedAt(when));
    QVERIFY(scheduler->waitForStarted(5000));
    QTest::qWait(2000);  // the start-up, its first tick and a made-up start take a few milliseconds
    QCOMPARE(scheduler->state(), QProcess::Running);
    scheduler->terminate();
    QVERIFY(scheduler->waitForFinished(5000));
}

// The first run ends before 17:00, the second starts at 17:05: both tasks get their missed
// line, and the task that asks for it is made up once, for 17:00; the other is not started. A
// third start finds the miss answered and records or makes up nothing more.
void CatchUpTest::aStartMissedWhileStoppedIsMadeUpOnceAtTheNextStart()
{
    settingsDir_ = std::make_unique<test::TempDir>();
    workDir_ = std::make_unique<test::TempDir>();
    settingsDir_->write("tasks.ini", kTasks);
    runBriefly("2024-03-08 16:59:50");
    QVERIFY(settingsDir_->read("tasks.HISTORY").empty());

    runBriefly("2024-03-08 17:05:20");
    const std::string history = settingsDir_->read("tasks.HISTORY");
    QVERIFY2(history.find("2024-03-08T17:00:00\tmissed\t1\tMade\t0\t\n") != std::string::npos, history.c_str());
    QVERIFY2(history.find("\tstart\t1\tMade\t") != std::string::npos, history.c_str());
    QVERIFY2(history.find("/bin/sh -c \"exit 5\"\t2024-03-08T17:00\n") != std::string::npos, history.c_str());
    QVERIFY2(history.find("\tend\t1\tMade\t") != std::string::npos, history.c_str());
    QCOMPARE(test::countOf(history, "\tPlain\t"), 1);
    QVERIFY2(history.find("2024-03-08T17:00:00\tmissed\t2\tPlain\t0\t\n") != std::string::npos, history.c_str());
    QVERIFY(history.starts_with("2024-03-08T17:00:00\tmissed"));  // the miss first, then its start

    runBriefly("2024-03-08 17:07:20");
    QCOMPARE(test::countOf(settingsDir_->read("tasks.HISTORY"), "\tstart\t"), 1);
    QCOMPARE(test::countOf(settingsDir_->read("tasks.HISTORY"), "\tmissed\t"), 2);
    QVERIFY(!workDir_->exists("QUILLMO.LOG"));
}

// A series of 17:00 to 17:30 every 5 minutes, missed as a whole while no copy ran: each of its 7
// starts gets its missed line and the series is made up once, for its newest start; a paused
// series gets neither.
void CatchUpTest::aSeriesMissedWhileStoppedIsMadeUpOnceAndAPausedOneNot()
{
    settingsDir_ = std::make_unique<test::TempDir>();
    workDir_ = std::make_unique<test::TempDir>();
    settingsDir_->write("tasks.ini", "[General]\nNoTasks=2\nTask1=Series\nTask2=Held\n"
                                     "[Series]\nType=2\nTime=17:00\nRepeat=5\nRepeatUntil=17:30\nPath=/bin/true\n"
                                     "CatchUp=1\n"
                                     "[Held]\nType=2\nTime=17:00\nRepeat=5\nPath=/bin/true\nCatchUp=1\nPaused=1\n");
    runBriefly("2024-03-08 16:59:50");
    runBriefly("2024-03-08 17:42:20");
    const std::string history = settingsDir_->read("tasks.HISTORY");
    QCOMPARE(test::countOf(history, "\tmissed\t1\tSeries\t"), 7);
    QCOMPARE(test::countOf(history, "\tstart\t1\tSeries\t"), 1);
    QVERIFY2(history.find("/bin/true\t2024-03-08T17:30\n") != std::string::npos, history.c_str());
    QCOMPARE(test::countOf(history, "\tHeld\t"), 0);

    runBriefly("2024-03-08 17:44:20");
    QCOMPARE(test::countOf(settingsDir_->read("tasks.HISTORY"), "\tstart\t"), 1);
}

}  // namespace quill

QTEST_GUILESS_MAIN(quill::CatchUpTest)
#include "missedwhilestopped_test.moc"
