/*
 * Checks that a once-a-second timer aims 5 ms past the next second, first through the delay
 * calculation alone and then with a live timer on the real clock.
 */
#include "ui/SCHED/secondtimer.h"

#include <QSignalSpy>
#include <QTest>

#include <vector>

using namespace std::chrono;

namespace quill {

class SecondTimerTest : public QObject {
    Q_OBJECT
private slots:
    void delayAimsPastTheNextBoundary_data();
    void delayAimsPastTheNextBoundary();
    void firesOnceInEachSecondJustAfterItBegins();
};

// The delay is the time left in the second plus 5 ms, rounded up to whole milliseconds: 999999 µs
// leaves 0.001 ms, so 5.001 becomes 6. Rounding down could wake the timer short of its aim.
void SecondTimerTest::delayAimsPastTheNextBoundary_data()
{
    QTest::addColumn<int>("microsecondsIntoSecond");
    QTest::addColumn<int>("expectedMs");
    QTest::newRow("on the boundary") << 0 << 1005;
    QTest::newRow("just after it") << 1 << 1005;
    QTest::newRow("a firing on time") << 5000 << 1000;
    QTest::newRow("mid second") << 500000 << 505;
    QTest::newRow("just before the next") << 999999 << 6;
}

void SecondTimerTest::delayAimsPastTheNextBoundary()
{
    QFETCH(int, microsecondsIntoSecond);
    QFETCH(int, expectedMs);
    const system_clock::time_point second{seconds(1'700'000'000)};
    const auto now = second + microseconds(microsecondsIntoSecond);
    QCOMPARE(delayToNextSecond(now).count(), expectedMs);
}

void SecondTimerTest::firesOnceInEachSecondJustAfterItBegins()
{
    SecondTimer timer;
    std::vector<system_clock::time_point> firings;
    connect(&timer, &SecondTimer::timeout, this, [&] { firings.push_back(system_clock::now()); });
    QTRY_VERIFY_WITH_TIMEOUT(firings.size() >= 2, 2500);
    const auto first = floor<seconds>(firings[0]);
    // Exactly one second apart: a double firing would give 0, a skipped second 2.
    QCOMPARE(floor<seconds>(firings[1]) - first, seconds(1));
    // Generous: the aim is 5 ms, but a loaded machine may run the event loop late.
    QVERIFY(firings[0] - first < milliseconds(300));
}

}  // namespace quill

QTEST_GUILESS_MAIN(quill::SecondTimerTest)
#include "secondtimer_test.moc"
