#include "platform/instance/settingsplace.h"

#include "platform/instance/runtimedir.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace quill {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;

std::string octal(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

std::string folderOf(const std::string &path)
{
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Whether other users could change what `folder` holds (the error says how). Root's folders
// (/usr/bin, /opt/...) count as safe: root can change anything anyway.
SettingsTrust folderTrust(const std::string &folder)
{
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return {errno == ENOENT ? ""
                                : "its folder " + folder + " cannot be checked: " + std::strerror(errno)};
    if (!S_ISDIR(info.st_mode))
        return {"its folder " + folder + " is not a folder"};
    const bool mine = info.st_uid == ::geteuid();
    if (!mine && info.st_uid != 0)
        return {"its folder " + folder + " belongs to another user"};
    if ((info.st_mode & kOthersWrite) != 0 && !(mine && (info.st_mode & S_ISVTX)))
        return {"other users may write its folder " + folder + " (mode " + octal(info.st_mode) + ")"};
    return {};
}

// Whether `path` (not followed when it is a link) may be used.
SettingsTrust entryTrust(const std::string &path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return {errno == ENOENT ? "" : "it cannot be checked: " + std::string(std::strerror(errno))};
    const bool link = S_ISLNK(info.st_mode);
    if (!link && !S_ISREG(info.st_mode))
        return {"it is not a regular file"};
    if (info.st_uid != ::geteuid())
        return {link ? "it is a symbolic link that belongs to another user"
                     : "it belongs to another user"};
    if (!link && (info.st_mode & kOthersWrite) != 0)
        return {"other users may write it (mode " + octal(info.st_mode) + ")"};
    return {};
}

SettingsTrust placeTrust(const std::string &path)
{
    const SettingsTrust folder = folderTrust(folderOf(path));
    return folder ? entryTrust(path) : folder;
}

// A folder only this user can make names in: the user's own, closed to others' writes.
bool isUsersAlone(const struct stat &folder)
{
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

SettingsTrust settingsTrust(const std::string &file)
{
    const std::string real = realSettingsPath(file);
    SettingsTrust trust = placeTrust(fs::absolute(file).lexically_normal().string());
    if (trust && real != file)
        trust = placeTrust(real);
    if (trust)
        return {};
    return {"The settings file " + file + " is not used: " + trust.error + "."};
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
