#pragma once
// A launcher that starts nothing: it records every request (with the clock's time when it is
// given one) and every list of requests it is told to ready, and fails for the programs in
// `failing`, or for every program while `failWith` is set.

#include "platform/time/clock.h"
#include "platform/launch/launcher.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace quill::test {

struct Launch {
    LaunchRequest request;
    LocalTime at;
};

class RecordingLauncher : public Launcher {
public:
    RecordingLauncher() = default;
    explicit RecordingLauncher(const Clock &clock) : clock_(&clock) {}

    LaunchResult launch(const LaunchRequest &request) override
    {
        launches.push_back({request, clock_ ? clock_->now() : LocalTime{}});
        if (onLaunch)
            onLaunch(request);
        if (!failWith.empty())
            return {false, 0, failWith};
        if (failing.count(request.program))
            return {false, 0, "it was told to fail"};
        return {true, 4242, {}};
    }
    void readyStarts(const std::vector<LaunchRequest> &requests, std::chrono::system_clock::time_point boundary) override
    {
        readiedLists.push_back(requests);
        boundaries.push_back(boundary);
    }
    void reapFinished() override { ++reaps; }

    std::vector<std::string> programs() const
    {
        std::vector<std::string> out;
        for (const Launch &l : launches)
            out.push_back(l.request.program);
        return out;
    }

    std::vector<Launch> launches;
    std::vector<std::vector<LaunchRequest>> readiedLists;
    std::vector<std::chrono::system_clock::time_point> boundaries;
    std::set<std::string> failing;
    std::string failWith;
    std::function<void(const LaunchRequest &)> onLaunch;
    int reaps = 0;

private:
    const Clock *clock_ = nullptr;
};

}  // namespace quill::test
