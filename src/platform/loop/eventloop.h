#pragma once
// What a run waits on: descriptors that become readable, and timers. The same watches serve
// the windowless run, on a loop of its own that needs no toolkit, and the window, on the
// toolkit's loop. Every callback runs on the loop's thread, one at a time, and a callback may
// make or drop handles, its own included.

#include <chrono>
#include <functional>
#include <memory>

namespace quill {

class EventLoop {
public:
    using Callback = std::function<void()>;

    // A watch or a timer. Dropping it stops it, so no callback outlives what it calls.
    class Handle {
    public:
        virtual ~Handle() = default;
    };

    virtual ~EventLoop() = default;

    // Calls `onReadable` each time `fd` has something to read, until the handle is dropped.
    [[nodiscard]] virtual std::unique_ptr<Handle> whenReadable(int fd, Callback onReadable) = 0;
    // Calls `onTimeout` once, `delay` from now on the monotonic clock (at once for zero).
    [[nodiscard]] virtual std::unique_ptr<Handle> after(std::chrono::milliseconds delay,
                                                        Callback onTimeout) = 0;
    // Calls `work` once the callback that is running has returned.
    virtual void post(Callback work) = 0;

    // Runs callbacks until quit(), and returns the status quit() was given.
    virtual int run() = 0;
    virtual void quit(int status) = 0;
};

}  // namespace quill
