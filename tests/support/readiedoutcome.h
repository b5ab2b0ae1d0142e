#pragma once
// For tests of readied starts: the outcomes of the starts a launcher left pending to their
// readied starts, waited for as the event loop would (the outcome descriptor, then
// reapFinished()).

#include "platform/launch/posixlauncher.h"

#include <chrono>
#include <poll.h>
#include <utility>
#include <vector>

namespace quill::test {

class Outcomes {
public:
    explicit Outcomes(PosixLauncher &launcher) : launcher_(launcher)
    {
        launcher_.setOutcomeListener([this](const LaunchRequest &request, const LaunchResult &result) {
            told.emplace_back(request, result);
        });
    }
    ~Outcomes() { launcher_.setOutcomeListener(nullptr); }
    Outcomes(const Outcomes &) = delete;
    Outcomes &operator=(const Outcomes &) = delete;

    // The result itself, unless it is pending: then the outcome told for its request.
    LaunchResult of(const LaunchRequest &request, const LaunchResult &result,
                    std::chrono::milliseconds within = std::chrono::seconds(10))
    {
        if (!result.pending)
            return result;
        const auto deadline = std::chrono::steady_clock::now() + within;
        for (;;) {
            for (auto it = told.begin(); it != told.end(); ++it)
                if (it->first == request) {
                    const LaunchResult outcome = it->second;
                    told.erase(it);
                    return outcome;
                }
            if (std::chrono::steady_clock::now() >= deadline)
                return {false, 0, "no outcome came"};
            pollfd answered{launcher_.outcomeDescriptor(), POLLIN, 0};
            ::poll(&answered, 1, 50);
            launcher_.reapFinished();
        }
    }

    std::vector<std::pair<LaunchRequest, LaunchResult>> told;

private:
    PosixLauncher &launcher_;
};

}  // namespace quill::test
