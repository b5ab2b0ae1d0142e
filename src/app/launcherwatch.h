#pragma once
// Collects each program the launcher started as soon as it ends, what it prints as it prints
// it, and the answer of each readied start as soon as it comes: the event loop watches the
// launcher's end, output and outcome descriptors, so no zombie outlives its program, no
// program waits on a full pipe (past the kept size only until its next rest, outputcapture.h),
// no answer waits for the next minute, and nothing polls.

#include "platform/loop/eventloop.h"

#include <memory>

namespace quill {

class PosixLauncher;

class LauncherWatch {
public:
    LauncherWatch(EventLoop &loop, PosixLauncher &launcher);

private:
    std::unique_ptr<EventLoop::Handle> ends_;
    std::unique_ptr<EventLoop::Handle> output_;
    std::unique_ptr<EventLoop::Handle> outcomes_;
};

}  // namespace quill
