#pragma once
// The user's private runtime folder: where the program keeps its locks and its socket, out of
// reach of other users. No Qt.

#include <string>

namespace quill {

struct RuntimeDir {
    std::string path;   // the folder, without a trailing "/"; empty when none could be had
    std::string error;  // why not, in words for the user
    explicit operator bool() const { return !path.empty(); }
};

// $XDG_RUNTIME_DIR/quillmorrow when XDG_RUNTIME_DIR names an absolute folder that is the user's
// own and closed to everyone else; otherwise /tmp/quillmorrow-<uid>. The folder is created 0700
// when missing. An existing one is used only when it is a real folder (not a link), owned by the
// user and closed to group and others; anything else is refused with a reason.
RuntimeDir runtimeDir();

// The same rule with the environment value and the fallback's parent passed in (for tests).
RuntimeDir runtimeDirFrom(const char *xdgRuntimeDir, const std::string &fallbackParent);

// A file name in the runtime folder that belongs to one settings file: `kind` ("save", "lock",
// ...), a hash of the settings file's canonical path, and `extension`. The same settings file
// gives the same name in every process and every build.
std::string runtimeFileName(const std::string &kind, const std::string &settingsFile,
                            const std::string &extension);

// The same for any text that names one thing (used as it is, not as a path).
std::string runtimeFileNameForKey(const std::string &kind, const std::string &key,
                                  const std::string &extension);

}  // namespace quill
