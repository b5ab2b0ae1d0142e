#pragma once
// Facts about this process that start-up needs.

#include <string>

namespace quill {

// The folder that holds the running executable (symbolic links resolved), ending in "/".
std::string executableDirectory();

// `directory` with "/" appended unless it already ends in one.
std::string withTrailingSlash(std::string directory);

// Whether the command-line arguments (after the program's name) are the single word
// "invisible", in any letter case.
bool isInvisibleArgument(int argc, const char *const *argv);

}  // namespace quill
