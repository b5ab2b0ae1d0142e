#include "platform/files/errorlog.h"

#include "platform/files/regularfile.h"
#include "platform/text/shown.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace quill {
namespace {

// Opens QUILLMO.LOG for appending, or says why it will not be written: only where the settings
// file would be trusted (openTrustedFile), so that no other user can change or forge what it
// says; a new one is the user's alone to read.
OwnFile openLog()
{
    return openTrustedFile(kLogFileName, O_WRONLY | O_CREAT | O_APPEND, 0600);
}

}  // namespace

void writeStandardErrorLine(std::string_view line)
{
    std::string record = shown(line);
    record += '\n';
    std::fwrite(record.data(), 1, record.size(), stderr);
}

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
    writeStandardErrorLine(line);
    return false;
}

bool appendLogLine(std::string_view line) { return ErrorLog().append(line); }

}  // namespace quill
