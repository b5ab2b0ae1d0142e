// The minute's tasks across a change of scheduler, and after a change of the settings file, on
// a wall clock shifted (libfaketime) to just before a minute boundary. Each start of the task
// appends the process id of the copy that started it to a file.

#include "platform/ini/profile.h"
#include "support/programcopy.h"
#include "support/settingstext.h"

#include <QTest>

#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace quill {
namespace {

constexpr const char *kStamp = "#!/bin/sh\necho \"$PPID\" >> \"$1\"\n";

// An every-day task at `minute` that runs the stamp script.
test::TaskEntry stampTask(const test::ProgramCopy &copy, const QDateTime &minute)
{
    return {"Stamp", "Type=2\nEvery=1\nIn=1\nTime=" + minute.toString("HH:mm").toStdString() + "\n",
            copy.install().file("stamp.sh"), copy.install().file("starts")};
}

std::string taskSection(const test::ProgramCopy &copy, const QDateTime &minute)
{
    return test::sectionOf(stampTask(copy, minute));
}

std::string settingsWithTask(const test::ProgramCopy &copy, const QDateTime &minute)
{
    return test::settingsWith({stampTask(copy, minute)});
}

std::vector<std::string> starts(const test::ProgramCopy &copy)
{
    std::ifstream in(copy.install().file("starts"));
    std::vector<std::string> pids;
    for (std::string line; std::getline(in, line);)
        pids.push_back(line);
    return pids;
}

}  // namespace

class HandoverTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void noMinuteStartsTwiceOrIsSkippedAcrossAChangeOfScheduler_data();
    void noMinuteStartsTwiceOrIsSkippedAcrossAChangeOfScheduler();
    void aChangeTwoSecondsAheadAppliesToTheComingMinute_data();
    void aChangeTwoSecondsAheadAppliesToTheComingMinute();

private:
    void start(const QStringList &arguments);
    void waitUntil(const QDateTime &moment);
    std::string pidOf(int index) const { return std::to_string(pids_.at(index)); }

    std::unique_ptr<test::ProgramCopy> copy_;
    test::ShiftedClock clock_;
    QDateTime boundary_;
    std::vector<std::unique_ptr<QProcess>> running_;
    std::vector<qint64> pids_;  // of every copy started, in order, also after it ended
};

void HandoverTest::init()
{
    copy_ = std::make_unique<test::ProgramCopy>(QUILLMORROW_BINARY, QUILLMORROW_WINDOW_MODULE);
    copy_->install().write("stamp.sh", kStamp);
    ::chmod(copy_->install().file("stamp.sh").c_str(), 0755);
    clock_ = test::clockBeforeBoundary(4, boundary_);
}

void HandoverTest::cleanup()
{
    for (auto &process : running_) {
        process->kill();
        process->waitForFinished(5000);
    }
    running_.clear();
    pids_.clear();
    copy_.reset();
}

// Starts a copy and waits until it holds its turn: the schedule, or a windowed copy's window.
void HandoverTest::start(const QStringList &arguments)
{
    running_.push_back(copy_->start(arguments, &clock_));
    pids_.push_back(running_.back()->processId());
    const std::string kind = arguments.contains("invisible") ? "schedule" : "window";
    QTRY_COMPARE_WITH_TIMEOUT(copy_->recordedPid(kind), static_cast<int>(pids_.back()), 5000);
}

// The copies must be in place before the moment a row acts at; only a machine so loaded that
// a start takes seconds misses it.
void HandoverTest::waitUntil(const QDateTime &moment)
{
    QVERIFY2(clock_.now() < moment, "the copies took too long to start");
    clock_.waitUntil(moment);
}

void HandoverTest::noMinuteStartsTwiceOrIsSkippedAcrossAChangeOfScheduler_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("startedBy");  // which copy, in the order they were started
    QTest::newRow("scheduler killed just before the minute") << "kill before" << 1;
    QTest::newRow("scheduler killed just after the minute") << "kill after" << 0;
    QTest::newRow("windowless restart in the minute's first second") << "restart" << 0;
}

void HandoverTest::noMinuteStartsTwiceOrIsSkippedAcrossAChangeOfScheduler()
{
    QFETCH(QString, change);
    QFETCH(int, startedBy);
    copy_->install().write("QUILLMO.INI", settingsWithTask(*copy_, boundary_));
    start({"invisible"});
    if (change != "restart")
        start({});
    const bool before = change == "kill before";
    waitUntil(boundary_.addMSecs(before ? -700 : 300));
    if (before || change == "kill after") {
        running_[0]->kill();
    } else {
        running_[0]->terminate();
        QVERIFY(running_[0]->waitForFinished(5000));
        start({"invisible"});
    }
    clock_.waitUntil(boundary_.addMSecs(1500));
    QCOMPARE(starts(*copy_), std::vector<std::string>{pidOf(startedBy)});
}

void HandoverTest::aChangeTwoSecondsAheadAppliesToTheComingMinute_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("saved by another copy") << "save";
    QTest::newRow("rewritten in place") << "in place";
    QTest::newRow("created where there was none") << "create";
}

// The windowless copy starts with no task (or no file); the task for the coming minute is
// written 2.5 s before it.
void HandoverTest::aChangeTwoSecondsAheadAppliesToTheComingMinute()
{
    QFETCH(QString, how);
    const std::string file = copy_->settingsFile().toStdString();
    if (how != "create")
        copy_->install().write("QUILLMO.INI", "[General]\nNoTasks=0\n");
    start({"invisible"});
    waitUntil(boundary_.addMSecs(-2500));
    if (how == "save") {
        const ProfileStatus saved = updateProfile(file, [&](IniDocument &doc) {
            const std::string section = taskSection(*copy_, boundary_);
            doc = IniDocument("[General]\nNoTasks=1\nTask1=Stamp\n\n" + section);
            return ProfileStatus{};
        });
        QVERIFY(saved.ok);
    } else {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << settingsWithTask(*copy_, boundary_);
    }
    clock_.waitUntil(boundary_.addMSecs(1500));
    QCOMPARE(starts(*copy_), std::vector<std::string>{pidOf(0)});
}

}  // namespace quill

QTEST_GUILESS_MAIN(quill::HandoverTest)
#include "handover_test.moc"
