// Any bytes as a task's parameters: splitting never crashes or hangs, and words that come out
// come out again, unchanged, when each is put back in single quotes and the line is split anew.
#include "platform/launch/shellwords.h"

#include <cstdlib>
#include <string>

namespace {

std::string singleQuoted(const std::string &word)
{
    std::string out = "'";
    for (const char c : word)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const auto words = quill::splitShellWords(text);
    if (!words)
        return 0;
    std::string line;
    for (const std::string &word : *words)
        line += singleQuoted(word) + " ";
    if (quill::splitShellWords(line) != words)
        std::abort();
    return 0;
}
