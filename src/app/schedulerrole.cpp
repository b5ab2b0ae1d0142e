#include "app/schedulerrole.h"

#include "minute/minutetimer.h"
#include "minute/readying.h"
#include "minute/tick.h"
#include "platform/instance/settingsplace.h"
#include "scheduler/wallminute.h"

#include <thread>

namespace quill {

SchedulerRole::SchedulerRole(const SettingsLocation &settings)
{
    if (const SettingsTrust trust = settingsTrust(settings.file); !trust) {
        error_ = trust.error;
        return;
    }
    const std::string cannot = "Cannot schedule the tasks of " + settings.file + ": ";
    if (const SettingsFolder folder = makeSettingsFolder(settings); !folder) {
        error_ = cannot + folder.error;
        return;
    }
    const SettingsLock place = settingsLockFile(settings.file, "schedule");
    if (!place) {
        error_ = cannot + place.error;
        return;
    }
    lock_ = std::make_unique<InstanceLock>(place.path);
    if (!lock_->isOpen()) {
        error_ = cannot + lock_->error();
        lock_.reset();
    }
}

SchedulerRole::~SchedulerRole() = default;

bool SchedulerRole::tryTake()
{
    if (!held_ && lock_ && lock_->tryAcquire())
        becomeHolder();
    return held_;
}

void SchedulerRole::takeWhenFree(EventLoop &loop, std::function<void()> taken)
{
    if (held_ || !lock_)
        return;
    lock_->acquireInBackground();
    if (lock_->readyFd() < 0) {
        error_ = lock_->error();
        return;
    }
    taken_ = std::move(taken);
    ready_ = loop.whenReadable(lock_->readyFd(), [this] { onReady(); });
}

void SchedulerRole::onReady()
{
    if (!lock_->finishAcquire())
        return;
    ready_.reset();
    becomeHolder();
    if (taken_)
        taken_();
}

void SchedulerRole::becomeHolder()
{
    held_ = true;
    if (lock_ && lock_->held())
        handedOver_ = lock_->record().handledMinute;
}

int SchedulerRole::holderPid() const
{
    using namespace std::chrono;
    if (!lock_)
        return 0;
    const auto deadline = steady_clock::now() + milliseconds(500);
    int pid = lock_->record().pid;
    while (pid == 0 && steady_clock::now() < deadline) {
        std::this_thread::sleep_for(milliseconds(10));
        pid = lock_->record().pid;
    }
    return pid;
}

// The minute is recorded before any of its tasks start: a copy that dies in the middle of a
// walk leaves the rest of that minute's tasks unstarted rather than have the next copy start
// the first ones twice. It is the minute the tick handles, never an earlier one the clock shows
// after a small step back. Written once a minute at most, and only when the minute moved on.
void SchedulerRole::recordHandledMinute(std::chrono::sys_seconds minute)
{
    if (lock_ && lock_->held() && recorded_ != minute) {
        lock_->recordHandledMinute(minute);
        recorded_ = minute;
    }
}

namespace {

std::optional<WallMinute> handedOverMinute(const SchedulerRole &role, const Clock &clock)
{
    const auto minute = role.handedOverMinute();
    return minute ? std::optional(wallMinuteAt(clock, *minute)) : std::nullopt;
}

// The minute the tick counts as handled from its start (one it starts in after its second 0)
// is recorded too: a copy started after this one ends finds it handled, not missed.
void recordStartingMinute(SchedulerRole &role, const SchedulingTick &tick)
{
    if (const auto handled = tick.latestHandled())
        role.recordHandledMinute(handled->instant());
}

}  // namespace

void scheduleInTurn(SchedulerRole &role, EventLoop &loop, MinuteTimer &timer, SchedulingTick &tick,
                    const Clock &clock)
{
    tick.setMinuteObserver([&role](const WallMinute &minute) { role.recordHandledMinute(minute.instant()); });
    driveTick(timer, tick);
    if (role.held()) {
        const auto handed = handedOverMinute(role, clock);
        const WallMinute current = wallMinuteOf(clock.now());
        if (handed && (*handed == current || *handed == wallMinuteAt(clock, current.instant() + std::chrono::minutes(1))))
            tick.resumeAfter(handed);
        recordStartingMinute(role, tick);
        return;
    }
    timer.stop();
    role.takeWhenFree(loop, [&role, &timer, &tick, &clock] {
        tick.resumeAfter(handedOverMinute(role, clock));
        recordStartingMinute(role, tick);
        timer.start();
    });
}

}  // namespace quill
