// The real program with its wall clock shifted by libfaketime: started a few seconds before a
// change of the zone's offset (or a minute boundary), with a task program that stamps the
// wall clock first thing in main().

#include "support/fakedclockcopy.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>

namespace quill {
namespace {

using namespace std::chrono;
using test::Copy;
using test::describe;
using test::kDaily;
using test::launchSecond;
using test::onceOn;
using test::Stamp;
using test::Stamps;
using test::Task;
using test::utc;

using Tasks = test::Tasks;
using Runs = std::vector<sys_seconds>;  // the fake start of each copy, run side by side
using Stamped = std::vector<Stamp>;

}  // namespace
}  // namespace quill

Q_DECLARE_METATYPE(quill::Tasks)
Q_DECLARE_METATYPE(quill::Runs)
Q_DECLARE_METATYPE(quill::Stamped)
Q_DECLARE_METATYPE(std::chrono::sys_seconds)

namespace quill {

class WallClockTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void startsAtTheChangeOfOffset_data();
    void startsAtTheChangeOfOffset();
    void startInsideSecondZeroHandlesItsMinuteAtOnce();
    void fileChangedUnderTheTableStartsEachDueTaskOnce();
    void aBusyMinuteIsReadiedAheadAndStartsAtItsBoundary();
    void aMinuteAddedByAReloadIsReadiedLikeAnyOther();
    void aClockSetBackWithoutNoticeStartsItsMinuteAgain();
};

void WallClockTest::initTestCase()
{
    QVERIFY2(QFile::exists(LIBFAKETIME), "libfaketime is missing: install the faketime package");
}

// Each row runs one copy per fake start at once, all with the same tasks and one stamps file,
// until a few seconds past the last expected start. Both changes, in two zones whose changes
// fall on other days and at other instants.
void WallClockTest::startsAtTheChangeOfOffset_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<Tasks>("tasks");
    QTest::addColumn<Runs>("runs");
    QTest::addColumn<sys_seconds>("until");
    QTest::addColumn<Stamped>("expected");

    // The skipped 02:00 to 02:59 starts at the change, in task-number order with 03:00's own
    // tasks, where its date rule holds that day.
    auto spring = [](const char *zone, sys_seconds change, int day) {
        const Tasks tasks{{"AtChange", "03:00", kDaily},
                          {"InGap", "02:30", kDaily},
                          {"GapOtherDay", "02:15", onceOn(day + 1, 3, 2024)},
                          {"GapToday", "02:45", onceOn(day, 3, 2024)},
                          {"BeforeChange", "01:59", kDaily},
                          {"AfterChange", "03:01", kDaily}};
        QTest::newRow(zone + QByteArray(", clock put forward"))
            << QByteArray(zone) << tasks << Runs{change - seconds(2)} << change + seconds(1)
            << Stamped{{"AtChange", change}, {"InGap", change}, {"GapToday", change}};
    };
    spring("Europe/Berlin", utc(2024, 3, 31, 1, 0), 31);
    spring("America/New_York", utc(2024, 3, 10, 7, 0), 10);

    // The repeated hour's 02:30 (Berlin) or 01:30 (New York) starts in the first pass only:
    // one copy runs into the first pass, another into the second.
    auto autumn = [](const char *zone, const char *time, sys_seconds firstPass) {
        const sys_seconds secondPass = firstPass + hours(1);
        QTest::newRow(zone + QByteArray(", clock put back"))
            << QByteArray(zone) << Tasks{{"Repeated", time, kDaily}}
            << Runs{firstPass - seconds(2), secondPass - seconds(2)} << secondPass + seconds(1)
            << Stamped{{"Repeated", firstPass}};
    };
    autumn("Europe/Berlin", "02:30", utc(2024, 10, 27, 0, 30));
    autumn("America/New_York", "01:30", utc(2024, 11, 3, 5, 30));

    // A series keeps these rules for each of its starts: 02:00 to 02:45 and 03:00 start once,
    // at the change; of the repeated hour, 02:30 starts in the first pass only.
    const sys_seconds berlinForward = utc(2024, 3, 31, 1, 0);
    QTest::newRow("Europe/Berlin, a series over the clock put forward")
        << QByteArray("Europe/Berlin") << Tasks{{"Series", "01:45", kDaily + "Repeat=15\nRepeatUntil=03:15\n"}}
        << Runs{berlinForward - seconds(2)} << berlinForward + seconds(1) << Stamped{{"Series", berlinForward}};
    const sys_seconds berlinFirstPass = utc(2024, 10, 27, 0, 30);
    QTest::newRow("Europe/Berlin, a series over the clock put back")
        << QByteArray("Europe/Berlin") << Tasks{{"Series", "02:00", kDaily + "Repeat=30\nRepeatUntil=02:30\n"}}
        << Runs{berlinFirstPass - seconds(2), berlinFirstPass + hours(1) - seconds(2)}
        << berlinFirstPass + hours(1) + seconds(1) << Stamped{{"Series", berlinFirstPass}};
}

void WallClockTest::startsAtTheChangeOfOffset()
{
    QFETCH(QByteArray, zone);
    QFETCH(Tasks, tasks);
    QFETCH(Runs, runs);
    QFETCH(sys_seconds, until);
    QFETCH(Stamped, expected);
    Stamps stamps;
    std::vector<std::unique_ptr<Copy>> copies;
    for (std::size_t i = 0; i < runs.size(); ++i)
        copies.push_back(std::make_unique<Copy>(tasks, stamps.file()));
    const sys_seconds realStart = launchSecond();
    QElapsedTimer sinceStart;
    sinceStart.start();
    for (std::size_t i = 0; i < runs.size(); ++i)
        copies[i]->start(zone.constData(), runs[i], realStart);
    QTRY_VERIFY_WITH_TIMEOUT(stamps.read().size() >= expected.size(), 8000);
    // Then until the last copy's clock has passed `until`: time for a start that must not come.
    const auto untilMs = duration_cast<milliseconds>(until - runs.back()).count();
    QTest::qWait(int(std::max<qint64>(0, untilMs - sinceStart.elapsed())));
    for (const auto &copy : copies)
        QVERIFY(copy->running());
    QCOMPARE(describe(stamps.read()), describe(expected));
}

// Started at 17:00:00 (inside second 0), the tasks of 17:00 start in that second, not at 17:01
// nor at 17:00:01.
void WallClockTest::startInsideSecondZeroHandlesItsMinuteAtOnce()
{
    Stamps stamps;
    Copy copy({{"Now", "17:00", kDaily}, {"Next", "17:01", kDaily}}, stamps.file());
    const sys_seconds fakeStart = utc(2024, 5, 6, 15, 0, 0);  // 17:00:00 in Berlin's summer
    copy.start("Europe/Berlin", fakeStart, launchSecond());
    QTRY_VERIFY_WITH_TIMEOUT(!stamps.read().empty(), 5000);
    QCOMPARE(describe(stamps.read()), describe({{"Now", fakeStart}}));
}

// The file changes after the program loaded it and before the minute: a task dated 2030 now
// stands where a due task stood. The tasks due by the file start, each once, and that one not.
void WallClockTest::fileChangedUnderTheTableStartsEachDueTaskOnce()
{
    Stamps stamps;
    const Task a{"A", "08:00", kDaily};
    const Task b{"B", "08:00", kDaily};
    const Task c{"C", "08:00", onceOn(6, 5, 2024)};
    Copy copy({a, b, c}, stamps.file());
    const sys_seconds minute = utc(2024, 5, 6, 8, 0);
    copy.start("UTC", minute - seconds(2), launchSecond());
    QTest::qWait(800);
    copy.write({a, {"Later", "08:00", onceOn(6, 5, 2030)}, b, c}, stamps.file());
    QTRY_VERIFY_WITH_TIMEOUT(stamps.read().size() >= 3, 8000);
    QTest::qWait(300);
    QCOMPARE(describe(stamps.read()), describe({{"A", minute}, {"B", minute}, {"C", minute}}));
}

// Twenty tasks in one minute, the program started 3 s before it: every one of their starters
// waits before it, and every program starts at the boundary, none before it; no starter is
// left waiting after it.
void WallClockTest::aBusyMinuteIsReadiedAheadAndStartsAtItsBoundary()
{
    Stamps stamps;
    Tasks tasks;
    Stamped expected;
    const sys_seconds minute = utc(2024, 5, 6, 9, 0);
    for (int i = 1; i <= 20; ++i) {
        tasks.push_back({QString("T%1").arg(i), "09:00", kDaily});
        expected.push_back({QString("T%1").arg(i), minute});
    }
    Copy copy(tasks, stamps.file());
    copy.start("UTC", minute - seconds(3), launchSecond());
    QTRY_VERIFY_WITH_TIMEOUT(copy.waitingStarters() == 20, 2800);
    QVERIFY(stamps.read().empty());
    QTRY_VERIFY_WITH_TIMEOUT(stamps.read().size() >= expected.size(), 8000);
    QTest::qWait(300);
    QCOMPARE(describe(stamps.read()), describe(expected));
    QCOMPARE(copy.waitingStarters(), 0);
}

// The file gains twenty tasks of the next minute 15 s before it: they are readied as the
// minute's own would be, and start at its boundary.
void WallClockTest::aMinuteAddedByAReloadIsReadiedLikeAnyOther()
{
    Stamps stamps;
    const sys_seconds minute = utc(2024, 5, 6, 9, 0);
    Tasks tasks{{"Later", "10:00", kDaily}};
    Copy copy(tasks, stamps.file());
    copy.start("UTC", minute - seconds(18), launchSecond());
    QTest::qWait(3000);
    Stamped expected;
    for (int i = 1; i <= 20; ++i) {
        tasks.push_back({QString("T%1").arg(i), "09:00", kDaily});
        expected.push_back({QString("T%1").arg(i), minute});
    }
    copy.write(tasks, stamps.file());
    QTRY_VERIFY_WITH_TIMEOUT(copy.waitingStarters() == 20, 16000);
    QVERIFY(stamps.read().empty());
    QTRY_VERIFY_WITH_TIMEOUT(stamps.read().size() >= expected.size(), 8000);
    QTest::qWait(300);
    QCOMPARE(describe(stamps.read()), describe(expected));
}

// Started at 12:00:50 (the tasks of 12:00 count as handled), the clock is set back 70 s by the
// file libfaketime reads, of which the kernel knows nothing. The wakeup aimed at 12:01 comes at
// 11:59:50 by the clock; the program aims again from there, and the 12:00 task starts at the
// 12:00 that comes again, not 70 s later.
void WallClockTest::aClockSetBackWithoutNoticeStartsItsMinuteAgain()
{
    Stamps stamps;
    Copy copy({{"At", "12:00", kDaily}}, stamps.file());
    const sys_seconds noon = utc(2024, 5, 6, 12, 0);
    copy.startWithClockFile("UTC", noon + seconds(50), launchSecond());
    QTest::qWait(3000);
    copy.setBack(seconds(70));
    QTRY_VERIFY_WITH_TIMEOUT(!stamps.read().empty(), 22000);
    QTest::qWait(300);
    QCOMPARE(describe(stamps.read()), describe({{"At", noon}}));
}

}  // namespace quill

QTEST_GUILESS_MAIN(quill::WallClockTest)
#include "wallclock_test.moc"
