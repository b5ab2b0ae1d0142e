#include "platform/time/wallclockalarm.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

namespace quill {

using namespace std::chrono;

namespace {

// The shortest wait the kernel takes: an itimerspec of zero would disarm the timer.
constexpr nanoseconds kAtOnce{1};
constexpr seconds kWatchAhead = hours(24 * 365);

itimerspec onceAfter(nanoseconds delay)
{
    const auto whole = duration_cast<seconds>(delay);
    itimerspec setting{};
    setting.it_value.tv_sec = static_cast<time_t>(whole.count());
    setting.it_value.tv_nsec = static_cast<long>((delay - whole).count());
    return setting;
}

}  // namespace

WallClockAlarm::WallClockAlarm()
    : waitFd_(::timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC)),
      watchFd_(::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC))
{
    if (watchFd_ >= 0)
        armWatch();
}

WallClockAlarm::~WallClockAlarm()
{
    for (const int fd : {waitFd_, watchFd_})
        if (fd >= 0)
            ::close(fd);
}

void WallClockAlarm::waitFor(nanoseconds delay)
{
    const itimerspec setting = onceAfter(delay > kAtOnce ? delay : kAtOnce);
    ::timerfd_settime(waitFd_, 0, &setting, nullptr);
}

void WallClockAlarm::cancelWait()
{
    const itimerspec disarmed{};
    ::timerfd_settime(waitFd_, 0, &disarmed, nullptr);
}

void WallClockAlarm::clearWait()
{
    std::uint64_t expirations = 0;
    [[maybe_unused]] const ssize_t got = ::read(waitFd_, &expirations, sizeof expirations);
}

bool WallClockAlarm::takeClockSet()
{
    std::uint64_t expirations = 0;
    const ssize_t got = ::read(watchFd_, &expirations, sizeof expirations);
    const bool set = got < 0 && errno == ECANCELED;
    if (set || got == sizeof expirations)
        armWatch();
    return set;
}

// The watch's time is read from the same wall clock the kernel is told it in, so a shifted
// clock (libfaketime translates both) still puts it a year ahead.
void WallClockAlarm::armWatch()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    itimerspec setting{};
    setting.it_value.tv_sec = now.tv_sec + static_cast<time_t>(kWatchAhead.count());
    ::timerfd_settime(watchFd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &setting, nullptr);
}

}  // namespace quill
