#include "platform/posixlauncher.h"

#include "platform/launchplan.h"
#include "platform/regularfile.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

extern char **environ;

namespace quill {
namespace {

// The settings every started program gets; see the header.
class SpawnSetup {
public:
    explicit SpawnSetup(const std::string &folder)
    {
        posix_spawn_file_actions_init(&actions);
        if (!folder.empty())
            posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        // Descriptors that other code opened without O_CLOEXEC must not leak either.
        posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes,
                                 POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes, &signals);
        sigfillset(&signals);
        posix_spawnattr_setsigdefault(&attributes, &signals);
    }
    ~SpawnSetup()
    {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSetup(const SpawnSetup &) = delete;
    SpawnSetup &operator=(const SpawnSetup &) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

constexpr std::string_view kStartupIdVariable = "DESKTOP_STARTUP_ID=";

// Our environment without our own startup id, and with `startupId` when it is not empty. The
// strings stay ours; the vector only points at them.
std::vector<char *> environmentFor(std::string &startupId)
{
    std::vector<char *> environment;
    for (char **variable = environ; *variable != nullptr; ++variable)
        if (!std::string_view(*variable).starts_with(kStartupIdVariable))
            environment.push_back(*variable);
    if (!startupId.empty())
        environment.push_back(startupId.data());
    environment.push_back(nullptr);
    return environment;
}

// Starts the plan; the result is 0 or the error number.
int spawn(LaunchPlan &plan, pid_t &pid, char **environment)
{
    std::vector<char *> argv;
    for (std::string &word : plan.argv)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const SpawnSetup setup(plan.folder);
    return ::posix_spawn(&pid, plan.file.c_str(), &setup.actions, &setup.attributes, argv.data(),
                         environment);
}

// Enough of a file to see its #! line, or that it holds binary data.
std::string headOf(const std::string &file) { return readRegularFile(file, 256).bytes; }

// A file the system cannot execute that holds no NUL is a script without a #! line: a shell
// runs such a file with itself, and so do we. Binary data is left refused.
bool isScriptWithoutInterpreterLine(const std::string &head)
{
    return !head.starts_with("#!") && head.find('\0') == std::string::npos;
}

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
int startPlan(LaunchPlan &plan, pid_t &pid, char **environment)
{
    const int error = spawn(plan, pid, environment);
    if (error != ENOEXEC || !isScriptWithoutInterpreterLine(headOf(plan.file)))
        return error;
    plan.argv.front() = plan.file;
    plan.argv.insert(plan.argv.begin(), "/bin/sh");
    plan.file = "/bin/sh";
    return spawn(plan, pid, environment);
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

}  // namespace

LaunchResult PosixLauncher::launch(const LaunchRequest &request)
{
    reapFinished();
    LaunchPlan plan = planLaunch(request);
    if (!plan.error.empty())
        return {false, 0, plan.error};
    const bool styled = styler_ != nullptr && asksForStyle(request.showValue);
    const std::string startupId = styled ? nextStartupId() : std::string();
    std::string startupVariable = styled ? std::string(kStartupIdVariable) + startupId : std::string();
    std::vector<char *> environment = environmentFor(startupVariable);
    const auto startedAt = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (const int error = startPlan(plan, pid, environment.data()); error != 0)
        return {false, 0, startError(plan, error)};
    reaper_.watch(pid, request.commandLine, startedAt);
    if (styled)
        styler_->started(pid, request.showValue, startupId);
    return {true, pid, {}};
}

// Unique on this display for as long as it matters: our process id and a count of starts.
std::string PosixLauncher::nextStartupId()
{
    return "quillmorrow-" + std::to_string(::getpid()) + "-" + std::to_string(++startCount_);
}

}  // namespace quill
