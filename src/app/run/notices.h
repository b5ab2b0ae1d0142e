#pragma once
// Desktop notices of failed tasks, for both runs: where a session bus answers, the notices
// module (quillmorrow-notices.so, beside the window module, with QtDBus) is loaded and told the
// recorder's failures from then on, and the trust report's refusals of the settings file.
// Without a bus, or without the module, nothing is loaded and nothing else changes, so the
// windowless run never maps QtDBus where it has no use.
//
// A bus that accepts a connection but never answers would hold the bus library's first call
// for ever, so the bus is first greeted without it, within kSessionBusAnswerTime
// (platform/session/sessionbus.h); a silent bus is said once and left alone.

#include "app/notices/noticesmodule.h"
#include "platform/loop/eventloop.h"
#include "platform/session/sessionbus.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace quill {

class HistoryRecorder;
class SettingsTrustReport;

struct NoticesFor {
    HistoryRecorder &recorder;                 // whose failures are told
    std::string settingsFile;                  // whose [General] Notify= is read at each
    std::string appDir;                        // where the module is
    std::function<void(int taskNo)> showTask;  // the notices' default action
    // Told after each change whether a notice may still be chosen; empty for none.
    std::function<void(bool)> shownChanged = {};
    SettingsTrustReport *trust = nullptr;  // whose refusals are noticed too; null for none
};

// For the windowed run, before the application object is made: checks the session bus and,
// when it does not answer, says so and keeps this process away from it (the toolkit's own
// parts, the status icon and the screen reader's bridge, would wait for it for ever), while
// the programs it starts still get its address. Where there is no bus at all, the process is
// kept from the bus library's own way of starting one (a dbus-launch for this display, which
// the window would wait for at its start and leave running).
SessionBus keepAwayFromAnUnusableBus();

// Starts the notices of `start.recorder`'s failures, on `loop`, when `bus` answers; they end
// when what this returns is dropped, which must come before the recorder and the loop go.
// Null when there are none (no bus, no module).
std::unique_ptr<RunningNotices> startNotices(const SessionBus &bus, const NoticesFor &start,
                                             EventLoop &loop);

// For the windowless run: greets the bus on a thread of its own, so that the scheduling never
// waits for it, and starts the notices once it has answered, on `loop`, which a pipe wakes; a
// silent bus is said once. The notices end with it.
class NoticesOnceTheBusAnswers {
public:
    NoticesOnceTheBusAnswers(EventLoop &loop, NoticesFor start);
    ~NoticesOnceTheBusAnswers();  // waits for the greeting's bound at most
    NoticesOnceTheBusAnswers(const NoticesOnceTheBusAnswers &) = delete;
    NoticesOnceTheBusAnswers &operator=(const NoticesOnceTheBusAnswers &) = delete;

private:
    void checked();

    EventLoop &loop_;
    NoticesFor start_;
    std::unique_ptr<RunningNotices> notices_;
    SessionBus bus_;  // written by the thread before it wakes the loop
    int wake_[2] = {-1, -1};
    std::unique_ptr<EventLoop::Handle> answered_;
    std::thread check_;
};

}  // namespace quill
