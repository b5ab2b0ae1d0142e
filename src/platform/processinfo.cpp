/*
 * Finds the executable's folder through /proc and checks the arguments for one switch word.
 */
#include "processinfo.h"

#include <algorithm>
#include <filesystem>

namespace quill {

std::string withTrailingSlash(std::string directory)
{
    if (directory.empty() || directory.back() != '/')
        directory += '/';
    return directory;
}

std::string executableDirectory()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without a readable link the current folder stands in; if that fails too, its empty path
    // becomes "/".
    if (ec)
        return withTrailingSlash(std::filesystem::current_path(ec).string());
    return withTrailingSlash(exe.parent_path().string());
}

bool isInvisibleArgument(int argc, const char *const *argv)
{
    if (argc != 2)
        return false;
    std::string word(argv[1]);
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF.
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return word == "invisible";
}

}  // namespace quill
