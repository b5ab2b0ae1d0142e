// quillmorrow-starter: a start readied ahead of its minute (preparedstart.h). The launcher
// spawns it with the program's environment, a socket on descriptor 3 and
//     quillmorrow-starter <folder, or ""> <file> <argv[0] of the program> <words> ...
// It waits for one byte on the socket, then enters the folder and runs the file; the end of
// the stream instead means run nothing. A failure to run is sent back as the error number.
// It is small on purpose: the exec that replaces it has next to nothing to tear down, so the
// program it starts loads as soon as the byte comes.
//
// System calls only (no C++ library), so that it links against the C library alone.

#include "platform/launch/preparedstart.h"
#include "platform/launch/scripthead.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int kControl = quill::PreparedStart::kControlDescriptor;

// Read as the launcher reads it after a spawn the system refused (posixlauncher.cpp).
bool isScriptWithoutInterpreterLine(const char *file)
{
    const int fd = ::open(file, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    char head[quill::kScriptHeadLength];
    const ssize_t length = ::read(fd, head, sizeof head);
    ::close(fd);
    return length >= 0 && quill::isScriptWithoutInterpreterLine(head, static_cast<std::size_t>(length));
}

[[noreturn]] void fail(int error)
{
    [[maybe_unused]] const ssize_t written = ::write(kControl, &error, sizeof error);
    ::_exit(127);
}

bool heardTheWord()
{
    char word = 0;
    ssize_t heard = 0;
    do
        heard = ::read(kControl, &word, 1);
    while (heard < 0 && errno == EINTR);
    return heard == 1;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 4 || ::fcntl(kControl, F_SETFD, FD_CLOEXEC) != 0)
        return 127;
    if (!heardTheWord())
        return 127;
    const char *folder = argv[1];
    const char *file = argv[2];
    if (*folder != '\0' && ::chdir(folder) != 0)
        fail(errno);
    ::execve(file, argv + 3, environ);
    if (errno == ENOEXEC && isScriptWithoutInterpreterLine(file)) {
        // The same words after /bin/sh and the file: {"/bin/sh", file, words...}.
        argv[2] = const_cast<char *>("/bin/sh");
        argv[3] = const_cast<char *>(file);
        ::execve("/bin/sh", argv + 2, environ);
    }
    fail(errno);
}
