/*
 * Hands program starts from the caller to a thread that does the X work. started() queues a
 * request under the mutex and writes to an eventfd; run() takes the whole queue, lets StylerLoop
 * pass it and the X events to the session, then sleeps in poll. The destructor wakes the thread
 * the same way and joins it.
 */
#include "platform/x11/x11windowstyler.h"

#include "platform/x11/x11stylesession.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace quill {
namespace {

using Clock = std::chrono::steady_clock;

// Gives poll its timeout, with -1 for no limit. Rounding up keeps poll from waking just too early:
// 0.4 ms left becomes 1, not 0.
int millisecondsUntil(std::optional<Clock::time_point> when)
{
    if (!when)
        return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*when - Clock::now()).count();
    return static_cast<int>(std::max<long long>(left, 0));
}

// The styler thread's state: the display, connected at the first start that wants it and
// again after the server went away, and the session on it.
class StylerLoop {
public:
    void take(std::vector<StyleRequest> starts)
    {
        if (!starts.empty() && !display_)
            connect();
        if (session_) {
            // Must come before add(), which searches the client list that begin() reads.
            if (session_->idle() && !starts.empty())
                session_->begin();
            for (auto &start : starts)
                session_->add(std::move(start));
            // Waiting for replies can already have pulled events off the socket, where poll would
            // no longer see them.
            while (auto event = display_->nextEvent())
                session_->handle(*event);
            next_ = session_->expire(Clock::now());
            if (session_->idle())
                display_->watchRoot(false);
        }
        if (display_ && display_->broken()) {
            // The session holds a reference to the display, so it goes first.
            session_.reset();
            display_.reset();
        }
    }

    // Until a start or the end wakes us, the display has news, or a wait runs out. While
    // nothing waits, only the first two can happen.
    void wait(int wake) const
    {
        // poll skips an entry with a negative descriptor.
        pollfd fds[2] = {{wake, POLLIN, 0}, {display_ ? display_->descriptor() : -1, POLLIN, 0}};
        ::poll(fds, 2, session_ && !session_->idle() ? millisecondsUntil(next_) : -1);
    }

private:
    void connect()
    {
        display_ = X11Display::open();
        if (display_)
            session_ = std::make_unique<StyleSession>(*display_);
    }

    std::unique_ptr<X11Display> display_;
    std::unique_ptr<StyleSession> session_;
    std::optional<Clock::time_point> next_;
};

}  // namespace

X11WindowStyler::X11WindowStyler() : wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

X11WindowStyler::~X11WindowStyler()
{
    {
        // Set before the write, so that the woken thread finds it.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
    if (thread_.joinable())
        thread_.join();
    ::close(wake_);
}

void X11WindowStyler::started(int processId, int showValue, const std::string &startupId)
{
    if (!asksForStyle(showValue) || wake_ < 0)
        return;
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back({processId, showValue, startupId, Clock::now()});
    }
    if (!thread_.joinable())
        thread_ = std::thread(&X11WindowStyler::run, this);
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
}

// One read resets the counter, however many starts were written. Reading before the swap matters:
// a start queued in between leaves the counter set, and the next poll returns at once.
bool X11WindowStyler::takeStarts(std::vector<StyleRequest> &starts)
{
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = ::read(wake_, &count, sizeof count);
    const std::lock_guard lock(mutex_);
    starts.swap(queue_);
    return !stopping_;
}

void X11WindowStyler::run()
{
    StylerLoop loop;
    for (std::vector<StyleRequest> starts; takeStarts(starts); starts.clear()) {
        loop.take(std::move(starts));
        loop.wait(wake_);
    }
}

}  // namespace quill
