// Any bytes as a .desktop file: reading its command never crashes or hangs, and a command it
// gives names a program that is either a full path or a bare name, and a full-path folder.
#include "platform/launch/desktopentry.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view content(reinterpret_cast<const char *>(data), size);
    const quill::DesktopCommand command = quill::parseDesktopExec(content);
    if (command.error.empty() == command.words.empty())
        std::abort();
    if (!command.error.empty())
        return 0;
    const std::string &program = command.words.front();
    if (!program.starts_with('/') && program.find('/') != std::string::npos)
        std::abort();
    if (!command.folder.empty() && !command.folder.starts_with('/'))
        std::abort();
    return 0;
}
