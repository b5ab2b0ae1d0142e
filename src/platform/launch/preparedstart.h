#pragma once
// A start made ready ahead of its minute: a small starter process (quillmorrow-starter, see
// starter.cpp) that has been spawned with everything the start needs and waits for the word to
// run the program. At the minute the launcher only has to say the word, to as many starters as
// the minute has starts; each exec then replaces a process with next to nothing to tear down,
// and the programs load side by side on the machine's cores instead of one after another.
//
// The starter is set up as a spawned program is (posixlauncher.h): a session of its own,
// /dev/null as standard input, the output the program is to have, none of our other descriptors (the locks and sockets of this
// copy are not kept open by it), no blocked or ignored signals, our environment (with the
// start's own startup id). It enters the plan's folder and runs the plan's file only when
// released; a file the system refuses as a script without a #! line runs with /bin/sh. Until
// then it runs nothing of the user's, and it ends at once, running nothing, when it is dropped
// or when this process ends.

#include "platform/launch/launchplan.h"

#include <string>

namespace quill {

class PreparedStart {
public:
    // Where the starter finds its end of the socket pair it waits on.
    static constexpr int kControlDescriptor = 3;

    // Spawns `starter` for the plan, with `environment` (NAME=value, ending in a null pointer)
    // for the program and `output` as its standard output and error (-1: ours), which the
    // program keeps; check ready(). Runs nothing of the plan.
    PreparedStart(const std::string &starter, const LaunchPlan &plan, char **environment,
                  int output = -1);
    // A starter that was not released ends without running anything; who collects it is the
    // caller's (processId()).
    ~PreparedStart() { cancel(); }
    PreparedStart(PreparedStart &&other) noexcept;
    PreparedStart &operator=(PreparedStart &&other) noexcept;
    PreparedStart(const PreparedStart &) = delete;
    PreparedStart &operator=(const PreparedStart &) = delete;

    // False when no starter could be spawned (no such file, too many processes).
    bool ready() const { return processId_ > 0; }
    int processId() const { return processId_; }

    // Tells the starter to run the program; returns at once. False when the starter is no
    // longer there to hear it: then it runs nothing.
    bool release();
    // After release(): waits until the program runs, and gives 0, or the error number that
    // kept it from running (the starter then ends at once with status 127).
    int outcome();
    // Tells a starter that was not released to end without running anything.
    void cancel();

private:
    int processId_ = -1;
    int control_ = -1;  // our end of the socket pair the starter waits on
};

}  // namespace quill
