// prefork_floor <boundary, seconds since the epoch> <count> <program> <arguments...>
//
// The floor of starts readied ahead: a second before the boundary it forks `count` children,
// and each sleeps until the boundary on its own (clock_nanosleep with TIMER_ABSTIME) and then
// execs the program. Nothing of the parent is needed at the boundary; the children wake on
// their own timers and exec side by side.

#include "floorclock.h"

#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

int main(int argc, char **argv)
{
    if (argc < 4)
        return 2;
    const int count = std::atoi(argv[2]);
    const long long boundary = secondsArgument(argv[1]);
    sleepUntilWallClock(boundary - 1000000000LL);
    for (int i = 0; i < count; ++i) {
        if (::fork() == 0) {
            sleepUntilWallClock(boundary);
            ::execve(argv[3], argv + 3, environ);
            ::_exit(127);
        }
    }
    while (::wait(nullptr) > 0) {
    }
    return 0;
}
