#pragma once
// The program's own files beside its executable: the window module and the starter.

#include <string>

namespace quill {

inline constexpr const char *kStarterName = "quillmorrow-starter";

// Beside the executable (the build tree, a copy in a folder of its own), else where the
// installation puts it, relative to the executable's folder `appDir` (ending in '/'). Never
// anywhere else: not the current folder, not along PATH.
std::string ownFilePath(const std::string &appDir, const std::string &name);

}  // namespace quill
