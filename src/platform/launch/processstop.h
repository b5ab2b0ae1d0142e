#pragma once
// Ending a started program. Every program is started in a session and process group of its
// own, led by its first process, so a signal to the group reaches what it started too.

namespace quill {

// Sends `signal` to the process group led by `processId`, or to that process alone when it
// leads no group (a program that made a session of its own). False when neither is there.
bool signalProgram(int processId, int signal);

// Whether the process group led by `processId`, or that process, is still there.
bool programStillThere(int processId);

}  // namespace quill
