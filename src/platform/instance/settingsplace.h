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

#include "platform/files/regularfile.h"

#include <string>

namespace quill {

struct SettingsTrust {
    std::string error;  // why the file may not be used ("The settings file ... is not used: ...")
    explicit operator bool() const { return error.empty(); }
};

// Whether `file` may be used for scheduling or saving. A file that does not exist yet may be
// used when its folder may (or is still to be made). Judged as openTrustedSettings() judges.
SettingsTrust settingsTrust(const std::string &file);

// The settings file opened to read, when it may be used: the real file and its folder are
// judged on their open descriptors (openTrustedFile), so a file or a folder someone made
// writable to others, or put in the place of the checked one, is never read. A refusal has
// settingsTrust's error and openErrno 0; openErrno is ENOENT for a file not made yet (in a
// safe folder, or in none yet), else the errno of an open that failed.
OwnFile openTrustedSettings(const std::string &file);

struct SettingsLock {
    std::string path;   // the lock file; empty when no place for it can be had
    std::string error;  // then why not, in words for the user
    explicit operator bool() const { return !path.empty(); }
};

// The lock file of `kind` ("schedule", "save") for `file`.
SettingsLock settingsLockFile(const std::string &file, const std::string &kind);

// The same, with the fallback folder's parent given (for tests; settingsLockFile uses /tmp).
SettingsLock settingsLockFileIn(const std::string &file, const std::string &kind,
                                const std::string &fallbackParent);

// The socket of `kind` ("window") by which later copies reach the copy that holds that lock:
// always in the private folder /tmp/quillmorrow-<uid>, since a socket's path must be short and
// not every file system holds one, named after the same folder identity as a lock there.
SettingsLock settingsSocketFile(const std::string &file, const std::string &kind);
SettingsLock settingsSocketFileIn(const std::string &file, const std::string &kind,
                                  const std::string &fallbackParent);

// The real path of `file`: links and ".." resolved as far as the path exists.
std::string realSettingsPath(const std::string &file);

}  // namespace quill
