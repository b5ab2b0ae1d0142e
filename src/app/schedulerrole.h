#pragma once
// The turn at starting tasks among the copies of the program that share one settings file.
// Only the copy that holds the scheduling lock runs its tick. A copy with a window that finds
// the lock taken waits for it and takes over as soon as the holder ends, however it ends.

#include "platform/files/settingslocation.h"
#include "platform/instance/instancelock.h"
#include "platform/loop/eventloop.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quill {

class SchedulerRole {
public:
    // Finds the lock of the settings file. A file that may not be used (settingsTrust) or a
    // lock that cannot be had leaves the copy without a turn: canSchedule() is false and
    // error() says why.
    explicit SchedulerRole(const SettingsLocation &settings);
    ~SchedulerRole();
    SchedulerRole(const SchedulerRole &) = delete;
    SchedulerRole &operator=(const SchedulerRole &) = delete;

    // Whether the lock could be had at all; without it this copy never schedules, since it
    // could not tell whether another copy does.
    bool canSchedule() const { return lock_ != nullptr; }
    // Takes the turn when no other copy has it.
    bool tryTake();
    // Waits for the turn in the background, on `loop`; `taken` is called once it is had.
    void takeWhenFree(EventLoop &loop, std::function<void()> taken);
    bool held() const { return held_; }
    const std::string &error() const { return error_; }

    // The process id the holder recorded, waiting briefly for a holder that has only just
    // taken the lock; 0 when none is known.
    int holderPid() const;
    // The minute the holder before this one handled last, once this one holds the turn.
    std::optional<std::chrono::sys_seconds> handedOverMinute() const { return handedOver_; }

    // For the holder: the minute that begins at `minute` is being handled, recorded before any
    // of its tasks start, for a copy that may take over after this one.
    void recordHandledMinute(std::chrono::sys_seconds minute);

private:
    void onReady();
    void becomeHolder();

    std::unique_ptr<InstanceLock> lock_;
    std::string error_;
    bool held_ = false;
    std::optional<std::chrono::sys_seconds> handedOver_;
    std::optional<std::chrono::sys_seconds> recorded_;
    std::unique_ptr<EventLoop::Handle> ready_;
    std::function<void()> taken_;
};

class Clock;
class MinuteTimer;
class SchedulingTick;

// Drives `tick` from `timer` while this copy holds the turn: from now when it holds it, else
// from the moment it takes over. The tick goes on from the minute the copy before handled
// last, so that minute is not handled twice, the one after it is not skipped, and the minutes
// that copy handled do not count as missed here. A copy that starts afresh carries on from
// that minute only when it is the current one (a quick restart) or the next (a restart after
// a small step back of the clock); any other minute is the start's own, as the tick decides.
// Each minute the tick handles is recorded before its starts are made.
// The turn is waited for on `loop`.
void scheduleInTurn(SchedulerRole &role, EventLoop &loop, MinuteTimer &timer, SchedulingTick &tick,
                    const Clock &clock);

}  // namespace quill
