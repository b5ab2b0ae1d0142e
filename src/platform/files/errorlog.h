#pragma once
// QUILLMO.LOG in the current directory: one line per error, ended by CR LF.
//
// The current directory may be shared with other users, so the log is opened without following
// a symbolic link and without blocking, and only a regular file of the user's own that others
// may not write, in a folder others may not write, is written (a new one with mode 0600).
// Anything else there (a link planted towards another file, a FIFO, a folder, another user's
// file, a folder open to all) is reported on standard error with the lines themselves, and the
// program goes on.

#include <cstddef>
#include <string>
#include <string_view>

namespace quill {

inline constexpr const char *kLogFileName = "QUILLMO.LOG";

// The lines of one run of errors (a start-up): the log is opened once, at the first line, and
// closed at the end. After `maxLines` lines the rest are only counted, and one closing line
// says how many were left out, so a damaged settings file cannot flood the disk.
class ErrorLog {
public:
    static constexpr std::size_t kDefaultMaxLines = 200;

    explicit ErrorLog(std::size_t maxLines = kDefaultMaxLines);
    ~ErrorLog();
    ErrorLog(const ErrorLog &) = delete;
    ErrorLog &operator=(const ErrorLog &) = delete;

    // Returns whether the log took the line (a line only counted is not taken).
    bool append(std::string_view line);

private:
    bool write(std::string_view line);

    std::size_t maxLines_;
    std::size_t lines_ = 0;
    std::size_t leftOut_ = 0;
    bool opened_ = false;
    int fd_ = -1;
};

// Writes `line` and a line end to standard error whole, as shown() shows it: a NUL in it (a task
// name may hold one) does not end it, as it would end printf's %s, and no control reaches the
// terminal.
void writeStandardErrorLine(std::string_view line);

// Appends `line` and CR LF to QUILLMO.LOG in the current directory, as a run of one line. When
// the log cannot be written the line goes to standard error instead, with the reason. Returns
// whether the log took it.
bool appendLogLine(std::string_view line);

}  // namespace quill
