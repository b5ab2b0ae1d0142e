/*
 * Gives out bytes or descriptors for regular files only, and repeats the check on the open
 * descriptor because a name can change its target between two calls. readRegularFile() reads up to
 * a bound and closes the file itself. The two functions that return an OwnFile also require the
 * effective user to own the file, and leave an accepted descriptor open for the caller.
 */
#include "platform/files/regularfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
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
    // With a limit of 10 the buffer has 11 bytes. A file of 10 bytes fills 10 and is whole; a
    // longer one fills 11, is not whole, and is cut back to 10.
    start.bytes.resize(limit + 1);
    std::size_t filled = 0;
    // One read may return less than was asked for, so reading goes on until the buffer is full or
    // a read of 0 marks the end.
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
    // fstat describes the file that the descriptor holds, which a later rename cannot swap.
    FileStart start = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
        ? readOpened(fd, limit)
        : FileStart{{}, false, kNotRegular};
    ::close(fd);
    return start;
}

namespace {

OwnFile failedOpen(int error)
{
    // Under O_NOFOLLOW, open reports a link in the last place of the path as ELOOP, whose system
    // text would not tell the user much.
    return {-1, error, error == ELOOP ? "it is a symbolic link" : std::strerror(error)};
}

// Keeps `fd` when it is a regular file of this user; else closes it and says why.
OwnFile keepOwnRegular(int fd)
{
    struct stat info {};
    OwnFile refused;
    // openErrno stays 0 in each refusal, which sets it apart from an open that failed.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        refused.error = kNotRegular;
    else if (info.st_uid != ::geteuid())
        refused.error = "it belongs to another user";
    else
        return {fd, 0, ""};
    ::close(fd);
    return refused;
}

}  // namespace

OwnFile openOwnRegularFile(const std::string &path, int flags, mode_t mode)
{
    // With O_NONBLOCK, opening a FIFO for writing while nobody reads it fails at once instead of
    // waiting.
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    return fd < 0 ? failedOpen(errno) : keepOwnRegular(fd);
}

OwnFile openOwnFileToRead(const std::string &path, bool followLink)
{
    struct stat info {};
    // lstat describes the link itself, so an unwanted link is refused below in its own words; stat
    // describes what the link leads to.
    if ((followLink ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info)) != 0)
        return failedOpen(errno);
    if (!S_ISREG(info.st_mode))
        return {-1, 0, S_ISLNK(info.st_mode) ? "it is a symbolic link" : kNotRegular};
    // O_NOFOLLOW applies the link rule again, as a link may have taken the name since lstat.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC
                                            | (followLink ? 0 : O_NOFOLLOW));
    return fd < 0 ? failedOpen(errno) : keepOwnRegular(fd);
}

}  // namespace quill
