// quillmorrow-starter: a start readied ahead of its minute (readiedstart.h). The launcher
// spawns it with the program's environment, a socket on descriptor 3 and
//     quillmorrow-starter <boundary> <folder, or ""> <file> <argv[0] of the program> <words> ...
// where <boundary> is the instant its minute begins on the wall clock, in nanoseconds since
// the epoch, and on descriptor 4 the file of the word it shares with the launcher. It waits for
// one byte on the socket (the go-ahead), then for the boundary on its own, claims the shared
// word for its exec, and then enters the folder and runs the file. The end of the stream, any
// further byte, or a word the launcher claimed first (a withdrawal) means run nothing. A
// failure to run is sent back as the error number; a boundary that only came after its minute
// had passed sends kMinutePassed, and one that came more than kLateBound late kTooLate.
// It is small on purpose: the exec that replaces it has next to nothing to tear down, so the
// program it starts loads as soon as the boundary comes.
//
// System calls only (no C++ library), so that it links against the C library alone.

#include "platform/launch/readiedstart.h"
#include "platform/launch/scripthead.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/timerfd.h>
#include <unistd.h>

extern char **environ;

namespace {

using quill::ReadiedStart;

constexpr int kControl = ReadiedStart::kControlDescriptor;
constexpr std::int64_t kSecond = 1'000'000'000;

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

bool parseNanoseconds(const char *text, std::int64_t &value)
{
    value = 0;
    if (*text == '\0')
        return false;
    for (; *text != '\0'; ++text) {
        if (*text < '0' || *text > '9' || value > (INT64_MAX - 9) / 10)
            return false;
        value = value * 10 + (*text - '0');
    }
    return true;
}

std::int64_t wallClockNow()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * kSecond + now.tv_nsec;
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

// A kernel timer that is never meant to expire: setting the clock cancels it, which wakes the
// wait below at once so that it aims again from what the clock says then.
int clockSetWatch()
{
    const int fd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0)
        return -1;
    itimerspec setting{};
    setting.it_value.tv_sec = wallClockNow() / kSecond + 365 * 24 * 3600;
    ::timerfd_settime(fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &setting, nullptr);
    return fd;
}

// Waits until the wall clock shows `boundary`, reading it again at every wakeup, so a clock
// that is set meanwhile (with the kernel's notice or, as libfaketime does, without it: the
// wait is a duration the clock gives) is followed. The wait is a kernel timer rather than a
// timeout of the poll itself, which the kernel lets run late by a thousandth of its length.
// False when the launcher withdrew the start first: it closed its end or sent another byte.
bool waitForBoundary(std::int64_t boundary)
{
    const int wait = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    int watch = clockSetWatch();
    for (std::int64_t now = wallClockNow(); now < boundary; now = wallClockNow()) {
        const std::int64_t rest = boundary - now;
        const itimerspec setting{{0, 0}, {static_cast<time_t>(rest / kSecond), static_cast<long>(rest % kSecond)}};
        if (::timerfd_settime(wait, 0, &setting, nullptr) != 0)
            return false;
        pollfd fds[3] = {{kControl, POLLIN, 0}, {watch, POLLIN, 0}, {wait, POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0 && errno != EINTR)
            return false;
        if (fds[0].revents != 0)
            return false;
        std::uint64_t expirations = 0;
        [[maybe_unused]] const ssize_t cleared = ::read(wait, &expirations, sizeof expirations);
        if (fds[1].revents != 0) {
            ::close(watch);
            watch = clockSetWatch();
        }
    }
    pollfd control{kControl, POLLIN, 0};
    return ::poll(&control, 1, 0) == 0;
}

int *mapDecision()
{
    void *mapped = ::mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED,
                          ReadiedStart::kDecisionDescriptor, 0);
    ::close(ReadiedStart::kDecisionDescriptor);
    return mapped == MAP_FAILED ? nullptr : static_cast<int *>(mapped);
}

// Takes the word from "undecided" to `decision`; false when the launcher withdrew first.
bool decide(int *word, int decision)
{
    int expected = ReadiedStart::kUndecided;
    return __atomic_compare_exchange_n(word, &expected, decision, false, __ATOMIC_SEQ_CST,
                                       __ATOMIC_SEQ_CST);
}

}  // namespace

int main(int argc, char **argv)
{
    std::int64_t boundary = 0;
    if (argc < 5 || ::fcntl(kControl, F_SETFD, FD_CLOEXEC) != 0 || !parseNanoseconds(argv[1], boundary))
        return 127;
    int *const decision = mapDecision();
    if (decision == nullptr || !heardTheWord() || !waitForBoundary(boundary))
        return 127;
    // Woken long after its minute (the machine slept, it was stopped): it runs nothing late.
    const std::int64_t late = wallClockNow() - boundary;
    if (late >= ReadiedStart::kLateBound.count() * kSecond) {
        if (!decide(decision, ReadiedStart::kWithdrawn))
            return 127;
        fail(late >= 60 * kSecond ? ReadiedStart::kMinutePassed : ReadiedStart::kTooLate);
    }
    if (!decide(decision, ReadiedStart::kExecs))
        return 127;
    const char *folder = argv[2];
    const char *file = argv[3];
    if (*folder != '\0' && ::chdir(folder) != 0)
        fail(errno);
    ::execve(file, argv + 4, environ);
    if (errno == ENOEXEC && isScriptWithoutInterpreterLine(file)) {
        // The same words after /bin/sh and the file: {"/bin/sh", file, words...}.
        argv[3] = const_cast<char *>("/bin/sh");
        argv[4] = const_cast<char *>(file);
        ::execve("/bin/sh", argv + 3, environ);
    }
    fail(errno);
}
