#include "app/run/logindwatch.h"

#include "platform/text/shown.h"

#include <cstdio>

namespace quill {

LogindWatch::LogindWatch(EventLoop &loop, RunPolicyLauncher &policy)
    : saidLoss_(!logind_.error().empty())
{
    if (logind_.descriptor() >= 0) {
        readable_ = loop.whenReadable(logind_.descriptor(), [this] { process(); });
        process();  // what the connection has to send goes out
    }
    policy.setRunListener([this](const std::string &name, const RunPolicy &p, bool running) {
        ran(name, p, running);
    });
}

// One lock per task, however many of its runs go on at once.
void LogindWatch::ran(const std::string &name, const RunPolicy &policy, bool running)
{
    if (!policy.keepsAwake())
        return;
    if (!running) {
        const auto found = held_.find(name);
        if (found != held_.end() && --found->second.runs <= 0)
            held_.erase(found);  // the lock goes with it
        return;
    }
    Held &held = held_[name];
    if (held.runs++ > 0)
        return;
    held.lock = logind_.inhibitSleep("Quillmorrow", name + " is running");
    if (!held.lock && !saidWhyNot_) {
        std::fprintf(stderr, "quillmorrow: the computer may sleep while a KeepAwake task runs: %s\n",
                     shown(held.lock.error).c_str());
        saidWhyNot_ = true;
    }
    process();
}

// A bus that was there at the start and is lost, or that will not pass on logind's signal,
// is said once; without one from the start, only a KeepAwake task says so.
void LogindWatch::process()
{
    logind_.process();
    if (!saidLoss_ && !logind_.error().empty()) {
        std::fprintf(stderr, "quillmorrow: %s\n", shown(logind_.error()).c_str());
        saidLoss_ = true;
    }
}

}  // namespace quill
