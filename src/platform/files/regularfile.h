#pragma once
// Reading a file that another user or a damaged setting may have made something else: a link
// to a device, a FIFO or a huge file. Only a regular file is read, it is never waited on, and
// no more than a bound is ever read.

#include <cstddef>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace quill {

struct FileStart {
    std::string bytes;   // the file's first bytes, at most the bound asked for
    bool whole = false;  // the bytes are the whole file
    std::string error;   // why nothing was read, in words for the user
};

// The first `limit` bytes of `path` (links followed). Anything but a regular file is an error:
// a device is not even opened, since opening some has effects of its own.
FileStart readRegularFile(const std::string &path, std::size_t limit);

struct OwnFile {
    int fd = -1;        // the open descriptor; the caller closes it
    int openErrno = 0;  // errno of an open that failed; 0 when the file opened but was refused
    std::string error;  // why there is no descriptor, in words for the user
    explicit operator bool() const { return fd >= 0; }
};

// Opens `path` with `flags` (O_CREAT with `mode`) without following a link and without waiting
// (O_NONBLOCK: a FIFO there neither blocks the open nor is kept), and keeps it only when it is
// a regular file of this user, so that nothing planted in a shared folder (a link to another
// file, a FIFO, another user's file) is written to.
OwnFile openOwnRegularFile(const std::string &path, int flags, mode_t mode);

// Why other users could change what the folder `folder` (of facts `info`) holds, in words for
// the user; empty when they could not. Safe is a folder of this user's or of root's (root can
// change anything anyway) that others may not write, or a sticky folder of this user's own.
std::string folderOpenToOthers(const struct stat &info, const std::string &folder);
// Why others could change the file of facts `info`; empty when it is a regular file of this
// user that others may not write.
std::string fileOpenToOthers(const struct stat &info);

// Opens `path` (`flags`, O_CREAT with `mode`) only where nobody but this user can change it:
// its folder is opened first and must pass folderOpenToOthers(), then the file is opened in
// that very folder, without following a link and without waiting, and must pass
// fileOpenToOthers(). Both are judged on what was opened, not on the names, so a name changed
// in between changes nothing; anything but a regular file is not even opened. openErrno is
// ENOENT when the file (or its folder) does not exist.
OwnFile openTrustedFile(const std::string &path, int flags, mode_t mode);

// Opens `path` for reading when it is a regular file of this user: anything else is not even
// opened (opening some devices has effects of its own), and the open never waits. A link is
// followed only when `followLink`. openErrno is ENOENT when there is no such file.
OwnFile openOwnFileToRead(const std::string &path, bool followLink);

}  // namespace quill
