#include "platform/launch/posixlauncher.h"

#include "platform/launch/launchplan.h"
#include "platform/launch/processinfo.h"
#include "platform/files/regularfile.h"
#include "platform/launch/scripthead.h"
#include "platform/launch/spawnsetup.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

extern char **environ;

namespace quill {
namespace {

constexpr std::string_view kStartupIdVariable = "DESKTOP_STARTUP_ID=";

// The environment of one start: ours as programs get it (processinfo.h) without our own
// startup id, and with the start's own when it has one. The strings stay ours; the pointers
// only point at them.
class StartEnvironment {
public:
    explicit StartEnvironment(const std::string &startupId)
        : startupVariable_(startupId.empty() ? std::string()
                                             : std::string(kStartupIdVariable) + startupId)
    {
        for (char *variable : environmentForPrograms())
            if (!std::string_view(variable).starts_with(kStartupIdVariable))
                pointers_.push_back(variable);
        if (!startupVariable_.empty())
            pointers_.push_back(startupVariable_.data());
        pointers_.push_back(nullptr);
    }
    StartEnvironment(const StartEnvironment &) = delete;
    StartEnvironment &operator=(const StartEnvironment &) = delete;

    char **data() { return pointers_.data(); }

private:
    std::string startupVariable_;
    std::vector<char *> pointers_;
};

// Starts the plan with `output` as its standard output and error (-1: ours); the result is 0
// or the error number.
int spawn(LaunchPlan &plan, pid_t &pid, char **environment, int output)
{
    std::vector<char *> argv;
    for (std::string &word : plan.argv)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const SpawnSetup setup(plan.folder, output);
    return ::posix_spawn(&pid, plan.file.c_str(), &setup.actions, &setup.attributes, argv.data(),
                         environment);
}

// Enough of a file to see its #! line, or that it holds binary data.
std::string headOf(const std::string &file) { return readRegularFile(file, kScriptHeadLength).bytes; }

// The interpreter a #! line names; empty when there is none.
std::string interpreterOf(const std::string &head)
{
    if (!head.starts_with("#!"))
        return {};
    const auto first = head.find_first_not_of(" \t", 2);
    if (first == std::string::npos)
        return {};
    return head.substr(first, head.find_first_of(" \t\r\n", first) - first);
}

// Starts the plan; a script without a #! line, which the system refuses, runs with /bin/sh.
int startPlan(LaunchPlan &plan, pid_t &pid, char **environment, int output)
{
    const int error = spawn(plan, pid, environment, output);
    const std::string head = error == ENOEXEC ? headOf(plan.file) : std::string();
    if (error != ENOEXEC || !isScriptWithoutInterpreterLine(head.data(), head.size()))
        return error;
    plan.argv.front() = plan.file;
    plan.argv.insert(plan.argv.begin(), "/bin/sh");
    plan.file = "/bin/sh";
    return spawn(plan, pid, environment, output);
}

// The system says "no such file" for a script whose interpreter is missing: name the
// interpreter instead, since the script itself is there.
std::string startError(const LaunchPlan &plan, int error)
{
    const std::string interpreter = interpreterOf(headOf(plan.file));
    if ((error == ENOENT || error == EACCES) && !interpreter.empty()
        && ::access(interpreter.c_str(), X_OK) != 0) {
        const int why = errno;
        return plan.file + ": the interpreter its #! line names, " + interpreter
            + ", cannot be run: " + std::strerror(why);
    }
    return plan.file + ": " + std::strerror(error);
}

// Our end of a pipe's writing side is closed once the process that writes to it has it.
void closeWriteEnd(const OutputCapture::Pipe &pipe)
{
    if (pipe.writeEnd >= 0)
        ::close(pipe.writeEnd);
}

}  // namespace

PosixLauncher::PosixLauncher()
{
    reaper_.setListener([this](const ProgramEnd &end) { ended(end); });
}

// Readied starts still waiting for their boundary end without running anything (their ends
// close with readied_).
PosixLauncher::~PosixLauncher() = default;

LaunchResult PosixLauncher::launch(const LaunchRequest &request)
{
    return launchAll({request}).front();
}

// A request whose readied start has come is left to it; the others are spawned, after every
// readied one has been let run on its own.
std::vector<LaunchResult> PosixLauncher::launchAll(const std::vector<LaunchRequest> &requests)
{
    reapFinished();
    const std::vector<std::optional<int>> readied = pairWithReadied(requests);
    std::vector<LaunchResult> results(requests.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
        if (readied[i]) {
            results[i] = {true, *readied[i], {}, true};
            continue;
        }
        LaunchPlan plan = planLaunch(requests[i], settingsFolder_);
        results[i] = plan.error.empty() ? spawnNow(requests[i], std::move(plan))
                                        : LaunchResult{false, 0, plan.error};
    }
    return results;
}

std::vector<bool> PosixLauncher::takeReadied(const std::vector<LaunchRequest> &requests)
{
    reapFinished();
    std::vector<bool> taken;
    for (const std::optional<int> &processId : pairWithReadied(requests))
        taken.push_back(processId.has_value());
    return taken;
}

// For each request, the starter of the readied start that is now its start, if any. Every
// request is paired by its task first, so that a task inserted before others takes no start
// readied for another task that stood at its number; a readied start withdrawn for a request
// leaves that request to be spawned.
std::vector<std::optional<int>> PosixLauncher::pairWithReadied(const std::vector<LaunchRequest> &requests)
{
    std::vector<std::optional<int>> processIds(requests.size());
    std::vector<bool> settled(requests.size(), false);
    for (const auto match : {ReadiedStarts::Match::SameTask, ReadiedStarts::Match::SameNumber}) {
        for (std::size_t i = 0; i < requests.size(); ++i) {
            if (settled[i])
                continue;
            const ReadiedStarts::Claim claim = readied_.claim(requests[i], match, requests);
            if (claim.withdrawnProcessId) {
                reaper_.discard(*claim.withdrawnProcessId);
                capture_.drop(claim.withdrawnCapture);
                settled[i] = true;
            }
            if (claim.start) {
                processIds[i] = claim.start->start.processId();
                settled[i] = true;
            }
        }
    }
    return processIds;
}

void PosixLauncher::readyStarts(const std::vector<LaunchRequest> &requests,
                                std::chrono::system_clock::time_point boundary)
{
    std::vector<LaunchPlan> plans;
    for (const LaunchRequest &request : requests)
        plans.push_back(starter_.empty() ? LaunchPlan{} : planLaunch(request, settingsFolder_));
    const auto listed = [&](const ReadiedStarts::Start &s) {
        for (std::size_t i = 0; i < requests.size(); ++i)
            if (s.request == requests[i] && s.plan == plans[i] && s.boundary == boundary
                && s.startupId.empty() != wantsStyle(requests[i]))
                return true;
        return false;
    };
    for (const ReadiedStarts::Withdrawn &withdrawn : readied_.withdrawUnless(listed, boundary)) {
        reaper_.discard(withdrawn.processId);
        capture_.drop(withdrawn.capture);
    }
    if (starter_.empty())
        return;
    for (std::size_t i = 0; i < requests.size() && readied_.waiting() < kMaxReadied; ++i) {
        if (!plans[i].error.empty())
            continue;  // its start fails the same way, and says why then
        if (readied_.holds(requests[i], plans[i], boundary, wantsStyle(requests[i])))
            continue;
        if (!ready(requests[i], std::move(plans[i]), boundary))
            return;  // the system refuses processes: the rest are spawned when they come
    }
}

// The go-ahead goes with the readying: from here on the start needs nothing of this process
// to run at its boundary, and only a withdrawal stops it.
bool PosixLauncher::ready(const LaunchRequest &request, LaunchPlan plan,
                          std::chrono::system_clock::time_point boundary)
{
    std::string startupId = startupIdFor(request);
    StartEnvironment environment(startupId);
    const OutputCapture::Pipe output = capture_.open();
    ReadiedStart start(starter_, plan, boundary, environment.data(), output.writeEnd);
    closeWriteEnd(output);
    if (!start.ready() || !start.release()) {
        start.cancel();
        capture_.drop(output.id);
        if (!start.ready())
            return false;
        reaper_.discard(start.processId());
        return true;
    }
    reaper_.expect(start.processId());  // its program may end before its answer is read
    const auto untilBoundary = boundary - readied_.clock().wallNow();
    const auto onSteadyClock = std::chrono::steady_clock::now()
        + std::max(std::chrono::duration_cast<std::chrono::steady_clock::duration>(untilBoundary),
                   std::chrono::steady_clock::duration::zero());
    readied_.add({request, std::move(plan), std::move(startupId), output.id, std::move(start),
                  boundary, onSteadyClock, std::max(boundary, readied_.clock().wallNow())});
    return true;
}

void PosixLauncher::reapFinished()
{
    collectOutcomes();
    reaper_.reap();
}

void PosixLauncher::collectOutcomes()
{
    for (const ReadiedStarts::Answer &answer : readied_.collect()) {
        // Ran nothing, and no tick counts on it: the minute's tick spawns the start (a killed
        // starter) or finds its minute missed (a starter that woke too late).
        if (ReadiedStarts::leavesItToTheTick(answer.answer) && !answer.claimed) {
            reaper_.discard(answer.processId);
            capture_.drop(answer.capture);
            continue;
        }
        const LaunchResult result = outcomeOf(answer);
        if (outcomeListener_)
            outcomeListener_(answer.request, result);
    }
}

LaunchResult PosixLauncher::outcomeOf(const ReadiedStarts::Answer &answer)
{
    if (answer.answer == 0) {
        started(answer.processId, answer.capture, answer.request, answer.startupId, answer.startedAt,
                answer.runsAt);
        return {true, answer.processId, {}, false, answer.runsAt};
    }
    reaper_.discard(answer.processId);
    capture_.drop(answer.capture);
    if (answer.answer == ReadiedStart::kEndedUnstarted)
        return {false, 0, answer.plan.file + ": its readied start ended before it ran the program",
                false, answer.runsAt};
    if (answer.answer >= 0)
        return {false, 0, startError(answer.plan, answer.answer), false, answer.runsAt};
    // Stopped or hung before its exec (it would have closed its end): it must not run late.
    if (answer.answer == ReadiedStarts::kNoAnswer)
        ::kill(answer.processId, SIGKILL);
    return {false, 0, answer.plan.file + ": its readied start did not answer within " + std::to_string(ReadiedStarts::kAnswerBound.count()) + " seconds of its minute, and was given up"};
}

LaunchResult PosixLauncher::spawnNow(const LaunchRequest &request, LaunchPlan plan)
{
    const std::string startupId = startupIdFor(request);
    StartEnvironment environment(startupId);
    const OutputCapture::Pipe output = capture_.open();
    const auto startedAt = std::chrono::steady_clock::now();
    const auto startedOnTheWall = readied_.clock().wallNow();
    pid_t pid = 0;
    const int error = startPlan(plan, pid, environment.data(), output.writeEnd);
    closeWriteEnd(output);
    if (error != 0) {
        capture_.drop(output.id);
        return {false, 0, startError(plan, error)};
    }
    started(pid, output.id, request, startupId, startedAt, startedOnTheWall);
    return {true, pid, {}};
}

void PosixLauncher::started(int processId, int capture, const LaunchRequest &request,
                            const std::string &startupId,
                            std::chrono::steady_clock::time_point startedAt,
                            std::chrono::system_clock::time_point startedOnTheWall)
{
    reaper_.watch(processId, request.commandLine, startedAt);
    capture_.started(capture, processId, request.taskNo, startedOnTheWall);
    if (!startupId.empty())
        styler_->started(processId, request.showValue, startupId);
}

// What the program printed up to its end is in its file before the end is told.
void PosixLauncher::ended(ProgramEnd end)
{
    end.outputFile = capture_.ended(end.processId);
    if (endListener_)
        endListener_(end);
}

// A start whose show value asks for a style, with a styler to apply it, gets an id of its own.
bool PosixLauncher::wantsStyle(const LaunchRequest &request) const
{
    return styler_ != nullptr && asksForStyle(request.showValue);
}

std::string PosixLauncher::startupIdFor(const LaunchRequest &request)
{
    return wantsStyle(request) ? nextStartupId() : std::string();
}

// Unique on this display for as long as it matters: our process id and a count of starts.
std::string PosixLauncher::nextStartupId()
{
    return "quillmorrow-" + std::to_string(::getpid()) + "-" + std::to_string(++startCount_);
}

}  // namespace quill
