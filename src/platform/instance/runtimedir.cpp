/*
 * Finds or makes the user's private folder and derives stable file names for use in it.
 * runtimeDirFrom picks the parent and leaves making and checking the folder to privateFolder,
 * whose refusals come back as an empty path with a reason. The names hold a hash of a key, so
 * processes that agree on the key agree on the file. Nothing is remembered between calls: the
 * folder is checked each time.
 */
#include "platform/instance/runtimedir.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>

namespace quill {
namespace {

// A folder of the user's own that no one else can enter, list or change.
bool isPrivateFolder(const struct stat &info)
{
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// A value that is unset, relative or open to others is no error; it only leads to the fallback.
bool isUsableParent(const char *xdgRuntimeDir)
{
    struct stat info {};
    return xdgRuntimeDir && xdgRuntimeDir[0] == '/' && ::stat(xdgRuntimeDir, &info) == 0
        && isPrivateFolder(info);
}

RuntimeDir refuse(const std::string &folder, const std::string &why)
{
    return {{}, "Cannot use the runtime folder " + folder + ": " + why};
}

// Creates `folder` 0700 when missing, then checks what is there without following a link.
RuntimeDir privateFolder(const std::string &folder)
{
    // The mode is set only on a folder made by this call. One that was already there is left as it
    // is and refused if its mode differs.
    if (::mkdir(folder.c_str(), 0700) == 0)
        ::chmod(folder.c_str(), 0700);  // the umask may have taken the owner's bits
    else if (errno != EEXIST)
        return refuse(folder, std::strerror(errno));
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0)
        return refuse(folder, std::strerror(errno));
    if (S_ISLNK(info.st_mode))
        return refuse(folder, "it is a symbolic link");
    if (!S_ISDIR(info.st_mode))
        return refuse(folder, "it is not a folder");
    if (info.st_uid != ::geteuid())
        return refuse(folder, "it belongs to another user");
    // The mask includes the setuid, setgid and sticky bits, so 01700 is refused, and so is 0500.
    if ((info.st_mode & 07777) != 0700)
        return refuse(folder, "its mode is not 0700");
    return {folder, {}};
}

// 64-bit FNV-1a: small, and the same in every build, unlike std::hash.
std::uint64_t stableHash(const std::string &text)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    // Bytes are taken as unsigned: a negative char would spread its sign over the upper bits and
    // change the hash between platforms.
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string canonicalOrAbsolute(const std::string &file)
{
    std::error_code ec;
    // Works for a file that does not exist yet, since only the existing part of the path is
    // resolved.
    const auto real = std::filesystem::weakly_canonical(file, ec);
    return ec ? std::filesystem::absolute(file, ec).lexically_normal().string() : real.string();
}

}  // namespace

RuntimeDir runtimeDirFrom(const char *xdgRuntimeDir, const std::string &fallbackParent)
{
    // Once this parent is chosen there is no second try: a refused folder inside it is reported,
    // not replaced by the fallback.
    if (isUsableParent(xdgRuntimeDir))
        return privateFolder(std::string(xdgRuntimeDir) + "/quillmorrow");
    return privateFolder(fallbackParent + "/quillmorrow-" + std::to_string(::geteuid()));
}

RuntimeDir runtimeDir() { return runtimeDirFrom(std::getenv("XDG_RUNTIME_DIR"), "/tmp"); }

std::string runtimeFileName(const std::string &kind, const std::string &settingsFile,
                            const std::string &extension)
{
    return runtimeFileNameForKey(kind, canonicalOrAbsolute(settingsFile), extension);
}

std::string runtimeFileNameForKey(const std::string &kind, const std::string &key,
                                  const std::string &extension)
{
    // Sixteen digits, padded with zeros, and the NUL.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(stableHash(key)));
    return kind + "-" + hex + extension;
}

}  // namespace quill
