#include "platform/launch/posixlauncher.h"

#include "platform/launch/launchplan.h"
#include "platform/files/regularfile.h"
#include "platform/launch/scripthead.h"
#include "platform/launch/spawnsetup.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

extern char **environ;

namespace quill {
namespace {

constexpr std::string_view kStartupIdVariable = "DESKTOP_STARTUP_ID=";

// The environment of one start: ours without our own startup id, and with the start's own
// when it has one. The strings stay ours; the pointers only point at them.
class StartEnvironment {
public:
    explicit StartEnvironment(const std::string &startupId)
        : startupVariable_(startupId.empty() ? std::string()
                                             : std::string(kStartupIdVariable) + startupId)
    {
        for (char **variable = environ; *variable != nullptr; ++variable)
            if (!std::string_view(*variable).starts_with(kStartupIdVariable))
                pointers_.push_back(*variable);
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

PosixLauncher::~PosixLauncher() { dropAllPrepared(); }

LaunchResult PosixLauncher::launch(const LaunchRequest &request)
{
    return launchAll({request}).front();
}

// Every readied start of the requests is released before any is waited for.
std::vector<LaunchResult> PosixLauncher::launchAll(const std::vector<LaunchRequest> &requests)
{
    reapFinished();
    std::vector<LaunchResult> results(requests.size());
    std::vector<Released> released;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        LaunchPlan plan = planLaunch(requests[i]);
        if (!plan.error.empty()) {
            results[i] = {false, 0, plan.error};
            continue;
        }
        if (std::optional<Prepared> prepared = takePrepared(requests[i], plan)) {
            const auto startedAt = std::chrono::steady_clock::now();
            if (prepared->start.release()) {
                released.push_back({i, std::move(*prepared), startedAt});
                continue;
            }
            drop(std::move(*prepared));  // it has gone; start the program the usual way
        }
        results[i] = spawnNow(requests[i], std::move(plan));
    }
    for (Released &start : released)
        results[start.index] = finish(start);
    return results;
}

void PosixLauncher::prepare(const std::vector<LaunchRequest> &requests)
{
    dropAllPrepared();
    if (starter_.empty())
        return;
    const auto deadline = std::chrono::steady_clock::now() + kPrepareBudget;
    for (const LaunchRequest &request : requests) {
        if (prepared_.size() == kMaxPrepared || std::chrono::steady_clock::now() > deadline)
            return;
        LaunchPlan plan = planLaunch(request);
        if (!plan.error.empty())
            continue;  // its start fails the same way, and says why then
        std::string startupId = startupIdFor(request);
        StartEnvironment environment(startupId);
        const OutputCapture::Pipe output = capture_.open();
        PreparedStart start(starter_, plan, environment.data(), output.writeEnd);
        closeWriteEnd(output);
        if (!start.ready()) {
            capture_.drop(output.id);
            return;
        }
        prepared_.push_back(
            {request, std::move(plan), std::move(startupId), output.id, std::move(start)});
    }
}

LaunchResult PosixLauncher::spawnNow(const LaunchRequest &request, LaunchPlan plan)
{
    const std::string startupId = startupIdFor(request);
    StartEnvironment environment(startupId);
    const OutputCapture::Pipe output = capture_.open();
    const auto startedAt = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int error = startPlan(plan, pid, environment.data(), output.writeEnd);
    closeWriteEnd(output);
    if (error != 0) {
        capture_.drop(output.id);
        return {false, 0, startError(plan, error)};
    }
    started(pid, output.id, request, startupId, startedAt);
    return {true, pid, {}};
}

// The readied start of this request, when it was readied with this very plan and with the
// style the request asks for now. One readied with another plan can no longer be used.
std::optional<PosixLauncher::Prepared> PosixLauncher::takePrepared(const LaunchRequest &request,
                                                                   const LaunchPlan &plan)
{
    const auto found = std::find_if(prepared_.begin(), prepared_.end(),
                                    [&](const Prepared &p) { return p.request == request; });
    if (found == prepared_.end())
        return std::nullopt;
    Prepared taken = std::move(*found);
    prepared_.erase(found);
    if (taken.plan == plan && taken.startupId.empty() != wantsStyle(request))
        return taken;
    drop(std::move(taken));
    return std::nullopt;
}

LaunchResult PosixLauncher::finish(Released &released)
{
    Prepared &prepared = released.prepared;
    const int error = prepared.start.outcome();
    if (error != 0) {
        reaper_.discard(prepared.start.processId());
        capture_.drop(prepared.capture);
        return {false, 0, startError(prepared.plan, error)};
    }
    started(prepared.start.processId(), prepared.capture, prepared.request, prepared.startupId,
            released.startedAt);
    return {true, prepared.start.processId(), {}};
}

void PosixLauncher::started(int processId, int capture, const LaunchRequest &request,
                            const std::string &startupId,
                            std::chrono::steady_clock::time_point startedAt)
{
    reaper_.watch(processId, request.commandLine, startedAt);
    capture_.started(capture, processId, request.taskNo);
    if (!startupId.empty())
        styler_->started(processId, request.showValue, startupId);
}

void PosixLauncher::drop(Prepared &&prepared)
{
    prepared.start.cancel();
    reaper_.discard(prepared.start.processId());
    capture_.drop(prepared.capture);
}

// What the program printed up to its end is in its file before the end is told.
void PosixLauncher::ended(ProgramEnd end)
{
    end.outputFile = capture_.ended(end.processId);
    if (endListener_)
        endListener_(end);
}

void PosixLauncher::dropAllPrepared()
{
    for (Prepared &prepared : prepared_)
        drop(std::move(prepared));
    prepared_.clear();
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
