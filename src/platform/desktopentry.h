#pragma once
// The command of a .desktop file: the Exec= line of its [Desktop Entry] group.

#include <string>
#include <string_view>
#include <vector>

namespace quill {

struct DesktopCommand {
    std::vector<std::string> words;  // the program first; empty when `error` says why
    std::string error;
};

// The Exec= value of the [Desktop Entry] group in `content`: its escapes (\s \n \t \r \\)
// undone, split into words like a shell's parameters, and its field codes (%f, %U, %i ...)
// dropped, with %% kept as %. A missing or empty Exec= or an unclosed quote is an error.
DesktopCommand parseDesktopExec(std::string_view content);

// The same for a file; a file that cannot be read is an error.
DesktopCommand readDesktopExec(const std::string &file);

}  // namespace quill
