#pragma once
// A start made ready ahead of its minute: a small starter process (quillmorrow-starter, see
// starter.cpp) that has been started with everything the start needs and the instant its
// minute begins. Once given the go-ahead, it waits for that instant on its own, on the wall
// clock, and runs the program then: the minute's starts need nothing of this process at the
// boundary, and the programs load side by side on the machine's cores instead of one after
// another. Until the boundary the start can still be withdrawn (cancel()).
//
// The starter is set up as a spawned program is (posixlauncher.h): a session of its own,
// /dev/null as standard input, the output the program is to have, none of our other
// descriptors (the locks and sockets of this
// copy are not kept open by it), no blocked or ignored signals, our environment (with the
// start's own startup id). It enters the plan's folder and runs the plan's file only at the
// boundary; a file the system refuses as a script without a #! line runs with /bin/sh. Until
// then it runs nothing of the user's, and it ends at once, running nothing, when it is
// withdrawn or when this process ends. It is forked, not spawned, so that readying many
// starts waits for none of them (readiedstart.cpp); one whose exec fails ends having run
// nothing, as a killed one does (kEndedUnstarted).

#include "platform/launch/launchplan.h"

#include <chrono>
#include <optional>
#include <string>

namespace quill {

class ReadiedStart {
public:
    // Where the starter finds its end of the socket pair it waits on, and the shared word.
    static constexpr int kControlDescriptor = 3;
    static constexpr int kDecisionDescriptor = 4;
    // The shared word: nothing decided yet, the starter execs, the start was withdrawn.
    enum Decision : int {
        kUndecided = 0,
        kExecs = 1,
        kWithdrawn = 2
    };
    // What the starter answers when its boundary came only after its minute had passed (the
    // machine slept through it): it ran nothing, and the minute counts as missed.
    static constexpr int kMinutePassed = -1;
    // What outcome() gives for a starter that ended before it claimed its exec (killed): it
    // ran nothing.
    static constexpr int kEndedUnstarted = -3;
    // What the starter answers when it woke later than kLateBound after its boundary
    // (stopped, or a machine too busy to run it): it ran nothing rather than run late.
    static constexpr int kTooLate = -4;
    static constexpr std::chrono::seconds kLateBound{3};

    // Starts `starter` for the plan and the minute that begins at `boundary`, with
    // `environment` (NAME=value, ending in a null pointer) for the program and `output` as its
    // standard output and error (-1: ours), which the program keeps; check ready(). Runs
    // nothing of the plan.
    ReadiedStart(const std::string &starter, const LaunchPlan &plan,
                 std::chrono::system_clock::time_point boundary, char **environment,
                 int output = -1);
    // A starter that was not released ends without running anything; who collects it is the
    // caller's (processId()).
    ~ReadiedStart();
    ReadiedStart(ReadiedStart &&other) noexcept;
    ReadiedStart &operator=(ReadiedStart &&other) noexcept;
    ReadiedStart(const ReadiedStart &) = delete;
    ReadiedStart &operator=(const ReadiedStart &) = delete;

    // False when no starter could be started (no such file, too many processes).
    bool ready() const { return processId_ > 0; }
    int processId() const { return processId_; }
    // Readable once the starter has answered (the program runs, or why not).
    int controlDescriptor() const { return control_; }

    // The go-ahead: the starter runs the program at its boundary unless it is withdrawn
    // first; returns at once. False when the starter is no longer there to hear it.
    bool release();
    // Never waits. Nothing while the starter has not answered; else 0 once the program runs,
    // kMinutePassed, kTooLate, kEndedUnstarted, or the error number that kept it from running
    // (the starter then ends with status 127).
    std::optional<int> outcome();
    // Withdraws the start unless its starter has claimed its exec: true when it will run
    // nothing (withdrawn now or before), false when the program runs or is about to.
    bool withdraw();
    // Whether the starter has claimed its exec: the program runs, or failed to.
    bool execs() const;
    // Lets the starter go: withdraws it when it can, and closes our end (a starter that has
    // claimed its exec runs on).
    void cancel();

private:
    int decision() const;

    int processId_ = -1;
    int control_ = -1;         // our end of the socket pair the starter waits on
    int *decision_ = nullptr;  // the shared word (Decision), mapped from the starter's memory file
};

}  // namespace quill
