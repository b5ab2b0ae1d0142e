#pragma once
// What the first bytes of a file say about running it; shared by the launcher and the starter,
// which uses no C++ library.

#include <cstddef>

namespace quill {

// How many first bytes of a file the decision reads.
inline constexpr std::size_t kScriptHeadLength = 256;

// A file the system cannot execute that holds no NUL in its first bytes and does not start
// with #! is a script without an interpreter line: a shell runs such a file with itself, and
// so does the launcher. Binary data is left refused.
inline bool isScriptWithoutInterpreterLine(const char *head, std::size_t length)
{
    if (length >= 2 && head[0] == '#' && head[1] == '!')
        return false;
    for (std::size_t i = 0; i < length; ++i)
        if (head[i] == '\0')
            return false;
    return true;
}

}  // namespace quill
