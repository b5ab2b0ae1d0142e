#include "platform/files/errorlog.h"

#include "platform/files/regularfile.h"
#include "platform/text/shown.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace quill {
namespace {

// Opens QUILLMO.LOG for appending, or says why it will not be written. O_NONBLOCK: opening a
// FIFO with no reader fails at once instead of waiting for one.
OwnFile openLog()
{
    return openOwnRegularFile(kLogFileName, O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK, 0666);
}

void toStandardError(std::string_view line)
{
    std::fprintf(stderr, "%s\n", shown(line).c_str());
}

}  // namespace

ErrorLog::ErrorLog(std::size_t maxLines) : maxLines_(maxLines) {}

ErrorLog::~ErrorLog()
{
    if (leftOut_ > 0)
        write("Error: " + std::to_string(leftOut_) + " more errors were not logged");
    if (fd_ >= 0)
        ::close(fd_);
}

bool ErrorLog::append(std::string_view line)
{
    if (lines_ >= maxLines_) {
        ++leftOut_;
        return false;
    }
    ++lines_;
    return write(line);
}

bool ErrorLog::write(std::string_view line)
{
    if (!opened_) {
        opened_ = true;
        const OwnFile log = openLog();
        fd_ = log.fd;
        if (!log)
            std::fprintf(stderr, "Not writing %s: %s\n", kLogFileName, shown(log.error).c_str());
    }
    // O_APPEND makes each line one write at the end, even with two copies logging at once.
    std::string record = shown(line);
    record += "\r\n";
    if (fd_ >= 0 && ::write(fd_, record.data(), record.size()) == static_cast<ssize_t>(record.size()))
        return true;
    toStandardError(line);
    return false;
}

bool appendLogLine(std::string_view line) { return ErrorLog().append(line); }

}  // namespace quill
