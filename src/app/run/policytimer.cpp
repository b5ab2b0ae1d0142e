/*
 * Keeps one loop timer set for the launcher's next deadline, replaced whenever the launcher calls
 * its deadline listener.
 */
#include "app/run/policytimer.h"

#include <algorithm>

namespace quill {

PolicyTimer::PolicyTimer(EventLoop &loop, RunPolicyLauncher &policy) : loop_(loop), policy_(policy)
{
    policy_.setDeadlineListener([this] { arm(); });
}

void PolicyTimer::arm()
{
    timer_.reset();
    const auto next = policy_.nextDeadline();
    if (!next)
        return;
    using namespace std::chrono;
    const auto wait = duration_cast<milliseconds>(*next - steady_clock::now());
    // The cast rounds down, so 5 ms are added: 200.7 ms left waits 205, a deadline already past 5.
    timer_ = loop_.after(std::max(wait, milliseconds(0)) + milliseconds(5), [this] {
        timer_.reset();
        policy_.onDeadline();
    });
}

}  // namespace quill
