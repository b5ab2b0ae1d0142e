/*
 * Opens files by path and judges what was really opened: fstat() on the descriptor has the last
 * word, whatever an earlier look at the name said. One entry point returns a file's first bytes
 * and closes it; the others hand an open descriptor to the caller, or close it and return the
 * reason for refusing. The strictest one judges the folder as well, and opens the file relative to
 * that folder's descriptor.
 */
#include "platform/files/regularfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quill {
namespace {

constexpr const char *kNotRegular = "it is not a regular file";

std::string reasonOf(int error) { return std::string("it cannot be read: ") + std::strerror(error); }

// Reads up to `limit` + 1 bytes, the one more telling whether there was more.
FileStart readOpened(int fd, std::size_t limit)
{
    FileStart start;
    start.bytes.resize(limit + 1);
    std::size_t filled = 0;
    // A read() may return fewer bytes than asked for, so it is repeated until the buffer is full
    // or the file ends. An error midway discards what was read so far.
    while (filled < start.bytes.size()) {
        const ssize_t got = ::read(fd, start.bytes.data() + filled, start.bytes.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {{}, false, reasonOf(errno)};
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    // With a limit of 10, a file of 10 bytes fills 10 and is whole; one of 11 fills 11, is not
    // whole, and is cut back to 10.
    start.whole = filled <= limit;
    start.bytes.resize(std::min(filled, limit));
    return start;
}

}  // namespace

FileStart readRegularFile(const std::string &path, std::size_t limit)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {{}, false, reasonOf(errno)};
    if (!S_ISREG(info.st_mode))
        return {{}, false, kNotRegular};
    // Checked again on what was opened, in case the name was changed in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {{}, false, reasonOf(errno)};
    FileStart start = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
        ? readOpened(fd, limit)
        : FileStart{{}, false, kNotRegular};
    ::close(fd);
    return start;
}

namespace {

OwnFile failedOpen(int error)
{
    // With O_NOFOLLOW, open() fails with ELOOP when the last name is a link; the system's own text
    // for it speaks of too many levels of links. The errno is passed on so that callers can tell
    // ENOENT from the rest.
    return {-1, error, error == ELOOP ? "it is a symbolic link" : std::strerror(error)};
}

// Keeps `fd` when it is a regular file of this user; else closes it and says why.
OwnFile keepOwnRegular(int fd)
{
    struct stat info {};
    OwnFile refused;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        refused.error = kNotRegular;
    else if (info.st_uid != ::geteuid())
        refused.error = "it belongs to another user";
    else
        return {fd, 0, ""};
    ::close(fd);
    // openErrno stays 0 here, which tells a refused file from one that failed to open.
    return refused;
}

}  // namespace

OwnFile openOwnRegularFile(const std::string &path, int flags, mode_t mode)
{
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    return fd < 0 ? failedOpen(errno) : keepOwnRegular(fd);
}

namespace {

// The group counts as others, even if this user is its sole member.
constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;

std::string octal(mode_t mode)
{
    char text[8];
    // The mask drops the file-type bits: 0100664 prints as 0664. Four digits at most remain, so
    // the buffer suffices.
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

OwnFile refusedBecause(std::string why) { return {-1, 0, std::move(why)}; }

}  // namespace

std::string folderOpenToOthers(const struct stat &info, const std::string &folder)
{
    if (!S_ISDIR(info.st_mode))
        return "its folder " + folder + " is not a folder";
    const bool mine = info.st_uid == ::geteuid();
    if (!mine && info.st_uid != 0)
        return "its folder " + folder + " belongs to another user";
    // In a sticky folder only a file's owner, the folder's owner or root may rename or delete the
    // file. A folder of mode 1777 therefore passes when it is this user's, but is refused when it
    // is root's, as /tmp usually is.
    if ((info.st_mode & kOthersWrite) != 0 && !(mine && (info.st_mode & S_ISVTX)))
        return "other users may write its folder " + folder + " (mode " + octal(info.st_mode) + ")";
    return {};
}

std::string fileOpenToOthers(const struct stat &info)
{
    if (!S_ISREG(info.st_mode))
        return kNotRegular;
    if (info.st_uid != ::geteuid())
        return "it belongs to another user";
    if ((info.st_mode & kOthersWrite) != 0)
        return "other users may write it (mode " + octal(info.st_mode) + ")";
    return {};
}

OwnFile openTrustedFile(const std::string &path, int flags, mode_t mode)
{
    const std::filesystem::path whole(path);
    // A bare name such as QUILLMO.LOG has no parent path, and open() would fail on an empty one.
    const std::string folder = whole.has_parent_path() ? whole.parent_path().string() : ".";
    const std::string name = whole.filename().string();
    // Named in full in what is said: "its folder ." would tell the user nothing.
    std::error_code ec;
    // Used in messages only; the folder is opened by the path as given. The error_code overload
    // keeps a failed lookup of the current directory from throwing.
    const std::string folderName = whole.is_relative()
        ? std::filesystem::absolute(whole, ec).parent_path().string()
        : folder;
    // O_PATH: a folder the user may search but not list is judged all the same.
    const int folderFd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return {-1, errno, "its folder " + folderName + " cannot be opened: " + std::strerror(errno)};
    struct stat info {};
    std::string refusal = ::fstat(folderFd, &info) == 0
        ? folderOpenToOthers(info, folderName)
        : "its folder " + folderName + " cannot be checked: " + std::strerror(errno);
    // Some devices act on being opened: only a regular file (or none yet) is opened at all.
    if (refusal.empty() && ::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0
        && !S_ISREG(info.st_mode))
        refusal = S_ISLNK(info.st_mode) ? "it is a symbolic link" : kNotRegular;
    if (!refusal.empty()) {
        ::close(folderFd);
        return refusedBecause(std::move(refusal));
    }
    const int fd = ::openat(folderFd, name.c_str(),
                            flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    // Saved before close(), which may overwrite errno.
    const int openError = errno;
    ::close(folderFd);
    if (fd < 0)
        return failedOpen(openError);
    // The name may have come to mean another file since fstatat(), so type, owner and mode are
    // judged on the descriptor.
    refusal = ::fstat(fd, &info) == 0 ? fileOpenToOthers(info) : kNotRegular;
    if (refusal.empty())
        return {fd, 0, ""};
    ::close(fd);
    return refusedBecause(std::move(refusal));
}

OwnFile openOwnFileToRead(const std::string &path, bool followLink)
{
    struct stat info {};
    // lstat() describes a link itself, so the link message below can arise only when links are not
    // followed.
    if ((followLink ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info)) != 0)
        return failedOpen(errno);
    if (!S_ISREG(info.st_mode))
        return {-1, 0, S_ISLNK(info.st_mode) ? "it is a symbolic link" : kNotRegular};
    // O_NOFOLLOW also catches a link put there after the lstat(); failedOpen() then gives the same
    // reason.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    // Type and owner are checked again on the descriptor. Write permission for others plays no
    // part here, unlike in openTrustedFile().
    return fd < 0 ? failedOpen(errno) : keepOwnRegular(fd);
}

}  // namespace quill
