// The seconds around a minute's boundary, on the real program with its wall clock shifted by
// libfaketime: edits saved at the last moment, clocks stepped, starters killed or stopped, the
// program itself stopped over its minute. Whatever happens, each due task starts once for its
// minute, or the history says why not.

#include "support/fakedclockcopy.h"
#include "support/textcount.h"

#include <QTest>

#include <csignal>
#include <functional>
#include <thread>

namespace quill {
namespace {

using namespace std::chrono;
using test::Copy;
using test::kDaily;
using test::Stamps;
using test::Task;
using test::Tasks;

// Something done to the copy `at` after the program was started (on the real clock).
struct Step {
    milliseconds at;
    std::function<void(Copy &, const QString &stamps)> act;
};

struct Edge {
    Tasks tasks;
    sys_seconds fakeStart;   // UTC
    bool clockFile = false;  // a clock that a step may set back
    std::vector<Step> steps;
    milliseconds watch;  // how long to watch, from the start
    // What must have been stamped by then, in any order: each entry a name, or names joined
    // by '|' of which exactly one.
    QStringList stamped;
    QStringList historyHas;
    QStringList historyLacks;
};

// At 09:00 on 6 May 2024, the program started 4 s before.
const sys_seconds kNine = test::utc(2024, 5, 6, 9, 0);

Step editAt(milliseconds at, Tasks tasks)
{
    return {at, [tasks](Copy &copy, const QString &stamps) { copy.write(tasks, stamps); }};
}

Step signalStartersAt(milliseconds at, int signal)
{
    return {at, [signal](Copy &copy, const QString &) { copy.signalStarters(signal); }};
}

Step signalProgramAt(milliseconds at, int signal)
{
    return {at, [signal](Copy &copy, const QString &) { copy.signal(signal); }};
}

Step setBackAt(milliseconds at, seconds by)
{
    return {at, [by](Copy &copy, const QString &) { copy.setBack(by); }};
}

// Whether `stamps` holds what `expected` asks for and nothing more.
QString mismatch(const std::vector<test::Stamp> &stamps, const QStringList &expected)
{
    QStringList names;
    for (const test::Stamp &s : stamps)
        names << s.task;
    QStringList left = names;
    for (const QString &entry : expected) {
        int found = 0;
        for (const QString &name : entry.split('|'))
            found += static_cast<int>(left.removeAll(name));
        if (found != 1)
            return "expected one of " + entry + " in: " + names.join(", ");
    }
    return left.isEmpty() ? QString() : "not expected: " + left.join(", ");
}

}  // namespace
}  // namespace quill

Q_DECLARE_METATYPE(quill::Edge)

namespace quill {

class MinuteEdgesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void eachDueTaskStartsOnceOrIsAccountedFor_data();
    void eachDueTaskStartsOnceOrIsAccountedFor();
};

void MinuteEdgesTest::initTestCase()
{
    QVERIFY2(QFile::exists(LIBFAKETIME), "libfaketime is missing: install the faketime package");
}

void MinuteEdgesTest::eachDueTaskStartsOnceOrIsAccountedFor_data()
{
    QTest::addColumn<Edge>("edge");
    const Task a{"A", "09:00", kDaily};
    const Task b{"B", "09:00", kDaily};
    const milliseconds boundary = 4s;

    // An edit saved just before the minute, when the start readied for the entry as it stood
    // may already run: the task starts once, as it was readied or as it now stands.
    for (const int early : {10, 30, 50}) {
        const QByteArray row = "an edit of what it runs saved " + QByteArray::number(early) + " ms before the minute";
        QTest::newRow(row.constData())
            << Edge{{a, b}, kNine - seconds(4), false, {editAt(boundary - milliseconds(early), {{"A", "09:00", kDaily, "A2"}, b})}, 7s, {"A|A2", "B"}, {}, {}};
    }
    QTest::newRow("a rename saved 30 ms before the minute")
        << Edge{{a, b}, kNine - seconds(4), false, {editAt(boundary - 30ms, {{"C", "09:00", kDaily}, b})}, 7s, {"A|C", "B"}, {}, {}};

    // A starter killed while it waits ran nothing: the task is started at the boundary all
    // the same, and the history has that one start.
    QTest::newRow("a starter killed at :59.5")
        << Edge{{a}, kNine - seconds(4), false, {signalStartersAt(boundary - 500ms, SIGKILL)}, 7s, {"A"}, {"\tstart\t1\tA\t"}, {"could not start"}};

    // A starter stopped over its minute must not run its program late: it is given up, and
    // the history says the task could not start.
    QTest::newRow("a starter stopped from :59.4 for 8 s")
        << Edge{{a}, kNine - seconds(4), false, {signalStartersAt(boundary - 600ms, SIGSTOP), signalStartersAt(boundary + 7400ms, SIGCONT)}, 11s, {}, {"did not answer within 3 seconds"}, {"\tstart\t"}};

    // The clock set back 20 s after the minute's start was readied: the starter waits for the
    // boundary as the clock now puts it, and is not given up meanwhile.
    QTest::newRow("a clock set back 20 s at :59.5")
        << Edge{{a}, kNine - seconds(4), true, {setBackAt(boundary - 500ms, 20s)}, 28s, {"A"}, {"\tstart\t1\tA\t"}, {"could not start"}};

    // Set back by more than a minute into the middle of one: only the minute whose second 0
    // comes again starts again (10:03), not the one the clock lands in (10:02).
    QTest::newRow("a clock set back 70 s from 10:03:50")
        << Edge{{{"Two", "10:02", kDaily}, {"Three", "10:03", kDaily}}, test::utc(2024, 5, 6, 10, 3, 45), true, {setBackAt(5s, 70s)}, 30s, {"Three"}, {}, {"\tTwo\t"}};

    // The program stopped over its minute (as a suspend stops it) finds that minute's second 0
    // passed without it: missed, as for a program that starts only then.
    QTest::newRow("the program stopped from 10:02:48 to 10:03:10")
        << Edge{{{"Due", "10:03", kDaily}}, test::utc(2024, 5, 6, 10, 2, 45), false, {signalProgramAt(3s, SIGSTOP), signalProgramAt(25s, SIGCONT)}, 28s, {}, {"2024-05-06T10:03:00\tmissed\t1\tDue\t"}, {"\tstart\t"}};
}

void MinuteEdgesTest::eachDueTaskStartsOnceOrIsAccountedFor()
{
    QFETCH(Edge, edge);
    Stamps stamps;
    Copy copy(edge.tasks, stamps.file());
    const sys_seconds realStart = test::launchSecond();
    if (edge.clockFile)
        copy.startWithClockFile("UTC", edge.fakeStart, realStart, false);
    else
        copy.start("UTC", edge.fakeStart, realStart);
    for (const Step &step : edge.steps) {
        std::this_thread::sleep_until(realStart + step.at);
        step.act(copy, stamps.file());
    }
    std::this_thread::sleep_until(realStart + edge.watch);
    QVERIFY(copy.running());
    const QString wrong = mismatch(stamps.read(), edge.stamped);
    const std::string history = copy.history();
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong + "\nhistory:\n" + QString::fromStdString(history)));
    for (const QString &line : edge.historyHas)
        QVERIFY2(history.find(line.toStdString()) != std::string::npos, history.c_str());
    for (const QString &line : edge.historyLacks)
        QVERIFY2(history.find(line.toStdString()) == std::string::npos, history.c_str());
    QCOMPARE(test::countOf(history, "\tstart\t"), static_cast<int>(edge.stamped.size()));
}

}  // namespace quill

QTEST_GUILESS_MAIN(quill::MinuteEdgesTest)
#include "minuteedges_test.moc"
