#pragma once
// The command of a .desktop file: the Exec= line of its [Desktop Entry] group.

#include <string>
#include <string_view>
#include <vector>

namespace quill {

struct DesktopCommand {
    std::vector<std::string> words;  // the program first; empty when `error` says why
    std::string folder;              // Path=: where the program runs; empty for ours
    std::string error;
};

// The Exec= value of the [Desktop Entry] group in `content`: its escapes (\s \n \t \r \\)
// undone, split into words like a shell's parameters, and its field codes (%f, %U, %i ...)
// dropped, with %% kept as %. A missing or empty Exec= or an unclosed quote is an error. So
// is a program named by a relative path with a folder in it (./prog, bin/prog): it is neither
// looked up on PATH nor anywhere a reader could tell, only in whatever our current folder is.
// The folder of Path= must be a full path for the same reason.
DesktopCommand parseDesktopExec(std::string_view content);

// The largest .desktop file read; real ones, translations and all, hold a few dozen KiB.
inline constexpr std::size_t kDesktopFileLimit = 1024 * 1024;

// The same for a file. Only a regular file of at most kDesktopFileLimit bytes is read, without
// blocking (regularfile.h); anything else is an error.
DesktopCommand readDesktopExec(const std::string &file);

}  // namespace quill
