/*
 * Applies each task's run policy to its starts: what to do while an earlier run goes on, when to
 * stop a long run, and how often to try again after a failure. Starts pass through launchAll to
 * the recorder, and their outcomes and ends come back through recordOutcome and recordEnd, which
 * keep runs_, retries_ and triesUsed_ up to date. Runs of another copy are adopted from the
 * history. Nothing here waits: the owner asks nextDeadline for the next moment to act, calls
 * onDeadline then, and is told through the deadline listener when to ask again.
 */
#include "scheduler/runpolicylauncher.h"

#include "platform/launch/processstop.h"
#include "scheduler/runningstarts.h"
#include "scheduler/taskoverview.h"

#include <algorithm>
#include <csignal>

namespace quill {

using namespace std::chrono;

namespace {

// A copy that takes the scheduling over looks for the runs of the one before at most this often.
constexpr minutes kAdoptionEvery{1};
// Another copy's run that is due to be stopped is left to that copy for this long, in case it
// still runs and stops it itself.
constexpr seconds kOwnerFirst{15};

bool sameTask(const std::string &a, const std::string &b) { return IniDocument::sameName(a, b); }

}  // namespace

RunPolicyLauncher::RunPolicyLauncher(HistoryRecorder &recorder, const Clock &clock, ProcessAge processAge)
    : recorder_(recorder), clock_(clock), processAge_(std::move(processAge))
{
}

RunPolicy RunPolicyLauncher::policyOf(const LaunchRequest &request) const
{
    return policyOf_ ? policyOf_(request) : RunPolicy{};
}

// A start readied for this minute has run its program on its own at the boundary: readyStarts()
// readied none whose policy had to judge a run still going, so it is only told of.
std::vector<LaunchResult> RunPolicyLauncher::launchAll(const std::vector<LaunchRequest> &requests)
{
    std::vector<RunPolicy> policies;
    bool judgesRuns = false;
    for (const LaunchRequest &request : requests) {
        policies.push_back(policyOf(request));
        judgesRuns = judgesRuns || policies.back().whenRunning() != IfRunning::StartAnother;
    }
    // Adopting reads the history and the process table, so it is done only when some policy in the
    // batch depends on what runs.
    if (judgesRuns)
        adoptRunning();
    std::vector<LaunchResult> results(requests.size());
    std::vector<LaunchRequest> toLaunch;
    std::vector<std::size_t> launchedAt;
    int madeUp = 0;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const LaunchRequest &request = requests[i];
        // The first made-up start of a batch goes now and the others are queued kMadeUpApart from
        // each other: the second waits one such step, the third two. Ordinary starts do not count.
        if (!request.madeUpFor.empty() && madeUp++ > 0) {
            retries_.push_back({request, policies[i], clock_.steadyNow() + (madeUp - 1) * kMadeUpApart});
            results[i] = {.started = false, .reason = "to start in a moment", .skipped = true};
            continue;
        }
        const bool readied = std::find(readied_.begin(), readied_.end(), request) != readied_.end();
        // A regular start supersedes the tries left over from the run before, and its own failures
        // are counted from zero.
        if (request.retry.empty() && request.madeUpFor.empty()) {  // a start of its own: no try is pending
            std::erase_if(retries_, [&](const Retry &r) { return sameTask(r.request.taskName, request.taskName); });
            triesUsed_.erase(request.taskName);
        }
        Run *running = readied ? nullptr : runOf(request.taskName);
        if (running && policies[i].whenRunning() == IfRunning::Skip) {
            recorder_.recordSkipped(request.taskNo, request.taskName, running->processId);
            results[i] = {.started = false, .reason = "still running", .skipped = true};
            continue;
        }
        // The old program is only told to end, not waited for, so both may be in runs_ for a
        // while.
        if (running && policies[i].whenRunning() == IfRunning::StopAndStart)
            stop(*running, "stopped to start again");
        toLaunch.push_back(request);
        launchedAt.push_back(i);
    }
    // Results come back in the order of toLaunch, and launchedAt maps them to the requests. With
    // the second of three skipped it holds 0 and 2, so launched[1] belongs in results[2].
    const std::vector<LaunchResult> launched = recorder_.launchAll(toLaunch);
    for (std::size_t k = 0; k < launched.size(); ++k) {
        const std::size_t i = launchedAt[k];
        results[i] = launched[k];
        // A pending start counts as a run already, so that a further start of the task sees it;
        // recordOutcome takes it out again if it failed.
        if (launched[k].pending || launched[k].started)
            started(requests[i], policies[i], launched[k]);
        else
            failed(requests[i], policies[i]);
    }
    deadlineMoved();
    return results;
}

void RunPolicyLauncher::readyStarts(const std::vector<LaunchRequest> &requests,
                                    system_clock::time_point boundary)
{
    // Kept until the next call, as launchAll compares its requests with this list.
    readied_.clear();
    for (const LaunchRequest &request : requests)
        if (policyOf(request).whenRunning() == IfRunning::StartAnother || !runs(request.taskName))
            readied_.push_back(request);
    recorder_.readyStarts(readied_, boundary);
}

void RunPolicyLauncher::reapFinished()
{
    recorder_.reapFinished();
    dropGoneRuns();
    // The first call adopts at once. An adoption made by launchAll also restarts the interval.
    if (!lastAdoption_ || clock_.steadyNow() - *lastAdoption_ >= kAdoptionEvery)
        adoptRunning();
}

void RunPolicyLauncher::started(const LaunchRequest &request, const RunPolicy &policy,
                                const LaunchResult &result)
{
    // A start that was pending comes here twice, from launchAll and from recordOutcome; the second
    // time must not add another run.
    if (std::any_of(runs_.begin(), runs_.end(), [&](const Run &r) { return r.processId == result.processId; }))
        return;
    runs_.push_back({request, policy, result.processId, clock_.steadyNow()});
    if (runListener_)
        runListener_(request.taskName, policy, true);
}

// A failed run is tried again RetryEvery minutes later, up to Retry times in a row.
void RunPolicyLauncher::failed(const LaunchRequest &request, const RunPolicy &policy)
{
    if (!policy.retry)
        return;
    int &used = triesUsed_[request.taskName];
    // With Retry 2, the first failure queues "retry 1 of 2" and the second "retry 2 of 2". The
    // third finds used at 2, queues nothing and clears the count.
    if (used >= *policy.retry) {
        triesUsed_.erase(request.taskName);
        return;
    }
    ++used;
    LaunchRequest again = request;
    // With madeUpFor left in, launchAll would space the try out as a made-up start. The retry text
    // set next keeps launchAll from clearing the count.
    again.madeUpFor.clear();
    again.retry = "retry " + std::to_string(used) + " of " + std::to_string(*policy.retry);
    retries_.push_back({again, policy, clock_.steadyNow() + minutes(policy.retryMinutes())});
}

void RunPolicyLauncher::recordOutcome(const LaunchRequest &request, const LaunchResult &result)
{
    recorder_.recordOutcome(request, result);
    if (result.started) {
        started(request, policyOf(request), result);
    } else {
        const auto run = std::find_if(runs_.begin(), runs_.end(),
                                      [&](const Run &r) { return r.processId == result.processId; });
        // The policy is copied before the erase below ends the run's entry; it is the one the
        // start was made with, even if the task has been edited since.
        const RunPolicy policy = run != runs_.end() ? run->policy : policyOf(request);
        const bool wasRunning = run != runs_.end();
        if (wasRunning)
            runs_.erase(run);
        failed(request, policy);
        if (runListener_ && wasRunning)
            runListener_(request.taskName, policy, false);
    }
    deadlineMoved();
}

// SIGTERM and SIGKILL are ours when this copy or a --stop recorded a stop of that program; any
// other end by a signal is a failure.
void RunPolicyLauncher::recordEnd(const ProgramEnd &end)
{
    const auto run = std::find_if(runs_.begin(), runs_.end(), [&](const Run &r) {
        return r.own && r.processId == end.processId;
    });
    std::string stoppedAs = run != runs_.end() ? run->stoppedAs : std::string();
    if (stoppedAs.empty() && end.bySignal && (end.status == SIGTERM || end.status == SIGKILL)) {
        const std::vector<HistoryEvent> events = recorder_.history().read();
        // Searched from the newest back, as an older start may have had the same process id.
        for (auto e = events.rbegin(); e != events.rend(); ++e)
            if (e->kind == HistoryEvent::Kind::Start && e->processId == end.processId) {
                stoppedAs = recordedStopOf(events, *e);
                break;
            }
    }
    recorder_.recordEnd(end, !stoppedAs.empty());
    if (run == runs_.end())
        return;
    // Taken out of the list first, so that a retry or the listener no longer finds this run as
    // going on.
    const Run ended = std::move(*run);
    runs_.erase(run);
    // A stopped run is not tried again, whatever its status; like a clean end, it resets the
    // count.
    if (stoppedAs.empty() && (end.bySignal || end.status != 0))
        failed(ended.request, ended.policy);
    else
        triesUsed_.erase(ended.request.taskName);
    if (runListener_)
        runListener_(ended.request.taskName, ended.policy, false);
    deadlineMoved();
}

// Gives a pointer into runs_, to be used before the list next changes.
RunPolicyLauncher::Run *RunPolicyLauncher::runOf(const std::string &name)
{
    dropGoneRuns();
    Run *found = nullptr;
    for (Run &run : runs_)
        if (sameTask(run.request.taskName, name) && (!found || !found->stoppedAs.empty()))
            found = &run;  // one not being stopped already, where there is one
    return found;
}

bool RunPolicyLauncher::runs(const std::string &name) { return runOf(name) != nullptr; }

// Another copy's runs are known only while their process is the one their start made.
void RunPolicyLauncher::dropGoneRuns()
{
    std::erase_if(runs_, [&](const Run &r) { return !r.own && !startedProgramRuns(r.start, clock_, processAge_); });
}

void RunPolicyLauncher::adoptRunning()
{
    lastAdoption_ = clock_.steadyNow();
    for (const auto &entry : runningStarts(recorder_.history().read(), clock_, processAge_)) {
        const HistoryEvent &start = entry.second;
        // This copy's own runs are in the history too and must keep their entry, with its policy
        // and kill time.
        if (std::any_of(runs_.begin(), runs_.end(), [&](const Run &r) { return r.processId == start.processId; }))
            continue;
        LaunchRequest request;
        request.taskNo = start.taskNo;
        request.taskName = start.name;
        request.commandLine = start.detail;
        const auto age = processAge_(start.processId);
        // Counts back from the process's age, so StopAfter covers the time before the adoption: a
        // program 10 minutes old with a limit of 30 has 20 left. An unknown age counts as zero.
        const auto began = clock_.steadyNow() - duration_cast<steady_clock::duration>(duration<double>(age.value_or(0)));
        runs_.push_back({request, policyOf(request), start.processId, began, false, start});
    }
    deadlineMoved();
}

void RunPolicyLauncher::stop(Run &run, const std::string &why)
{
    // A run being stopped keeps its first reason and its kill time; a second call neither records
    // nor signals again.
    if (!run.stoppedAs.empty())
        return;
    run.stoppedAs = why;
    // Recorded before the signal, so that the stop line stands in the history ahead of the end it
    // causes.
    recorder_.recordStop(run.request.taskNo, run.request.taskName, run.processId, why);
    signalProgram(run.processId, SIGTERM);
    run.killAt = clock_.steadyNow() + kStopGrace;
}

std::optional<RunPolicyLauncher::SteadyTime> RunPolicyLauncher::stopDue(const Run &run) const
{
    // A run already being stopped has only its killAt left to wait for.
    if (!run.stoppedAs.empty() || !run.policy.stopAfter)
        return std::nullopt;
    const SteadyTime due = run.began + minutes(*run.policy.stopAfter);
    // With a limit of 30 minutes, an own run is due 30 minutes after it began and an adopted one
    // 15 seconds later.
    return run.own ? due : due + kOwnerFirst;
}

std::optional<RunPolicyLauncher::SteadyTime> RunPolicyLauncher::nextDeadline() const
{
    // Stays empty when no run has a limit or a kill time and no retry waits, so no timer is
    // needed.
    std::optional<SteadyTime> next;
    const auto consider = [&next](std::optional<SteadyTime> at) {
        if (at && (!next || *at < *next))
            next = at;
    };
    for (const Run &run : runs_) {
        consider(stopDue(run));
        consider(run.killAt);
    }
    for (const Retry &retry : retries_)
        consider(retry.at);
    return next;
}

void RunPolicyLauncher::onDeadline()
{
    dropGoneRuns();
    const SteadyTime now = clock_.steadyNow();
    for (Run &run : runs_) {
        if (const auto due = stopDue(run); due && *due <= now) {
            // Another copy that still runs may have stopped it already.
            if (!run.own && !recordedStopOf(recorder_.history().read(), run.start).empty())
                run.stoppedAs = "stopped";
            else
                stop(run, "stopped after " + std::to_string(*run.policy.stopAfter) + " min");
        } else if (run.killAt && *run.killAt <= now) {
            // Cleared even if the program has gone, or nextDeadline would go on giving a moment in
            // the past.
            run.killAt.reset();
            if (programStillThere(run.processId))
                signalProgram(run.processId, SIGKILL);
        }
    }
    // The due retries are moved out before any is launched, because launchAll can itself add to
    // retries_ or erase from it.
    std::vector<Retry> due;
    for (auto retry = retries_.begin(); retry != retries_.end();)
        if (retry->at <= now) {
            due.push_back(std::move(*retry));
            retry = retries_.erase(retry);
        } else {
            ++retry;
        }
    for (const Retry &retry : due)
        launchAll({retry.request});  // a made-up start alone in its batch starts at once
    deadlineMoved();
}

// Called without checking whether the earliest deadline really changed, so the listener has to ask
// nextDeadline again.
void RunPolicyLauncher::deadlineMoved()
{
    if (deadlineListener_)
        deadlineListener_();
}

}  // namespace quill
