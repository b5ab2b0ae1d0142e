// How late tmrSched wakes after a minute boundary: prints, in microseconds, how far past the
// boundary the wall clock stands when the timeout after the first (the one at start) arrives,
// then exits. bench/latency.sh runs it many times under libfaketime, each run starting just
// before a boundary, for the timer's share of the first start's delay.

#include "app/run/qteventloop.h"
#include "minute/minutetimer.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>

int main(int argc, char **argv)
{
    using namespace std::chrono;
    QCoreApplication app(argc, argv);
    quill::QtEventLoop loop;
    const quill::SystemClock clock;
    quill::MinuteTimer timer(loop, clock);
    int firings = 0;
    timer.onTimeout([&] {
        const auto now = system_clock::now();
        if (++firings < 2)
            return;
        std::printf("%lld\n", static_cast<long long>(duration_cast<microseconds>(now - floor<minutes>(now)).count()));
        loop.quit(0);
    });
    return loop.run();
}
