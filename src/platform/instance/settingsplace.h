#pragma once
// Whether a settings file may be used, and where the locks of its copies live. No Qt.
//
// A settings file names programs that are started as the user, so only a file that nobody but
// the user can change is used: the user's own regular file that others may not write, in a
// folder that others may not write either (a sticky folder of the user's own keeps its files
// safe too). A symbolic link on the way counts as a file of that folder.
//
// Every copy of the program that works on one settings file must find the same locks, however
// it was started (with or without XDG_RUNTIME_DIR, another HOME or current folder, the path
// spelled through a link, "..", or a bind mount). So the locks are named after the file's real
// folder, identified by its device and inode, and the file's name in it, and they live where
// only the user can make a name: beside the file when its folder is the user's alone, else in
// the private folder /tmp/quillmorrow-<uid>.

#include <optional>
#include <string>

namespace quill {

// Why `file` may not be used for scheduling or saving, in words for the user; nothing when it
// may. A file that does not exist yet may be used when its folder may (or is still to be made).
std::optional<std::string> settingsDistrust(const std::string &file);

// The lock file of `kind` ("schedule", "save") for `file`, or empty with `error` set when no
// place for it can be had.
std::string settingsLockFile(const std::string &file, const std::string &kind, std::string &error);

// The same, with the fallback folder's parent given (for tests; settingsLockFile uses /tmp).
std::string settingsLockFileIn(const std::string &file, const std::string &kind,
                               const std::string &fallbackParent, std::string &error);

// The real path of `file`: links and ".." resolved as far as the path exists.
std::string realSettingsPath(const std::string &file);

}  // namespace quill
