// The scheduling both runs are assembled with, driven in-process: a plain task list, a fixed
// clock, a launcher that starts nothing, and a second copy's turn held in this process.

#include "app/run/qteventloop.h"
#include "app/run/scheduling.h"
#include "platform/ini/profile.h"
#include "scheduler/historyrecorder.h"
#include "store/history.h"
#include "store/loadtasks.h"
#include "support/recordinglauncher.h"
#include "support/settingsfile.h"
#include "support/tempdir.h"
#include "minute/minutetimer.h"

#include <QTest>

#include <memory>

namespace quill {
namespace {

// Due on the 5th at 08:00; the clock stands at that minute's second 0.
constexpr const char *kOneTask = "[General]\nNoTasks=1\nTask1=Payroll\n"
                                 "[Payroll]\nType=3\nDayNo=5\nTime=08:00\nPath=/bin/true\n";
constexpr LocalTime kDue{1997, 3, 5, 4, 8, 0, 0};

// One run's pieces, as main() puts them together for the windowless run.
struct Run {
    explicit Run(const test::TempDir &dir)
        : clock(kDue), recorder(launcher, HistoryFile(historyFileFor(dir.file("QUILLMO.INI"))), clock)
    {
        test::useSettingsOf(state, dir);
        LoadTasks(state, list);
    }

    AppState state;
    PlainTaskList list;
    FixedClock clock;
    test::RecordingLauncher launcher;
    HistoryRecorder recorder;
};

}  // namespace

class RunSchedulingTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void aCopyThatHoldsTheTurnStartsTheDueTask();
    void aCopyWithoutTheTurnStartsNothingUntilItTakesItOver();
    void aChangedFileIsReloaded();
    void aChangeWhileTheRunStartsUpIsReloaded();

private:
    std::unique_ptr<test::TempDir> runtime_;
    QtEventLoop loop_;
};

// The turn's lock lives in a runtime folder of the test's own.
void RunSchedulingTest::initTestCase()
{
    runtime_ = std::make_unique<test::TempDir>();
    qputenv("XDG_RUNTIME_DIR", runtime_->path().c_str());
}

void RunSchedulingTest::aCopyThatHoldsTheTurnStartsTheDueTask()
{
    test::TempDir dir;
    dir.write("QUILLMO.INI", kOneTask);
    Run run(dir);
    SchedulerRole role(run.state.settings);
    QVERIFY(role.tryTake());
    RunScheduling scheduling(loop_, role, run.state, run.clock, run.recorder);
    SchedulingTick tick(run.state, run.list, run.clock, run.recorder);
    MinuteTimer tmrSched(loop_, run.clock);
    scheduling.drive(tmrSched, tick);
    QTRY_COMPARE(run.launcher.launches.size(), 1u);
    QCOMPARE(run.launcher.launches[0].request.program, std::string("/bin/true"));
    QTest::qWait(200);
    QCOMPARE(run.launcher.launches.size(), 1u);  // the minute is handled once
}

void RunSchedulingTest::aCopyWithoutTheTurnStartsNothingUntilItTakesItOver()
{
    test::TempDir dir;
    dir.write("QUILLMO.INI", kOneTask);
    Run run(dir);
    auto otherCopy = std::make_unique<SchedulerRole>(run.state.settings);
    QVERIFY(otherCopy->tryTake());
    SchedulerRole role(run.state.settings);
    QVERIFY(!role.tryTake());
    RunScheduling scheduling(loop_, role, run.state, run.clock, run.recorder);
    SchedulingTick tick(run.state, run.list, run.clock, run.recorder);
    MinuteTimer tmrSched(loop_, run.clock);
    scheduling.drive(tmrSched, tick);
    QTest::qWait(300);
    QVERIFY(run.launcher.launches.empty());
    otherCopy.reset();  // the other copy ends without having handled the minute
    QTRY_VERIFY(role.held());
    QTRY_COMPARE(run.launcher.launches.size(), 1u);
}

void RunSchedulingTest::aChangedFileIsReloaded()
{
    test::TempDir dir;
    dir.write("QUILLMO.INI", kOneTask);
    Run run(dir);
    SchedulerRole role(run.state.settings);
    RunScheduling scheduling(loop_, role, run.state, run.clock, run.recorder);
    int reloads = 0;
    scheduling.reloadOnChange([&reloads] { ++reloads; });
    QVERIFY(WritePrivateProfileString("General", "NoTasks", "0", run.state.settingsFile()).ok);
    QTRY_COMPARE(reloads, 1);
}

// A run makes its scheduling, then loads its list and builds the rest: a save by another copy
// in that time (before the reload is connected) still brings a reload, not a stale list.
void RunSchedulingTest::aChangeWhileTheRunStartsUpIsReloaded()
{
    test::TempDir dir;
    dir.write("QUILLMO.INI", kOneTask);
    Run run(dir);
    SchedulerRole role(run.state.settings);
    RunScheduling scheduling(loop_, role, run.state, run.clock, run.recorder);
    QVERIFY(WritePrivateProfileString("Payroll", "Paused", "1", run.state.settingsFile()).ok);
    int reloads = 0;
    scheduling.reloadOnChange([&reloads] { ++reloads; });
    QTRY_COMPARE(reloads, 1);
}

}  // namespace quill

QTEST_GUILESS_MAIN(quill::RunSchedulingTest)
#include "runscheduling_test.moc"
