#pragma once
// The launcher the tick and "&Run Task" start programs through when tasks have a run policy
// (store/runpolicy.h): in front of the history recorder, it skips a start, or stops the run
// before it, while the task's previous start still runs (IfRunning), stops a run that goes on
// too long (StopAfter: SIGTERM to its process group, SIGKILL kStopGrace later), and starts a
// failed run again (Retry, RetryEvery). What it does goes to the history in the words --list
// and the windows show: "skipped: still running", "stopped to start again", "stopped after 30
// min", "retry 2 of 3". Of several starts made up after one gap, the first starts at once and
// each other kMadeUpApart after the one before, so that a resume does not start them all in
// the same instant.
//
// It knows the runs of its own starts and, from the history and the process table, those of
// other copies of the program (runningstarts.h), so that the policy holds across a take-over
// and a restart. It waits on nothing itself: whoever drives it calls onDeadline() at
// nextDeadline(), which the deadline listener is told may have moved.

#include "platform/time/clock.h"
#include "scheduler/historyrecorder.h"
#include "scheduler/taskoverview.h"
#include "store/runpolicy.h"

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quill {

inline constexpr std::chrono::seconds kMadeUpApart{3};

class RunPolicyLauncher : public Launcher {
public:
    using PolicyOf = std::function<RunPolicy(const LaunchRequest &)>;
    using SteadyTime = std::chrono::steady_clock::time_point;
    // Told when a program this copy started begins or ends its run, with the policy it was
    // started under: for what holds while it runs (KeepAwake).
    using RunListener =
        std::function<void(const std::string &name, const RunPolicy &policy, bool running)>;

    // `processAge` tells how long a process has run (none when it is gone), for the runs that
    // other copies started.
    RunPolicyLauncher(HistoryRecorder &recorder, const Clock &clock, ProcessAge processAge);

    // Where the policy of a request's task comes from; without it no task has one.
    void setPolicies(PolicyOf policyOf) { policyOf_ = std::move(policyOf); }
    void setDeadlineListener(std::function<void()> listener) { deadlineListener_ = std::move(listener); }
    void setRunListener(RunListener listener) { runListener_ = std::move(listener); }

    LaunchResult launch(const LaunchRequest &request) override { return launchAll({request}).front(); }
    std::vector<LaunchResult> launchAll(const std::vector<LaunchRequest> &requests) override;
    void readyStarts(const std::vector<LaunchRequest> &requests,
                     std::chrono::system_clock::time_point boundary) override;
    std::vector<bool> takeReadied(const std::vector<LaunchRequest> &requests) override
    {
        return recorder_.takeReadied(requests);
    }
    void reapFinished() override;

    // From the launcher behind the recorder: how a readied start went, and a program's end.
    void recordOutcome(const LaunchRequest &request, const LaunchResult &result);
    void recordEnd(const ProgramEnd &end);

    // Whether a start of the task named `name` still runs, by this copy or another.
    bool runs(const std::string &name);
    // Learns the runs of other copies from the history (at start-up and at a take-over).
    void adoptRunning();

    // When onDeadline() has something to do: a stop, a kill or a retry that is due.
    std::optional<SteadyTime> nextDeadline() const;
    void onDeadline();

private:
    struct Run {
        LaunchRequest request;
        RunPolicy policy;
        int processId = 0;
        SteadyTime began;
        bool own = true;             // started here, so its end comes to recordEnd()
        HistoryEvent start = {};     // another copy's: its start line, to tell it still runs
        std::string stoppedAs = {};  // stopped here: why, as its stop line says
        std::optional<SteadyTime> killAt = {};
    };
    struct Retry {
        LaunchRequest request;
        RunPolicy policy;
        SteadyTime at;
    };

    RunPolicy policyOf(const LaunchRequest &request) const;
    Run *runOf(const std::string &name);
    void started(const LaunchRequest &request, const RunPolicy &policy, const LaunchResult &result);
    void failed(const LaunchRequest &request, const RunPolicy &policy);
    void stop(Run &run, const std::string &why);
    std::optional<SteadyTime> stopDue(const Run &run) const;
    void dropGoneRuns();
    void deadlineMoved();

    HistoryRecorder &recorder_;
    const Clock &clock_;
    ProcessAge processAge_;
    PolicyOf policyOf_;
    std::function<void()> deadlineListener_;
    RunListener runListener_;
    std::vector<Run> runs_;
    std::vector<Retry> retries_;                       // tries after a failure, and made-up starts still to come
    std::map<std::string, int, NameOrder> triesUsed_;  // retries since the last run that went well
    std::vector<LaunchRequest> readied_;               // handed to readyStarts() for the next minute
    std::optional<SteadyTime> lastAdoption_;
};

}  // namespace quill
