#include "platform/launch/launchplan.h"

#include "platform/launch/desktopentry.h"
#include "platform/launch/shellwords.h"
#include "platform/text/translation.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace quill {
namespace {

LaunchPlan failure(std::string error) { return {{}, {}, {}, std::move(error)}; }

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

// A name without a slash, looked for along PATH; empty when no folder of PATH holds it.
std::string findAlongPath(const std::string &name)
{
    const char *path = std::getenv("PATH");
    std::string_view dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const auto colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        if (dir.starts_with('/')) {
            const std::string candidate = std::string(dir) + (dir.ends_with('/') ? "" : "/") + name;
            if (isExecutableFile(candidate))
                return candidate;
        }
        if (colon == std::string_view::npos)
            return {};
        dirs.remove_prefix(colon + 1);
    }
}

// The program of a .desktop file's Exec= line, which holds a full path or a bare name.
std::string findProgram(const std::string &name)
{
    if (name.find('/') != std::string::npos)
        return isExecutableFile(name) ? name : std::string();
    return findAlongPath(name);
}

// Why the program cannot run in `folder`; empty when it can. Checked here, so that the user
// reads about the folder rather than the system's word about a program it could not start.
std::string folderError(const std::string &folder)
{
    struct stat info {};
    const int error = ::stat(folder.c_str(), &info) != 0 ? errno
        : !S_ISDIR(info.st_mode)                         ? ENOTDIR
        : ::access(folder.c_str(), X_OK) != 0            ? errno
                                                         : 0;
    if (error == 0)
        return {};
    return "its Path= folder, " + folder + ", cannot be used: " + std::strerror(error);
}

LaunchPlan desktopPlan(const std::string &program, std::vector<std::string> parameters)
{
    DesktopCommand command = readDesktopExec(program);
    if (!command.error.empty())
        return failure(program + ": " + command.error);
    const std::string file = findProgram(command.words.front());
    if (file.empty())
        return failure(program + ": the program of its Exec= line, " + command.words.front()
                       + ", is not an executable file");
    if (!command.folder.empty())
        if (std::string error = folderError(command.folder); !error.empty())
            return failure(program + ": " + error);
    command.words.insert(command.words.end(), parameters.begin(), parameters.end());
    return {file, std::move(command.words), std::move(command.folder), {}};
}

// The program's own file: run it, or have /bin/sh run a .sh file that may not be run itself.
LaunchPlan filePlan(const std::string &program, const struct stat &info,
                    std::vector<std::string> parameters)
{
    if (S_ISDIR(info.st_mode))
        return failure(program + ": " + std::strerror(EISDIR));
    if (!S_ISREG(info.st_mode))
        return failure(program + ": " + QT_TRANSLATE_NOOP("quill::checks", "it is not a regular file"));
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), parameters.begin(), parameters.end());
    if (isExecutableFile(program))
        return {program, std::move(argv), {}, {}};
    if (endsWith(program, ".sh")) {
        argv.insert(argv.begin(), "/bin/sh");
        return {"/bin/sh", std::move(argv), {}, {}};
    }
    return failure(program + ": " + QT_TRANSLATE_NOOP("quill::checks", "not an executable file, a .desktop file or a .sh file"));
}

}  // namespace

ProgramFile findTaskProgram(const std::string &program, const std::string &settingsFolder)
{
    if (program.starts_with('/'))
        return {program, {}};
    if (program.find('/') != std::string::npos) {
        if (settingsFolder.empty())
            return {{}, program + ": " + QT_TRANSLATE_NOOP("quill::checks", "a relative path, with no settings folder to take it from")};
        return {settingsFolder + (settingsFolder.ends_with('/') ? "" : "/") + program, {}};
    }
    if (std::string found = findAlongPath(program); !found.empty())
        return {std::move(found), {}};
    return {{}, program + ": " + QT_TRANSLATE_NOOP("quill::checks", "no such program along PATH")};
}

std::string settingsFolderOf(const std::string &settingsFile)
{
    std::error_code error;
    return std::filesystem::absolute(settingsFile, error).parent_path().string();
}

LaunchPlan planLaunch(const LaunchRequest &request, const std::string &settingsFolder)
{
    if (request.program.empty())
        return failure(QT_TRANSLATE_NOOP("quill::checks", "no program is set"));
    // The system takes a path or a word only up to a NUL, so it would start a program or pass
    // words other than those the settings file names.
    if (holdsNul(request.program))
        return failure(QT_TRANSLATE_NOOP("quill::checks", "the program's path holds a NUL character"));
    if (holdsNul(request.parameters))
        return failure(QT_TRANSLATE_NOOP("quill::checks", "the parameters hold a NUL character"));
    auto parameters = splitShellWords(request.parameters);
    if (!parameters)
        return failure(QT_TRANSLATE_NOOP("quill::checks", "the parameters have a quote that is not closed"));
    const ProgramFile program = findTaskProgram(request.program, settingsFolder);
    if (!program)
        return failure(program.error);
    struct stat info {};
    if (::stat(program.file.c_str(), &info) != 0)
        return failure(program.file + ": " + std::strerror(errno));
    if (endsWith(program.file, ".desktop") && !S_ISDIR(info.st_mode))
        return desktopPlan(program.file, std::move(*parameters));
    LaunchPlan plan = filePlan(program.file, info, std::move(*parameters));
    // A program found along PATH sees the name it was given as its own, as a shell gives it.
    const bool bareName = request.program.find('/') == std::string::npos;
    if (plan.error.empty() && bareName && plan.argv.front() == program.file)
        plan.argv.front() = request.program;
    return plan;
}

}  // namespace quill
