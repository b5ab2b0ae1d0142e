// A task's program for the soak test: the first thing it does is read the wall clock, then it
// appends "<task id> <nanoseconds since the epoch>" to the file named by its second argument,
// in one write to a descriptor opened with O_APPEND, so that lines of programs running at the
// same moment never mix.

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (argc != 3)
        return 2;
    char line[128];
    const long long nanoseconds = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    const int length = std::snprintf(line, sizeof line, "%s %lld\n", argv[1], nanoseconds);
    if (length <= 0 || length >= static_cast<int>(sizeof line))
        return 2;
    const int fd = ::open(argv[2], O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return 1;
    const bool whole = ::write(fd, line, length) == length;
    return ::close(fd) == 0 && whole ? 0 : 1;
}
