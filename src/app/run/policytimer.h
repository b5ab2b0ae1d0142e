#pragma once
// Wakes the run's policy launcher at its next deadline (a run to stop or kill, a failed run to
// try again), on the run's event loop.

#include "platform/loop/eventloop.h"
#include "scheduler/runpolicylauncher.h"

#include <memory>

namespace quill {

class PolicyTimer {
public:
    PolicyTimer(EventLoop &loop, RunPolicyLauncher &policy);

private:
    void arm();

    EventLoop &loop_;
    RunPolicyLauncher &policy_;
    std::unique_ptr<EventLoop::Handle> timer_;
};

}  // namespace quill
