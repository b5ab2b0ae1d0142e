#pragma once
// The settings file, read and written value by value by its full path.
//
// Reads: a missing or unreadable file, section or key gives the default. Every read parses the
// file as it stands on disk at that moment; a caller that reads many values for one operation
// takes one snapshot with readProfile() and reads from it.
//
// Writes: each write (or batch of writes) takes the file's save lock, reads the file afresh,
// changes it and replaces it atomically: a temporary file in the same folder under a name no
// one can guess (mkostemp), given the old file's mode, fsync, rename. A crash or a full disk
// leaves either the old file or the new one, never a torn one. A failure is reported and
// leaves the old file as it was. Nothing is written to a file that settingsTrust() refuses
// or that the user made read-only.
//
// The save lock is a 0600 file of the user's own where settingsLockFile() puts it (beside the
// settings file, in its folder of the user's alone), present only while a write holds it; no
// other user can take it. A write waits for it at most about two seconds and then fails with
// nothing written. Reads take no lock, and read only a file settingsTrust() allows, judged at
// every read on the opened file and its folder: a refused file reads as empty, with why.

#include "platform/ini/inidocument.h"

#include <functional>
#include <string>
#include <string_view>

namespace quill {

// The outcome of a write; on failure `error` says why in words for the user.
struct ProfileStatus {
    bool ok = true;
    std::string error;
    explicit operator bool() const { return ok; }
    static ProfileStatus failure(std::string why) { return {false, std::move(why)}; }
};

// One parse of the file, with why a file that exists could not be read.
struct ProfileSnapshot {
    IniDocument doc;    // empty when the file is missing or could not be read
    std::string error;  // why a file that exists could not be read; empty when it was read
    explicit operator bool() const { return error.empty(); }
};

// One parse of the file as it is now; a missing file is an empty document, not a failure. For a
// large file the document keeps only what its reads can find, so its text() is not the file's.
ProfileSnapshot snapshotProfile(const std::string &file);
// The same with the file's bytes whole in text(), for a caller that compares them or writes
// them back.
ProfileSnapshot wholeProfile(const std::string &file);
// The same for a reader that takes an unreadable file as an empty one.
IniDocument readProfile(const std::string &file);

// Readers on a snapshot. The integer reader takes optional blanks, an optional sign and the
// leading digits (clamped to the int range); a value without digits reads as 0.
int profileInt(const IniDocument &doc, std::string_view section, std::string_view key, int def);
// At most capacity - 1 characters of the value (or of the default), counted as code points.
std::string profileString(const IniDocument &doc, std::string_view section, std::string_view key,
                          std::string_view def, std::size_t capacity);

// Applies `edit` to the file's current content under the lock and replaces the file once, so
// several writes land together or not at all. When `edit` fails, nothing is written.
ProfileStatus updateProfile(const std::string &file,
                            const std::function<ProfileStatus(IniDocument &)> &edit);

// One parse of the file taken under the writers' lock, for a check whose outcome decides what
// is done next. On failure (the lock or the read) the document is empty and `error` says why.
ProfileSnapshot readProfileLocked(const std::string &file);

struct SaveLockFile {
    std::string path;   // empty when no place for it can be had
    std::string error;  // then why not, in words for the user
    explicit operator bool() const { return !path.empty(); }
};

// Where the save lock of `file` lives.
SaveLockFile saveLockFile(const std::string &file);

// IniDocument::set as a status, for use inside updateProfile.
ProfileStatus setProfileValue(IniDocument &doc, std::string_view section, std::string_view key,
                              std::string_view value);

// The classic functions, each one operation on the file.
int GetPrivateProfileInt(std::string_view section, std::string_view key, int def,
                         const std::string &file);
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view def, std::size_t capacity,
                                    const std::string &file);
ProfileStatus WritePrivateProfileString(std::string_view section, std::string_view key,
                                        std::string_view value, const std::string &file);

}  // namespace quill
