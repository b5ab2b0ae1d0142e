#include "errorlog.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace quill {

bool appendLogLine(std::string_view line)
{
    const std::string record = std::string(line) + "\r\n";
    // O_APPEND makes each line one write at the end, even with two copies logging at once.
    const int fd = ::open(kLogFileName, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    bool written = false;
    if (fd >= 0) {
        written = ::write(fd, record.data(), record.size()) == static_cast<ssize_t>(record.size());
        written = ::close(fd) == 0 && written;
    }
    if (!written)
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    return written;
}

}  // namespace quill
