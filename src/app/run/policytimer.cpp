#include "app/run/policytimer.h"

#include <algorithm>

namespace quill {

PolicyTimer::PolicyTimer(RunPolicyLauncher &policy) : policy_(policy)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { policy_.onDeadline(); });
    policy_.setDeadlineListener([this] { arm(); });
}

void PolicyTimer::arm()
{
    const auto next = policy_.nextDeadline();
    if (!next) {
        timer_.stop();
        return;
    }
    using namespace std::chrono;
    const auto wait = duration_cast<milliseconds>(*next - steady_clock::now());
    timer_.start(std::max(wait, milliseconds(0)) + milliseconds(5));
}

}  // namespace quill
