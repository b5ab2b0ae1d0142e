#pragma once
// Ends the event loop cleanly on SIGTERM and SIGINT, as a user service is stopped.
//
// A signal handler may do next to nothing, so the handler only writes a byte into a pipe, and
// the event loop reads it and quits with status 0.

#include "platform/loop/eventloop.h"

#include <memory>

namespace quill {

class QuitOnSignal {
public:
    // Installs the handlers; make one before the loop runs.
    explicit QuitOnSignal(EventLoop &loop);
    ~QuitOnSignal();
    QuitOnSignal(const QuitOnSignal &) = delete;
    QuitOnSignal &operator=(const QuitOnSignal &) = delete;

private:
    void onSignal();

    EventLoop &loop_;
    std::unique_ptr<EventLoop::Handle> watch_;
};

}  // namespace quill
