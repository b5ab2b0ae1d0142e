#include "platform/instance/settingsplace.h"

#include "platform/instance/runtimedir.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace quill {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;

std::string folderOf(const std::string &path)
{
    const fs::path parent = fs::path(path).parent_path();
    // A bare name such as "a.ini" has no parent part and lies in the current folder.
    return parent.empty() ? std::string(".") : parent.string();
}

// Whether other users could change what `folder` holds (the error says how).
SettingsTrust folderTrust(const std::string &folder)
{
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return {errno == ENOENT ? ""
                                : "its folder " + folder + " cannot be checked: " + std::strerror(errno)};
    return {folderOpenToOthers(info, folder)};
}

// Whether `path` (not followed when it is a link) may be used: a link of the user's own in a
// safe folder is a name only the user could have put there.
SettingsTrust entryTrust(const std::string &path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return {errno == ENOENT ? "" : "it cannot be checked: " + std::string(std::strerror(errno))};
    if (!S_ISLNK(info.st_mode))
        return {fileOpenToOthers(info)};
    return {info.st_uid == ::geteuid() ? "" : "it is a symbolic link that belongs to another user"};
}

SettingsTrust placeTrust(const std::string &path)
{
    const SettingsTrust folder = folderTrust(folderOf(path));
    return folder ? entryTrust(path) : folder;
}

// A file that could not be opened for another reason (no permission, no descriptor left) is
// no less trusted: its read fails and says so.
bool isRefusal(const OwnFile &opened)
{
    return !opened && (opened.openErrno == 0 || opened.openErrno == ELOOP);
}

SettingsTrust refusal(const std::string &file, const std::string &why)
{
    return {"The settings file " + file + " is not used: " + why + "."};
}

// A folder only this user can make names in: the user's own, closed to others' writes.
bool isUsersAlone(const struct stat &folder)
{
    // Stricter than folderTrust: root's folders and sticky ones open to others do not qualify. The
    // owner's write bit is needed because the lock file has to be created here.
    return S_ISDIR(folder.st_mode) && folder.st_uid == ::geteuid()
        && (folder.st_mode & kOthersWrite) == 0 && (folder.st_mode & S_IWUSR) != 0;
}

}  // namespace

std::string realSettingsPath(const std::string &file)
{
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(fs::absolute(file, ec), ec);
    return ec ? file : real.string();
}

// The path as given is checked by its names only where it differs from the real one, for the
// link on the way; the real file and its folder are judged on what is opened.
OwnFile openTrustedSettings(const std::string &file)
{
    const std::string real = realSettingsPath(file);
    const std::string given = fs::absolute(file).lexically_normal().string();
    if (given != real) {
        if (const SettingsTrust link = placeTrust(given); !link)
            return {-1, 0, refusal(file, link.error).error};
    }
    OwnFile opened = openTrustedFile(real, O_RDONLY, 0);
    if (isRefusal(opened)) {
        opened.error = refusal(file, opened.error).error;
        opened.openErrno = 0;
    }
    return opened;
}

SettingsTrust settingsTrust(const std::string &file)
{
    const OwnFile opened = openTrustedSettings(file);
    if (opened) {
        ::close(opened.fd);
        return {};
    }
    return {isRefusal(opened) ? opened.error : ""};
}

namespace {

// The settings file's folder, identified as every copy finds it: its device and inode, and the
// file's name in it, with the folder's facts.
struct SettingsIdentity {
    std::string folder;
    std::string name;
    std::string key;
    struct stat folderInfo {};
    std::string error;
};

SettingsIdentity settingsIdentity(const std::string &file)
{
    SettingsIdentity identity;
    const std::string real = realSettingsPath(file);
    identity.folder = folderOf(real);
    identity.name = fs::path(real).filename().string();
    if (::stat(identity.folder.c_str(), &identity.folderInfo) != 0) {
        identity.error = "Cannot find the folder " + identity.folder + ": " + std::strerror(errno);
        return identity;
    }
    identity.key = std::to_string(identity.folderInfo.st_dev) + ":"
        + std::to_string(identity.folderInfo.st_ino) + "/" + identity.name;
    return identity;
}

}  // namespace

SettingsLock settingsLockFileIn(const std::string &file, const std::string &kind,
                                const std::string &fallbackParent)
{
    // A folder still to be made gets no lock elsewhere: once made, it would hold its own.
    const SettingsIdentity identity = settingsIdentity(file);
    if (!identity.error.empty())
        return {"", identity.error};
    if (isUsersAlone(identity.folderInfo))
        return {identity.folder + "/." + identity.name + "." + kind + ".lock", ""};
    const RuntimeDir fallback = runtimeDirFrom(nullptr, fallbackParent);
    if (!fallback)
        return {"", fallback.error};
    return {fallback.path + "/" + runtimeFileNameForKey(kind, identity.key, ".lock"), ""};
}

SettingsLock settingsSocketFileIn(const std::string &file, const std::string &kind,
                                  const std::string &fallbackParent)
{
    const SettingsIdentity identity = settingsIdentity(file);
    if (!identity.error.empty())
        return {"", identity.error};
    const RuntimeDir folder = runtimeDirFrom(nullptr, fallbackParent);
    if (!folder)
        return {"", folder.error};
    return {folder.path + "/" + runtimeFileNameForKey(kind, identity.key, ".socket"), ""};
}

SettingsLock settingsSocketFile(const std::string &file, const std::string &kind)
{
    return settingsSocketFileIn(file, kind, "/tmp");
}

SettingsLock settingsLockFile(const std::string &file, const std::string &kind)
{
    return settingsLockFileIn(file, kind, "/tmp");
}

}  // namespace quill
