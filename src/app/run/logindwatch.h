#pragma once
// logind for a run, on its event loop: a sleep lock held while a KeepAwake task's program
// runs, and word of a resume, at which missed starts are handled at once rather than at the
// next minute's wakeup. Without a system bus or logind the run goes on as before: a task that
// asks to keep the machine awake says once that it cannot.

#include "platform/session/logind.h"
#include "scheduler/runpolicylauncher.h"

#include "platform/loop/eventloop.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace quill {

class LogindWatch {
public:
    // Holds a lock for each KeepAwake task that `policy` runs, from now on.
    LogindWatch(EventLoop &loop, RunPolicyLauncher &policy);

    // Called when the machine has resumed from a suspend.
    void onResume(std::function<void()> resumed) { logind_.onResume(std::move(resumed)); }

private:
    struct Held {
        int runs = 0;
        SleepLock lock;
    };
    void ran(const std::string &name, const RunPolicy &policy, bool running);
    void process();

    Logind logind_;
    std::unique_ptr<EventLoop::Handle> readable_;
    std::map<std::string, Held, NameOrder> held_;
    bool saidWhyNot_ = false;
    bool saidLoss_;  // whether logind's error() has been said or needs no saying
};

}  // namespace quill
