#include "platform/launch/processinfo.h"

#include <filesystem>
#include <sys/auxv.h>

namespace quill {
namespace {

namespace fs = std::filesystem;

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

}  // namespace quill
