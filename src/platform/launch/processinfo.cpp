#include "platform/launch/processinfo.h"

#include "platform/text/decimal.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <sys/auxv.h>
#include <unistd.h>

extern char **environ;

namespace quill {
namespace {

namespace fs = std::filesystem;

// A variable set for this process alone, and its assignment as the process got it (empty when
// it had none). A deque, so that the pointers handed out stay where they are.
struct KeptVariable {
    std::string name;
    std::string assignment;
};

std::deque<KeptVariable> &keptVariables()
{
    static std::deque<KeptVariable> kept;
    return kept;
}

const KeptVariable *keptVariableOf(std::string_view assignment)
{
    for (const KeptVariable &kept : keptVariables())
        if (assignment.size() > kept.name.size() && assignment.starts_with(kept.name)
            && assignment[kept.name.size()] == '=')
            return &kept;
    return nullptr;
}

std::optional<std::string> linkTarget(const std::string &link)
{
    std::error_code ec;
    const fs::path target = fs::read_symlink(link, ec);
    if (ec || !target.is_absolute())
        return std::nullopt;
    return target.string();
}

// Only an absolute path names the file without the current folder's help.
std::optional<std::string> startedFile(const char *startedAs)
{
    if (startedAs == nullptr || startedAs[0] != '/')
        return std::nullopt;
    std::error_code ec;
    const fs::path real = fs::canonical(startedAs, ec);
    if (ec || !fs::is_regular_file(real, ec))
        return std::nullopt;
    return real.string();
}

}  // namespace

std::string withTrailingSlash(std::string directory)
{
    if (directory.empty() || directory.back() != '/')
        directory += '/';
    return directory;
}

std::optional<std::string> executableFile(const std::string &procLink, const char *startedAs)
{
    if (auto file = linkTarget(procLink))
        return file;
    return startedFile(startedAs);
}

std::optional<std::string> executableFile()
{
    // AT_EXECFN: the path execve() was given, kept by the kernel on the process's stack.
    const auto startedAs = reinterpret_cast<const char *>(::getauxval(AT_EXECFN));
    return executableFile("/proc/self/exe", startedAs);
}

std::optional<std::string> executableDirectory()
{
    const auto file = executableFile();
    if (!file)
        return std::nullopt;
    return withTrailingSlash(fs::path(*file).parent_path().string());
}

namespace {

// A small file of /proc, whole; empty when it cannot be read.
std::string procText(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    char buffer[2048];
    const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

// What /proc/<pid>/stat holds after the command name, from the blank before field 3 on; empty
// when there is no such process. The fields are counted after the last ")", since the name
// before it may hold anything.
std::string statAfterName(int processId)
{
    if (processId <= 0)
        return {};
    const std::string stat = procText("/proc/" + std::to_string(processId) + "/stat");
    const auto nameEnd = stat.rfind(')');
    return nameEnd == std::string::npos ? std::string() : stat.substr(nameEnd + 1);
}

}  // namespace

// The start time is field 22, in clock ticks since boot.
std::optional<double> processAgeSeconds(int processId)
{
    const std::string stat = statAfterName(processId);
    const std::string uptime = procText("/proc/uptime");
    if (stat.empty() || uptime.empty())
        return std::nullopt;
    const char *field = stat.c_str();
    // `field` is at the blank before field 3; each step moves it to the blank before the next.
    for (int number = 3; number < 22 && field; ++number)
        field = std::strchr(field + 1, ' ');
    if (!field)
        return std::nullopt;
    const double started = decimalAt(field) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    return decimalAt(uptime.c_str()) - started;
}

// The parent is field 4: " S 1234 ...", the state, a blank, then the parent.
int parentProcessOf(int processId)
{
    const std::string stat = statAfterName(processId);
    if (stat.size() < 4)
        return 0;
    const char *first = stat.c_str() + 3;
    int parent = 0;
    const auto [end, error] = std::from_chars(first, stat.c_str() + stat.size(), parent);
    return error == std::errc() && end != first ? parent : 0;
}

void setVariableForThisProcessOnly(const std::string &name, const std::string &value)
{
    bool known = false;
    for (const KeptVariable &kept : keptVariables())
        known = known || kept.name == name;
    if (!known) {
        const char *old = std::getenv(name.c_str());
        keptVariables().push_back({name, old != nullptr ? name + "=" + old : std::string()});
    }
    ::setenv(name.c_str(), value.c_str(), 1);
}

std::vector<char *> environmentForPrograms()
{
    std::vector<char *> variables;
    for (char **variable = environ; *variable != nullptr; ++variable)
        if (keptVariableOf(*variable) == nullptr)
            variables.push_back(*variable);
    for (KeptVariable &kept : keptVariables())
        if (!kept.assignment.empty())
            variables.push_back(kept.assignment.data());
    return variables;
}

}  // namespace quill
