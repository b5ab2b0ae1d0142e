#pragma once
// The settings every process the launcher spawns gets (posixlauncher.h): a session of its own,
// /dev/null as standard input, our standard output and error or the pipe its output is
// captured in, no descriptor of ours past standard error (or past the one it is to keep), no
// blocked or ignored signals.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <unistd.h>

namespace quill {

class SpawnSetup {
public:
    // `folder`: where the process runs; empty for our own folder. `output`: the descriptor it
    // gets as standard output and error, or -1 for ours. `kept`: a descriptor of ours the
    // process gets as `keptAs`, or -1 for none; `alsoKept` one more it gets as `keptAs` + 1.
    explicit SpawnSetup(const std::string &folder, int output = -1, int kept = -1, int keptAs = -1,
                        int alsoKept = -1)
    {
        posix_spawn_file_actions_init(&actions);
        if (!folder.empty())
            posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        if (output >= 0) {
            posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
            posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
        }
        if (kept >= 0)
            posix_spawn_file_actions_adddup2(&actions, kept, keptAs);
        if (kept >= 0 && alsoKept >= 0)
            posix_spawn_file_actions_adddup2(&actions, alsoKept, ++keptAs);
        // Descriptors that other code opened without O_CLOEXEC must not leak either.
        posix_spawn_file_actions_addclosefrom_np(&actions, (kept >= 0 ? keptAs : STDERR_FILENO) + 1);
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes,
                                 POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes, &signals);
        sigfillset(&signals);
        posix_spawnattr_setsigdefault(&attributes, &signals);
    }
    ~SpawnSetup()
    {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSetup(const SpawnSetup &) = delete;
    SpawnSetup &operator=(const SpawnSetup &) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

}  // namespace quill
