// spawn_floor <boundary, seconds since the epoch> <count> <program> <arguments...>
//
// The floor of a scheduler that starts a minute's programs when it wakes at the boundary:
// it sleeps until the boundary on the wall clock (clock_nanosleep with TIMER_ABSTIME), then
// posix_spawns the program `count` times, one after another, and waits for them all. Each
// posix_spawn returns once its child has called exec, so the starts follow one another.

#include "floorclock.h"

#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

int main(int argc, char **argv)
{
    if (argc < 4)
        return 2;
    const int count = std::atoi(argv[2]);
    sleepUntilWallClock(secondsArgument(argv[1]));
    for (int i = 0; i < count; ++i) {
        pid_t pid = 0;
        ::posix_spawn(&pid, argv[3], nullptr, nullptr, argv + 3, environ);
    }
    while (::wait(nullptr) > 0) {
    }
    return 0;
}
