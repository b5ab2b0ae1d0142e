#pragma once
// QUILLMO.LOG in the current directory: one line per error, ended by CR LF.

#include <string>
#include <string_view>

namespace quill {

inline constexpr const char *kLogFileName = "QUILLMO.LOG";

// Appends `line` and CR LF to QUILLMO.LOG in the current directory. When the log cannot be
// written the line goes to standard error instead. Returns whether the log took it.
bool appendLogLine(std::string_view line);

}  // namespace quill
