#pragma once
// Facts about this process that start-up needs.

#include <optional>
#include <string>

namespace quill {

// The running executable's full path, symbolic links resolved. It comes from /proc/self/exe,
// or where that cannot be read (no /proc) from the absolute path the program was started by.
// Nothing is ever guessed from the current folder, which another user may have filled: when
// neither source gives a path, the result is empty.
std::optional<std::string> executableFile();

// The same from the given sources: `procLink`, a link to the executable, and `startedAs`, the
// path the program was started by (may be null). Used with other sources by the tests.
std::optional<std::string> executableFile(const std::string &procLink, const char *startedAs);

// The folder that holds the running executable, ending in "/"; empty as executableFile().
std::optional<std::string> executableDirectory();

// How long ago process `processId` began, in seconds, from /proc (the boot-time clock, which no
// setting of the wall clock moves); nothing when there is no such process.
std::optional<double> processAgeSeconds(int processId);

// `directory` with "/" appended unless it already ends in one.
std::string withTrailingSlash(std::string directory);

}  // namespace quill
