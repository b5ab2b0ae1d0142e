// A program for the launcher's tests: writes what it was started with to the file named by
// ARGV_RECORD, one "name value" per line, and exits. The file appears complete (rename).

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <unistd.h>

namespace {

// Collects the process state a launcher passes on (arguments, open descriptors, stdin, session,
// working directory, SIGPIPE, startup id) into one string, then writes it out in one go. The state
// is gathered before the output file is opened, so that file's descriptor is not listed; the one
// used to read the directory is skipped by number. Without ARGV_RECORD it exits with 0 and writes
// nothing.
std::string openDescriptors()
{
    std::string fds;
    DIR *dir = ::opendir("/proc/self/fd");
    if (!dir)
        return "?";
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && std::atoi(name.c_str()) != ::dirfd(dir))
            fds += (fds.empty() ? "" : ",") + name;
    }
    ::closedir(dir);
    return fds;
}

std::string linkTarget(const char *link)
{
    char target[PATH_MAX] = {};
    // readlink adds no terminator, so the string is built from the returned length; a failure
    // gives an empty string.
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    return n > 0 ? std::string(target, n) : std::string();
}

}  // namespace

int main(int argc, char **argv)
{
    const char *record = std::getenv("ARGV_RECORD");
    if (!record)
        return 0;
    std::string text;
    for (int i = 0; i < argc; ++i)
        text += std::string("arg ") + argv[i] + "\n";
    text += "fds " + openDescriptors() + "\n";
    text += "stdin " + linkTarget("/proc/self/fd/0") + "\n";
    text += std::string("sessionleader ") + (::getsid(0) == ::getpid() ? "yes" : "no") + "\n";
    text += "cwd " + linkTarget("/proc/self/cwd") + "\n";
    // A null new action only reads the current one. Exec resets caught signals to default but
    // keeps ignored ones, so "changed" shows an ignored SIGPIPE that was inherited.
    struct sigaction pipeAction {};
    ::sigaction(SIGPIPE, nullptr, &pipeAction);
    text += std::string("sigpipe ") + (pipeAction.sa_handler == SIG_DFL ? "default" : "changed") + "\n";
    const char *startupId = std::getenv("DESKTOP_STARTUP_ID");
    text += std::string("startupid ") + (startupId ? startupId : "(none)") + "\n";
    // The partial file sits beside the final one, keeping the rename within one directory; closing
    // first flushes the text before the final name appears.
    const std::string partial = std::string(record) + ".part";
    FILE *out = std::fopen(partial.c_str(), "w");
    if (!out)
        return 1;
    std::fputs(text.c_str(), out);
    std::fclose(out);
    return std::rename(partial.c_str(), record) == 0 ? 0 : 1;
}
