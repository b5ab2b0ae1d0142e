#include "minute/minutetimer.h"

#include "app/run/qteventloop.h"

#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

using namespace std::chrono;

namespace quill {
namespace {

const system_clock::time_point kBoundary{seconds(1'700'000'040)};  // a whole UTC minute

using WallReading = std::function<system_clock::time_point()>;

// The system's zone, with a wall clock of the test's.
class TestClock : public SystemClock {
public:
    explicit TestClock(WallReading wall) : wall_(std::move(wall)) {}
    system_clock::time_point wallNow() const override { return wall_(); }

private:
    WallReading wall_;
};

// A wall clock that starts at `start` and then runs at `rate` times real time, as a clock
// shifted in user space (or slewed) would.
WallReading shiftedClock(system_clock::time_point start, double rate = 1.0)
{
    const auto realStart = steady_clock::now();
    return [=] {
        const auto elapsed = duration<double>(steady_clock::now() - realStart) * rate;
        return start + duration_cast<system_clock::duration>(elapsed);
    };
}

// The same, set back by `setBack` of its own accord, with no notice from the kernel (as
// libfaketime's clock is set by a file it reads).
WallReading settableClock(system_clock::time_point start, std::shared_ptr<seconds> setBack)
{
    const auto clock = shiftedClock(start);
    return [=] { return clock() - *setBack; };
}

}  // namespace

class MinuteTimerTest : public QObject {
    Q_OBJECT
private slots:
    void nextBoundary_data();
    void nextBoundary();
    void firesAtOnceThenAtTheBoundaryOfItsClock_data();
    void firesAtOnceThenAtTheBoundaryOfItsClock();
    void stoppedItStaysQuietAndStartsAgainAtOnce();
    void wakesAheadOnlyWhenAsked_data();
    void wakesAheadOnlyWhenAsked();
    void aClockSetBackWithoutNoticeIsFollowedAtTheNextWakeup();

private:
    QtEventLoop loop_;
};

void MinuteTimerTest::nextBoundary_data()
{
    QTest::addColumn<int>("microsecondsAfter");
    QTest::addColumn<int>("utcOffset");
    QTest::addColumn<int>("expectedSecondsAfter");
    QTest::newRow("on the boundary") << 0 << 0 << 60;
    QTest::newRow("just after it") << 1 << 3600 << 60;
    QTest::newRow("just before the next") << 59'999'999 << -18000 << 60;
    QTest::newRow("half-hour zone") << 30'000'000 << 19800 << 60;
    // A zone whose offset has seconds (old local mean times): 19 min 32 s east.
    QTest::newRow("offset with seconds") << 0 << 1172 << 28;
}

void MinuteTimerTest::nextBoundary()
{
    QFETCH(int, microsecondsAfter);
    QFETCH(int, utcOffset);
    QFETCH(int, expectedSecondsAfter);
    QCOMPARE(nextMinuteBoundary(kBoundary + microseconds(microsecondsAfter), seconds(utcOffset)),
             kBoundary + seconds(expectedSecondsAfter));
}

// The clock runs true, or slower than the kernel's timer (so the wait ends before its boundary
// and must wait again for the rest).
void MinuteTimerTest::firesAtOnceThenAtTheBoundaryOfItsClock_data()
{
    QTest::addColumn<double>("rate");
    QTest::newRow("true clock") << 1.0;
    QTest::newRow("slow clock") << 0.8;
}

void MinuteTimerTest::firesAtOnceThenAtTheBoundaryOfItsClock()
{
    QFETCH(double, rate);
    const auto clock = shiftedClock(kBoundary - milliseconds(800), rate);
    const TestClock zone(clock);
    MinuteTimer timer(loop_, zone);
    std::vector<system_clock::time_point> firings;
    timer.onTimeout([&] { firings.push_back(clock()); });
    QTRY_VERIFY_WITH_TIMEOUT(firings.size() >= 2, 5000);
    QVERIFY(firings[0] < kBoundary);
    QVERIFY(firings[1] >= kBoundary);
    // Generous: a loaded machine may run the event loop late.
    QVERIFY(firings[1] - kBoundary < milliseconds(500));
    QTest::qWait(300);
    QCOMPARE(firings.size(), std::size_t(2));
}

void MinuteTimerTest::stoppedItStaysQuietAndStartsAgainAtOnce()
{
    const TestClock zone(shiftedClock(kBoundary - milliseconds(300)));
    MinuteTimer timer(loop_, zone);
    int firings = 0;
    timer.onTimeout([&firings] { ++firings; });
    timer.stop();
    QVERIFY(!timer.isActive());
    QTest::qWait(600);
    QCOMPARE(firings, 0);  // neither the first firing nor the boundary's
    timer.start();
    QVERIFY(timer.isActive());
    QTRY_COMPARE_WITH_TIMEOUT(firings, 1, 1000);
}

// Asked at the first firing, 1.5 s before the boundary, for a wakeup `lead` before it (at once
// when that is already past); the boundary's own firing, which then spins for its last
// moments, still never comes early.
void MinuteTimerTest::wakesAheadOnlyWhenAsked_data()
{
    QTest::addColumn<int>("lead");  // milliseconds; 0 for not asked
    QTest::addColumn<double>("rate");
    QTest::addColumn<bool>("expected");
    QTest::newRow("asked") << 500 << 1.0 << true;
    QTest::newRow("asked, slow clock") << 500 << 0.8 << true;
    QTest::newRow("not asked") << 0 << 1.0 << false;
    QTest::newRow("asked when that moment has passed: at once") << 2000 << 1.0 << true;
}

void MinuteTimerTest::wakesAheadOnlyWhenAsked()
{
    QFETCH(int, lead);
    QFETCH(double, rate);
    QFETCH(bool, expected);
    const auto clock = shiftedClock(kBoundary - milliseconds(1500), rate);
    const TestClock zone(clock);
    MinuteTimer timer(loop_, zone);
    std::vector<system_clock::time_point> aheads, firings;
    timer.onAhead([&] { aheads.push_back(clock()); });
    timer.onTimeout([&] {
        firings.push_back(clock());
        if (firings.size() == 1 && lead > 0)
            timer.wakeAheadOfNext(milliseconds(lead));
    });
    QTRY_VERIFY_WITH_TIMEOUT(firings.size() >= 2, 5000);
    QTest::qWait(300);
    QCOMPARE(firings.size(), std::size_t(2));
    QCOMPARE(aheads.size(), std::size_t(expected ? 1 : 0));
    if (expected) {
        QVERIFY(aheads[0] >= kBoundary - milliseconds(lead));
        QVERIFY(aheads[0] < kBoundary);
        QVERIFY(firings[1] >= kBoundary);
    }
}

// Set back 70 s while the timer waits for a wakeup a second before the boundary: that wakeup
// sees the clock before the minute it aimed from, counts it as a clock that was set (a
// timeout at once, as with the kernel's notice) and aims at the boundary the clock puts next.
void MinuteTimerTest::aClockSetBackWithoutNoticeIsFollowedAtTheNextWakeup()
{
    const auto setBack = std::make_shared<seconds>(0);
    const auto clock = settableClock(kBoundary - milliseconds(1300), setBack);
    const TestClock zone(clock);
    MinuteTimer timer(loop_, zone);
    std::vector<system_clock::time_point> firings;
    int aheads = 0;
    timer.onAhead([&] { ++aheads; });
    timer.onTimeout([&] {
        firings.push_back(clock());
        if (firings.size() == 1) {
            timer.wakeAheadOfNext(milliseconds(1000));
            QTimer::singleShot(100, this, [setBack] { *setBack = seconds(70); });
        }
    });
    QTRY_VERIFY_WITH_TIMEOUT(firings.size() >= 2, 2000);
    QCOMPARE(aheads, 0);
    QVERIFY(firings[1] < kBoundary - seconds(60));
    QVERIFY(firings[1] > kBoundary - seconds(72));
    QTest::qWait(300);
    QCOMPARE(firings.size(), std::size_t(2));
}

}  // namespace quill

QTEST_GUILESS_MAIN(quill::MinuteTimerTest)
#include "minutetimer_test.moc"
