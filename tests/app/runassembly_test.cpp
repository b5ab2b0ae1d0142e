// The one assembly of both runs, in-process: a window that records what the run hands it, the
// turn held by a second copy in this process, and the real services (nothing is due).

#include "app/run/qteventloop.h"
#include "app/run/runassembly.h"
#include "platform/ini/profile.h"
#include "support/tempdir.h"

#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace quill {
namespace {

constexpr const char *kOneTask = "[General]\nNoTasks=1\nTask1=Payroll\n"
                                 "[Payroll]\nType=3\nDayNo=5\nTime=08:00\nPath=/bin/true\n";

// What the run did with the window, in order.
struct RecordingWindow : RunWindow {
    explicit RecordingWindow(std::vector<std::string> &record) : calls(record) {}
    TaskListView &taskList() override { return list; }
    void loaded(const std::vector<LoadProblem> &) override
    {
        calls.push_back("loaded " + std::to_string(list.taskCount()));
        if (onLoaded)
            onLoaded();
    }
    void reload() override { calls.push_back("reload"); }
    void takeSchedule(SchedulingTick &, MinuteTimer &tmrSched) override
    {
        calls.push_back(tmrSched.isActive() ? "schedule, timer running" : "schedule, timer stopped");
    }
    void showTask(int) override {}
    void showMessage(const std::string &) override {}

    std::vector<std::string> &calls;
    PlainTaskList list;
    std::function<void()> onLoaded;
};

}  // namespace

class RunAssemblyTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aWindowlessCopyIsRefusedWhileAnotherHasTheTurn();
    void theWindowIsLoadedThenHandedADrivenTick_data();
    void theWindowIsLoadedThenHandedADrivenTick();
    void aSaveWhileTheRunStartsUpIsReloaded();

private:
    RunStart startFor(std::vector<std::string> *calls, std::function<void()> onLoaded = {});

    std::unique_ptr<test::TempDir> runtime_;
    std::unique_ptr<test::TempDir> dir_;
    QtEventLoop loop_;
};

// The turn's lock lives in a runtime folder of the test's own; no session bus is looked for.
void RunAssemblyTest::init()
{
    runtime_ = std::make_unique<test::TempDir>();
    qputenv("XDG_RUNTIME_DIR", runtime_->path().c_str());
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    dir_ = std::make_unique<test::TempDir>();
    dir_->write("QUILLMO.INI", kOneTask);
}

void RunAssemblyTest::cleanup()
{
    dir_.reset();
    runtime_.reset();
}

RunStart RunAssemblyTest::startFor(std::vector<std::string> *calls, std::function<void()> onLoaded)
{
    RunStart start{dir_->dir(), {dir_->file("QUILLMO.INI")}, SessionBus{}, {}};
    if (calls)
        start.makeWindow = [calls, onLoaded](AppState &, RunServices &) {
            auto window = std::make_unique<RecordingWindow>(*calls);
            window->onLoaded = onLoaded;
            return window;
        };
    return start;
}

void RunAssemblyTest::aWindowlessCopyIsRefusedWhileAnotherHasTheTurn()
{
    SchedulerRole otherCopy({dir_->file("QUILLMO.INI")});
    QVERIFY(otherCopy.tryTake());
    RunAssembly run(loop_, startFor(nullptr));
    QCOMPARE(run.refusal(), std::optional<int>(1));
}

// Without the turn the window's tick waits for it, its timer stopped; the run goes on.
void RunAssemblyTest::theWindowIsLoadedThenHandedADrivenTick_data()
{
    QTest::addColumn<bool>("otherCopyHasTheTurn");
    QTest::newRow("with the turn") << false;
    QTest::newRow("without it") << true;
}

void RunAssemblyTest::theWindowIsLoadedThenHandedADrivenTick()
{
    QFETCH(bool, otherCopyHasTheTurn);
    SchedulerRole otherCopy({dir_->file("QUILLMO.INI")});
    if (otherCopyHasTheTurn)
        QVERIFY(otherCopy.tryTake());
    std::vector<std::string> calls;
    RunAssembly run(loop_, startFor(&calls));
    QVERIFY(!run.refusal());
    QCOMPARE(run.role().held(), !otherCopyHasTheTurn);
    const std::vector<std::string> expected{
        "loaded 1", otherCopyHasTheTurn ? "schedule, timer stopped" : "schedule, timer running"};
    QCOMPARE(calls, expected);
}

// The settings watch is made before the first load, so a save between that load and the loop's
// start (another copy's, say) still brings a reload.
void RunAssemblyTest::aSaveWhileTheRunStartsUpIsReloaded()
{
    std::vector<std::string> calls;
    const std::string file = dir_->file("QUILLMO.INI");
    RunAssembly run(loop_, startFor(&calls, [file] {
                        QVERIFY(WritePrivateProfileString("Payroll", "Paused", "1", file).ok);
                    }));
    QTRY_VERIFY(calls.size() == 3 && calls[2] == "reload");
}

}  // namespace quill

QTEST_GUILESS_MAIN(quill::RunAssemblyTest)
#include "runassembly_test.moc"
