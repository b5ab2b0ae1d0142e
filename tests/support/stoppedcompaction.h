#pragma once
// Another copy of the program stopped (SIGSTOP, a debugger) in the middle of a compaction of the
// history: a child process that holds the file's exclusive lock, as a compaction does, and is
// stopped while it holds it. It is killed, and the lock let go, at end() or at the latest when
// the test is done with it.

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quill::test {

class StoppedCompaction {
public:
    explicit StoppedCompaction(const std::string &history) : child_(::fork())
    {
        if (child_ == 0) {
            const int fd = ::open(history.c_str(), O_RDWR);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
                ::_exit(1);
            ::raise(SIGSTOP);
            ::_exit(0);
        }
        int status = 0;
        stopped_ = child_ > 0 && ::waitpid(child_, &status, WUNTRACED) == child_ && WIFSTOPPED(status);
    }
    StoppedCompaction(const StoppedCompaction &) = delete;
    StoppedCompaction &operator=(const StoppedCompaction &) = delete;
    ~StoppedCompaction() { end(); }

    // Whether the child holds the lock, stopped.
    bool stopped() const { return stopped_; }

    void end()
    {
        if (child_ <= 0)
            return;
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
        child_ = -1;
    }

private:
    pid_t child_;
    bool stopped_ = false;
};

}  // namespace quill::test
