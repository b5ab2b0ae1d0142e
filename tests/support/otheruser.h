#pragma once
// Another user for the tests of what other users can do to this one's files. Only root can
// act as another user; the tests that need one skip without.

#include <functional>
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quill::test {

// A user id no account on the machine uses; the kernel needs no account to check permissions.
inline constexpr uid_t kOtherUid = 20201;
inline constexpr uid_t kThirdUid = 20202;

inline bool canActAsOtherUser() { return ::geteuid() == 0; }

// Runs `work` in a child process as `uid` (and the group of the same number) and returns what
// it returned, or -1 when the child did not end normally.
inline int runAsUser(uid_t uid, const std::function<int()> &work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)
            ::_exit(125);
        ::_exit(work());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace quill::test
