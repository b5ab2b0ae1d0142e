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

// Why other users could change what `folder` holds; nothing when they cannot. Root's folders
// (/usr/bin, /opt/...) count as safe: root can change anything anyway.
std::optional<std::string> folderDistrust(const std::string &folder)
{
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return errno == ENOENT ? std::nullopt
                               : std::optional("its folder " + folder + " cannot be checked: "
                                               + std::strerror(errno));
    if (!S_ISDIR(info.st_mode))
        return "its folder " + folder + " is not a folder";
    const bool mine = info.st_uid == ::geteuid();
    if (!mine && info.st_uid != 0)
        return "its folder " + folder + " belongs to another user";
    if ((info.st_mode & kOthersWrite) != 0 && !(mine && (info.st_mode & S_ISVTX)))
        return "other users may write its folder " + folder + " (mode " + octal(info.st_mode) + ")";
    return std::nullopt;
}

// Why `path` (not followed when it is a link) may not be used; nothing when it may.
std::optional<std::string> entryDistrust(const std::string &path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return errno == ENOENT ? std::nullopt
                               : std::optional("it cannot be checked: " + std::string(std::strerror(errno)));
    const bool link = S_ISLNK(info.st_mode);
    if (!link && !S_ISREG(info.st_mode))
        return std::string("it is not a regular file");
    if (info.st_uid != ::geteuid())
        return link ? "it is a symbolic link that belongs to another user"
                    : "it belongs to another user";
    if (!link && (info.st_mode & kOthersWrite) != 0)
        return "other users may write it (mode " + octal(info.st_mode) + ")";
    return std::nullopt;
}

std::optional<std::string> placeDistrust(const std::string &path)
{
    if (auto why = folderDistrust(folderOf(path)))
        return why;
    return entryDistrust(path);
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

std::optional<std::string> settingsDistrust(const std::string &file)
{
    const std::string real = realSettingsPath(file);
    auto why = placeDistrust(fs::absolute(file).lexically_normal().string());
    if (!why && real != file)
        why = placeDistrust(real);
    if (!why)
        return std::nullopt;
    return "The settings file " + file + " is not used: " + *why + ".";
}

std::string settingsLockFileIn(const std::string &file, const std::string &kind,
                               const std::string &fallbackParent, std::string &error)
{
    error.clear();
    const std::string real = realSettingsPath(file);
    const std::string folder = folderOf(real);
    const std::string name = fs::path(real).filename().string();
    // A folder still to be made gets no lock elsewhere: once made, it would hold its own.
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        error = "Cannot find the folder " + folder + ": " + std::strerror(errno);
        return {};
    }
    if (isUsersAlone(info))
        return folder + "/." + name + "." + kind + ".lock";
    const RuntimeDir fallback = runtimeDirFrom(nullptr, fallbackParent);
    if (!fallback) {
        error = fallback.error;
        return {};
    }
    const std::string identity =
        std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + "/" + name;
    return fallback.path + "/" + runtimeFileNameForKey(kind, identity, ".lock");
}

std::string settingsLockFile(const std::string &file, const std::string &kind, std::string &error)
{
    return settingsLockFileIn(file, kind, "/tmp", error);
}

}  // namespace quill
