#include "platform/launch/readiedstart.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace quill {
namespace {

// quillmorrow-starter <boundary> <folder, or ""> <file> <argv of the program> (starter.cpp).
std::vector<char *> starterArguments(const std::string &starter, const std::string &boundary,
                                     const LaunchPlan &plan)
{
    std::vector<char *> argv{const_cast<char *>(starter.c_str()), const_cast<char *>(boundary.c_str()),
                             const_cast<char *>(plan.folder.c_str()),
                             const_cast<char *>(plan.file.c_str())};
    for (const std::string &word : plan.argv)
        argv.push_back(const_cast<char *>(word.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// A boundary before the epoch (a test's clock standing in the past) is one that has come.
std::string nanosecondsSinceEpoch(std::chrono::system_clock::time_point t)
{
    const auto count = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    return std::to_string(count > 0 ? count : 0);
}

// A file in memory holding the shared word, mapped here; its descriptor is kept past the ones
// the starter gets as its own (forkStarter() moves it there after the control socket), or -1.
int makeDecisionFile(int *&word)
{
    const int made = ::memfd_create("quillmorrow-start", MFD_CLOEXEC);
    if (made < 0)
        return -1;
    const int fd = ::fcntl(made, F_DUPFD_CLOEXEC, ReadiedStart::kDecisionDescriptor + 1);
    ::close(made);
    if (fd < 0 || ::ftruncate(fd, sizeof(int)) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    void *mapped = ::mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED) {
        ::close(fd);
        return -1;
    }
    word = static_cast<int *>(mapped);
    return fd;
}

// Gives `from` to the starter as `to`; a descriptor already there is kept open past the exec.
void keepAs(int from, int to)
{
    if (from == to)
        ::fcntl(to, F_SETFD, 0);
    else
        ::dup2(from, to);
}

// The starter's process, set up as a spawned program is (spawnsetup.h): a session of its own,
// /dev/null as standard input, `output` (or ours) as standard output and error, the control
// socket and the shared word as its descriptors 3 and 4 and none of ours past them, no blocked
// or ignored signals. Forked rather than spawned: a spawn returns only once the child has run
// its exec, so each start would wait for the child and then for this process to be run again,
// and on a machine with every core busy those waits, a hundred of them one after another, made
// the readying of a busy minute run past its boundary. A fork returns at once and the starters
// load side by side. Between the fork and the exec only async-signal-safe calls. An exec that
// fails ends the child before it claims anything: the start is one that ran nothing. Returns
// the process id, or -1 with errno set.
pid_t forkStarter(const char *starter, char **argv, char **environment, int output, int control,
                  int decisionFile)
{
    sigset_t all;
    sigset_t ours;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &ours);  // no handler of ours runs in the child
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid();
        const int input = ::open("/dev/null", O_RDONLY);
        if (input > STDIN_FILENO) {
            ::dup2(input, STDIN_FILENO);
            ::close(input);
        }
        if (output >= 0) {
            keepAs(output, STDOUT_FILENO);
            keepAs(output, STDERR_FILENO);
        }
        keepAs(control, ReadiedStart::kControlDescriptor);
        keepAs(decisionFile, ReadiedStart::kDecisionDescriptor);
        ::syscall(SYS_close_range, static_cast<unsigned>(ReadiedStart::kDecisionDescriptor) + 1, ~0U, 0U);
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        for (int signal = 1; signal < NSIG; ++signal)
            ::sigaction(signal, &byDefault, nullptr);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execve(starter, argv, environment);
        ::_exit(127);
    }
    const int error = errno;
    ::pthread_sigmask(SIG_SETMASK, &ours, nullptr);
    errno = error;
    return pid;
}

}  // namespace

ReadiedStart::ReadiedStart(const std::string &starter, const LaunchPlan &plan,
                           std::chrono::system_clock::time_point boundary, char **environment,
                           int output)
{
    const int decisionFile = makeDecisionFile(decision_);
    if (decisionFile < 0)
        return;
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        ::close(decisionFile);
        return;
    }
    ::fcntl(pair[0], F_SETFL, O_NONBLOCK);  // ours only: the starter waits on its end
    const std::string at = nanosecondsSinceEpoch(boundary);
    std::vector<char *> argv = starterArguments(starter, at, plan);
    // What a spawn would have refused at once: no starter to run.
    const pid_t pid = ::access(starter.c_str(), X_OK) == 0
        ? forkStarter(starter.c_str(), argv.data(), environment, output, pair[1], decisionFile)
        : -1;
    ::close(pair[1]);
    ::close(decisionFile);
    if (pid < 0) {
        ::close(pair[0]);
        return;
    }
    processId_ = pid;
    control_ = pair[0];
}

ReadiedStart::~ReadiedStart()
{
    cancel();
    if (decision_ != nullptr)
        ::munmap(decision_, sizeof(int));
}

ReadiedStart::ReadiedStart(ReadiedStart &&other) noexcept
    : processId_(std::exchange(other.processId_, -1)), control_(std::exchange(other.control_, -1)),
      decision_(std::exchange(other.decision_, nullptr))
{
}

ReadiedStart &ReadiedStart::operator=(ReadiedStart &&other) noexcept
{
    std::swap(processId_, other.processId_);
    std::swap(control_, other.control_);
    std::swap(decision_, other.decision_);
    return *this;
}

bool ReadiedStart::release()
{
    const char word = 'g';
    return control_ >= 0 && ::send(control_, &word, 1, MSG_NOSIGNAL) == 1;
}

int ReadiedStart::decision() const
{
    return decision_ != nullptr ? __atomic_load_n(decision_, __ATOMIC_SEQ_CST) : kWithdrawn;
}

bool ReadiedStart::execs() const { return decision() == kExecs; }

bool ReadiedStart::withdraw()
{
    int expected = kUndecided;
    if (decision_ != nullptr
        && !__atomic_compare_exchange_n(decision_, &expected, kWithdrawn, false, __ATOMIC_SEQ_CST,
                                        __ATOMIC_SEQ_CST))
        return expected == kWithdrawn;
    return true;
}

// The starter's end closes on exec (close-on-exec), so the end of the stream after it claimed
// its exec says the program runs; a failed exec sends its error number first. The end of the
// stream before that claim is a starter that ended (was killed) having run nothing. Our end is
// non-blocking: a starter that was stopped before its exec must not hold the caller.
std::optional<int> ReadiedStart::outcome()
{
    if (control_ < 0)
        return EBADF;
    int answer = 0;
    ssize_t heard = 0;
    do
        heard = ::recv(control_, &answer, sizeof answer, 0);
    while (heard < 0 && errno == EINTR);
    if (heard < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return std::nullopt;
    const int readError = errno;
    if (heard == sizeof answer) {
        cancel();
        return answer;
    }
    const bool ran = execs();
    cancel();
    // A starter that ended before it read its go-ahead (its exec failed, it was killed early)
    // leaves the byte unread, and the stream ends as a reset: it ended all the same.
    if (heard < 0 && readError != ECONNRESET)
        return readError;
    return ran ? 0 : kEndedUnstarted;
}

void ReadiedStart::cancel()
{
    withdraw();
    if (control_ >= 0)
        ::close(control_);
    control_ = -1;
}

}  // namespace quill
