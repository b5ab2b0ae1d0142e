#include "ui/SCHED/secondtimer.h"

namespace quill {

using namespace std::chrono;

milliseconds delayToNextSecond(system_clock::time_point now, milliseconds slack)
{
    const auto nextSecond = floor<seconds>(now) + seconds(1);
    return ceil<milliseconds>(nextSecond - now) + slack;
}

SecondTimer::SecondTimer(QObject *parent) : QObject(parent)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &SecondTimer::fire);
    arm();
}

void SecondTimer::arm()
{
    timer_.start(delayToNextSecond(system_clock::now()));
}

void SecondTimer::fire()
{
    // A firing that comes early, still inside the second already handled, waits for the next
    // one instead of firing twice in one second.
    const auto second = floor<seconds>(system_clock::now());
    const bool fresh = second != lastSecond_;
    lastSecond_ = second;
    arm();
    if (fresh)
        emit timeout();
}

}  // namespace quill
