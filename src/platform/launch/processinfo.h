#pragma once
// Facts about this process that start-up needs.

#include <optional>
#include <string>
#include <vector>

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

// The parent of process `processId` (field 4 of /proc/<pid>/stat); 0 when there is no such
// process.
int parentProcessOf(int processId);

// Sets variable `name` to `value` for this process alone: the programs it starts get the value
// it had before, or none when it had none. For a service this process must keep away from, such
// as a session bus that does not answer, while the user's programs may still try it. Call it
// before any thread is started.
void setVariableForThisProcessOnly(const std::string &name, const std::string &value);

// The environment of a program this process starts: ours, with every variable changed by
// setVariableForThisProcessOnly as it was, as "NAME=value" pointers that last until the next
// change of the environment, and no terminating null.
std::vector<char *> environmentForPrograms();

// `directory` with "/" appended unless it already ends in one.
std::string withTrailingSlash(std::string directory);

}  // namespace quill
