#pragma once
// The event loop on the toolkit's own: the window's run waits here, and so does the windowless
// run while it still has an application object. A watch is a socket notifier, a timer a precise
// one-shot timer, a posted call a queued one; run() is the application's exec().

#include "platform/loop/eventloop.h"

#include <QObject>

#include <memory>

namespace quill {

class QtEventLoop : public EventLoop {
public:
    // Make it after the application object and drop it before.
    QtEventLoop();
    ~QtEventLoop() override;
    QtEventLoop(const QtEventLoop &) = delete;
    QtEventLoop &operator=(const QtEventLoop &) = delete;

    [[nodiscard]] std::unique_ptr<Handle> whenReadable(int fd, Callback onReadable) override;
    [[nodiscard]] std::unique_ptr<Handle> after(std::chrono::milliseconds delay,
                                                Callback onTimeout) override;
    // Safe from any thread: the call is queued to the loop's thread.
    void post(Callback work) override;

    int run() override;
    void quit(int status) override;

private:
    // What the watches and timers belong to, so none is left over when the loop goes.
    std::unique_ptr<QObject> owner_;
};

}  // namespace quill
