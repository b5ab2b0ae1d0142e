// What a task's run policy does, through the real program on a wall clock libfaketime puts a
// few seconds before the task's minute: a start while the last one runs (IfRunning), a run
// that goes on too long (StopAfter), --stop, and a failed run tried again (Retry).

#include "support/displaylessprocess.h"
#include "support/fakedstart.h"
#include "support/tempdir.h"
#include "support/textcount.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <csignal>
#include <sstream>

namespace quill {
namespace {

constexpr const char *kSleeper = "Path=/bin/sleep\nCmdLine=100000\n";
// Ignores SIGTERM: only the SIGKILL that follows ends it.
constexpr const char *kStubborn = "Path=/bin/sh\nCmdLine=-c \"trap '' TERM; while :; do sleep 1; done\"\n";

std::string taskFile(const std::vector<std::pair<std::string, std::string>> &tasks)
{
    std::string text = "[General]\nNoTasks=" + std::to_string(tasks.size()) + "\n";
    for (std::size_t i = 0; i < tasks.size(); ++i)
        text += "Task" + std::to_string(i + 1) + "=" + tasks[i].first + "\n";
    for (const auto &[name, keys] : tasks)
        text += "[" + name + "]\nType=2\nEvery=1\nIn=1\nTime=17:00\n" + keys;
    return text;
}

// The process ids of the history's start lines, of task `task` when one is named.
std::vector<int> startedIds(const std::string &history, const std::string &task = {})
{
    std::vector<int> ids;
    std::istringstream lines(history);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');)
            fields.push_back(field);
        if (fields.size() > 4 && fields[1] == "start" && (task.empty() || fields[3] == task))
            ids.push_back(std::stoi(fields[4]));
    }
    return ids;
}

}  // namespace

class RunPolicyTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aStartWhileTheLastRunsFollowsIfRunning_data();
    void aStartWhileTheLastRunsFollowsIfRunning();
    void stopAfterEndsARunThatGoesOnTooLong();
    void stopEndsTheRunningProgramOfATask();
    void aFailedRunIsTriedAgain();
    void aCopyThatTakesOverKeepsThePolicyOfRunsItDidNotStart();

private:
    // The windowless scheduler, its clock at 16:59:57 of a Friday.
    void startScheduler(const std::string &tasks);
    std::unique_ptr<QProcess> command(const QStringList &arguments);
    std::string history() const { return dir_->read("tasks.HISTORY"); }
    bool historyHas(const std::string &part) const { return history().find(part) != std::string::npos; }
    QJsonObject listed(const QString &name);

    std::unique_ptr<test::TempDir> dir_;
    QStringList environment_;
    std::unique_ptr<QProcess> scheduler_;
};

void RunPolicyTest::init()
{
    dir_ = std::make_unique<test::TempDir>();
}

// The programs it started have sessions of their own and outlive it.
void RunPolicyTest::cleanup()
{
    if (scheduler_) {
        scheduler_->terminate();
        scheduler_->waitForFinished(5000);
    }
    for (const int id : startedIds(history()))
        ::kill(-id, SIGKILL);
    scheduler_.reset();
    dir_.reset();
}

void RunPolicyTest::startScheduler(const std::string &tasks)
{
    dir_->write("tasks.ini", tasks);
    environment_ = {QStringLiteral("LD_PRELOAD=") + LIBFAKETIME,
                    QString::fromStdString(test::fakeTimeAt("2024-03-08 16:59:57")),
                    "FAKETIME_DONT_FAKE_MONOTONIC=1", "ASAN_OPTIONS=verify_asan_link_order=0"};
    scheduler_ = command({"invisible"});
    QVERIFY(scheduler_->waitForStarted(5000));
}

std::unique_ptr<QProcess> RunPolicyTest::command(const QStringList &arguments)
{
    const QString settings = QString::fromStdString(dir_->file("tasks.ini"));
    return test::startWithoutDisplay(QUILLMORROW_BINARY, QStringList{"--settings", settings} + arguments,
                                     QString::fromStdString(dir_->path().string()), environment_);
}

QJsonObject RunPolicyTest::listed(const QString &name)
{
    auto list = command({"--list", "--json", name});
    list->waitForFinished(10000);
    return QJsonDocument::fromJson(list->readAllStandardOutput()).array().at(0).toObject();
}

// A second start of a task whose program still runs: started beside it (0), skipped (1), or
// made after the running one is stopped (2). The second start comes from --run, another
// process, which knows the run from the history and the process table.
void RunPolicyTest::aStartWhileTheLastRunsFollowsIfRunning_data()
{
    QTest::addColumn<int>("ifRunning");
    QTest::addColumn<int>("runStatus");
    QTest::addColumn<int>("starts");
    QTest::addColumn<QString>("line");  // what the history says of the second start
    QTest::addColumn<QString>("lastResult");
    QTest::newRow("start another") << 0 << 0 << 2 << ""
                                   << "running";
    QTest::newRow("skip") << 1 << 1 << 1 << "\tskipped\t1\tSleeper\t%1\tstill running\n"
                          << "skipped: still running";
    QTest::newRow("stop, then start") << 2 << 0 << 2 << "\tstop\t1\tSleeper\t%1\tstopped to start again\n"
                                      << "running";
}

void RunPolicyTest::aStartWhileTheLastRunsFollowsIfRunning()
{
    QFETCH(int, ifRunning);
    QFETCH(int, runStatus);
    QFETCH(int, starts);
    QFETCH(QString, line);
    QFETCH(QString, lastResult);
    startScheduler(taskFile({{"Sleeper", kSleeper + std::string("IfRunning=") + std::to_string(ifRunning) + "\n"}}));
    QTRY_VERIFY_WITH_TIMEOUT(historyHas("\tstart\t1\tSleeper\t"), 20000);
    const int first = startedIds(history()).front();

    auto run = command({"--run", "Sleeper"});
    QVERIFY(run->waitForFinished(10000));
    QCOMPARE(run->exitCode(), runStatus);
    QTRY_COMPARE_WITH_TIMEOUT(test::countOf(history(), "\tstart\t"), starts, 10000);
    if (!line.isEmpty())
        QVERIFY2(historyHas(line.arg(first).toStdString()), history().c_str());
    if (ifRunning == 2) {  // the first program ended by our SIGTERM, which is no failure
        QTRY_VERIFY2_WITH_TIMEOUT(historyHas("\tend\t1\tSleeper\t" + std::to_string(first) + "\tsignal 15\t"),
                                  history().c_str(), 10000);
    }
    const QJsonObject task = listed("Sleeper");
    QCOMPARE(task["last_result"].toString(), lastResult);
    QCOMPARE(task["running"].toBool(), true);
    QCOMPARE(task["if_running"].toInt(), ifRunning);
    QVERIFY(task["stop_after"].isNull());
}

// One program ends at the SIGTERM a minute on, the other ignores it and gets SIGKILL ten
// seconds later; both read "stopped after 1 min", and neither counts as failed.
void RunPolicyTest::stopAfterEndsARunThatGoesOnTooLong()
{
    startScheduler(taskFile({{"Calm", kSleeper + std::string("StopAfter=1\n")},
                             {"Stubborn", kStubborn + std::string("StopAfter=1\n")}}));
    QTRY_COMPARE_WITH_TIMEOUT(test::countOf(history(), "\tstart\t"), 2, 20000);
    // The two start side by side, recorded in either order.
    const std::vector<int> ids{startedIds(history(), "Calm").at(0), startedIds(history(), "Stubborn").at(0)};
    QTest::qWait(50000);
    QVERIFY2(!historyHas("\tstop\t"), history().c_str());  // not before its minute
    QTRY_VERIFY2_WITH_TIMEOUT(historyHas("\tend\t1\tCalm\t"), history().c_str(), 30000);
    QVERIFY2(historyHas("\tstop\t1\tCalm\t" + std::to_string(ids[0]) + "\tstopped after 1 min\n"),
             history().c_str());
    QVERIFY2(historyHas("\tend\t1\tCalm\t" + std::to_string(ids[0]) + "\tsignal 15\t"), history().c_str());
    QVERIFY2(historyHas("\tstop\t2\tStubborn\t" + std::to_string(ids[1]) + "\tstopped after 1 min\n"),
             history().c_str());
    QVERIFY(!historyHas("\tend\t2\tStubborn\t"));  // SIGTERM did not end it
    QTRY_VERIFY2_WITH_TIMEOUT(historyHas("\tend\t2\tStubborn\t" + std::to_string(ids[1]) + "\tsignal 9\t"),
                              history().c_str(), 30000);
    for (const QString name : {"Calm", "Stubborn"}) {
        const QJsonObject task = listed(name);
        QCOMPARE(task["last_result"].toString(), "stopped after 1 min");
        QCOMPARE(task["running"].toBool(), false);
        QCOMPARE(task["stop_after"].toInt(), 1);
    }
}

void RunPolicyTest::stopEndsTheRunningProgramOfATask()
{
    startScheduler(taskFile({{"Sleeper", kSleeper}}));
    QTRY_VERIFY_WITH_TIMEOUT(historyHas("\tstart\t1\tSleeper\t"), 20000);
    const int id = startedIds(history()).front();

    auto stop = command({"--stop", "sleeper"});  // names match as the file matches them
    QVERIFY(stop->waitForFinished(20000));
    QCOMPARE(stop->exitCode(), 0);
    QVERIFY2(historyHas("\tstop\t1\tSleeper\t" + std::to_string(id) + "\tstopped by the user\n"),
             history().c_str());
    QTRY_VERIFY2_WITH_TIMEOUT(historyHas("\tend\t1\tSleeper\t" + std::to_string(id) + "\tsignal 15\t"),
                              history().c_str(), 10000);
    QCOMPARE(listed("Sleeper")["last_result"].toString(), "stopped by the user");

    auto again = command({"--stop", "Sleeper"});
    QVERIFY(again->waitForFinished(10000));
    QCOMPARE(again->exitCode(), 1);
    QCOMPARE(again->readAllStandardError(), "quillmorrow: task 'Sleeper' is not running\n");
    QVERIFY(!scheduler_->readAllStandardError().contains("Sleeper failed"));
}

// Fails at its first run, goes well at its second, a minute later; nothing is tried after.
void RunPolicyTest::aFailedRunIsTriedAgain()
{
    const std::string counter = dir_->file("count");
    startScheduler(taskFile({{"Flaky", "Path=/bin/sh\nCmdLine=-c \"n=$(cat " + counter + " 2>/dev/null || echo 0); echo $((n+1)) > " + counter + "; test $n -ge 1\"\nRetry=2\nRetryEvery=1\n"}}));
    QTRY_VERIFY2_WITH_TIMEOUT(historyHas("\tend\t1\tFlaky\t"), history().c_str(), 20000);
    QVERIFY2(historyHas("\texit 1\t"), history().c_str());
    QTest::qWait(50000);
    QCOMPARE(test::countOf(history(), "\tstart\t"), 1);  // not before RetryEvery
    QTRY_COMPARE_WITH_TIMEOUT(test::countOf(history(), "\tend\t"), 2, 30000);
    QVERIFY2(historyHas("\t\tretry 1 of 2\n"), history().c_str());
    QCOMPARE(listed("Flaky")["last_result"].toString(), "exit 0 (retry 1 of 2)");
    QCOMPARE(dir_->read("count"), "2\n");
}

// The scheduler that started the run ends; the one started after it finds the run in the
// history and the process table, skips a start while it goes on and stops it after its minute.
void RunPolicyTest::aCopyThatTakesOverKeepsThePolicyOfRunsItDidNotStart()
{
    startScheduler(taskFile({{"Sleeper", kSleeper + std::string("IfRunning=1\nStopAfter=1\n")}}));
    QTRY_VERIFY_WITH_TIMEOUT(historyHas("\tstart\t1\tSleeper\t"), 20000);
    const int id = startedIds(history()).front();
    scheduler_->terminate();
    QVERIFY(scheduler_->waitForFinished(5000));
    scheduler_ = command({"invisible"});
    QVERIFY(scheduler_->waitForStarted(5000));
    QTest::qWait(2000);

    auto run = command({"--run", "Sleeper"});
    QVERIFY(run->waitForFinished(10000));
    QCOMPARE(run->exitCode(), 1);
    QVERIFY2(historyHas("\tskipped\t1\tSleeper\t" + std::to_string(id) + "\tstill running\n"), history().c_str());
    QTRY_VERIFY2_WITH_TIMEOUT(historyHas("\tstop\t1\tSleeper\t" + std::to_string(id) + "\tstopped after 1 min\n"),
                              history().c_str(), 100000);
    QTRY_VERIFY_WITH_TIMEOUT(::kill(id, 0) != 0, 15000);
    const QJsonObject task = listed("Sleeper");
    QCOMPARE(task["last_result"].toString(), "skipped: still running");
    QCOMPARE(task["running"].toBool(), false);
}

}  // namespace quill

QTEST_GUILESS_MAIN(quill::RunPolicyTest)
#include "runpolicy_test.moc"
