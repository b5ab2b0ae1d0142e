#pragma once
// Reading a file that another user or a damaged setting may have made something else: a link
// to a device, a FIFO or a huge file. Only a regular file is read, it is never waited on, and
// no more than a bound is ever read.

#include <cstddef>
#include <string>

namespace quill {

struct FileStart {
    std::string bytes;      // the file's first bytes, at most the bound asked for
    bool whole = false;     // the bytes are the whole file
    std::string error;      // why nothing was read, in words for the user
};

// The first `limit` bytes of `path` (links followed). Anything but a regular file is an error:
// a device is not even opened, since opening some has effects of its own.
FileStart readRegularFile(const std::string &path, std::size_t limit);

}  // namespace quill
