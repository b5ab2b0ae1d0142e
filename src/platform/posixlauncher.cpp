#include "platform/posixlauncher.h"

#include "platform/desktopentry.h"
#include "platform/shellwords.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace quill {
namespace {

// What to run: the file to execute and its argument vector; or why nothing can run.
struct SpawnPlan {
    std::string file;
    std::vector<std::string> argv;
    std::string error;
};

bool endsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size()
        && std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

bool holdsNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

bool isExecutableFile(const std::string &file)
{
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode)
        && (info.st_mode & 0111) != 0 && ::access(file.c_str(), X_OK) == 0;
}

// A program named without a folder is looked for along PATH, like a shell does.
std::string findProgram(const std::string &name)
{
    if (name.find('/') != std::string::npos)
        return isExecutableFile(name) ? name : std::string();
    const char *path = std::getenv("PATH");
    std::string_view dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const auto colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        const std::string candidate = (dir.empty() ? "." : std::string(dir)) + "/" + name;
        if (isExecutableFile(candidate))
            return candidate;
        if (colon == std::string_view::npos)
            return {};
        dirs.remove_prefix(colon + 1);
    }
}

SpawnPlan desktopPlan(const std::string &program, std::vector<std::string> parameters)
{
    DesktopCommand command = readDesktopExec(program);
    if (!command.error.empty())
        return {{}, {}, program + ": " + command.error};
    const std::string file = findProgram(command.words.front());
    if (file.empty())
        return {{}, {}, program + ": the program of its Exec= line, " + command.words.front()
                            + ", is not an executable file"};
    command.words.insert(command.words.end(), parameters.begin(), parameters.end());
    return {file, std::move(command.words), {}};
}

SpawnPlan planFor(const LaunchRequest &request)
{
    if (request.program.empty())
        return {{}, {}, "no program is set"};
    // The system takes a path or a word only up to a NUL, so it would start a program or pass
    // words other than those the settings file names.
    if (holdsNul(request.program))
        return {{}, {}, "the program's path holds a NUL character"};
    if (holdsNul(request.parameters))
        return {{}, {}, "the parameters hold a NUL character"};
    auto parameters = splitShellWords(request.parameters);
    if (!parameters)
        return {{}, {}, "the parameters have a quote that is not closed"};
    struct stat info {};
    if (::stat(request.program.c_str(), &info) != 0)
        return {{}, {}, request.program + ": " + std::strerror(errno)};
    if (S_ISDIR(info.st_mode))
        return {{}, {}, request.program + ": " + std::strerror(EISDIR)};
    if (endsWith(request.program, ".desktop"))
        return desktopPlan(request.program, std::move(*parameters));
    std::vector<std::string> argv{request.program};
    argv.insert(argv.end(), parameters->begin(), parameters->end());
    if (isExecutableFile(request.program))
        return {request.program, std::move(argv), {}};
    if (endsWith(request.program, ".sh")) {
        argv.insert(argv.begin(), "/bin/sh");
        return {"/bin/sh", std::move(argv), {}};
    }
    return {{}, {}, request.program + ": not an executable file, a .desktop file or a .sh file"};
}

// The settings every started program gets; see the header.
class SpawnSetup {
public:
    SpawnSetup()
    {
        posix_spawn_file_actions_init(&actions);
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

}  // namespace

LaunchResult PosixLauncher::launch(const LaunchRequest &request)
{
    reapFinished();
    SpawnPlan plan = planFor(request);
    if (!plan.error.empty())
        return {false, 0, plan.error};
    std::vector<char *> argv;
    for (std::string &word : plan.argv)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const SpawnSetup setup;
    pid_t pid = 0;
    const int error =
        ::posix_spawn(&pid, plan.file.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
    if (error != 0)
        return {false, 0, plan.file + ": " + std::strerror(error)};
    reaper_.watch(pid, request.commandLine);
    return {true, pid, {}};
}

}  // namespace quill
