#include "platform/x11windowstyler.h"

#include "platform/x11display.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace quill {
namespace {

using Clock = std::chrono::steady_clock;
using Window = X11Display::Window;

constexpr auto kWindowWait = std::chrono::seconds(15);

bool withoutFocus(int showValue) { return showValue == 4 || showValue == 6; }

int parentOf(int processId)
{
    std::ifstream stat("/proc/" + std::to_string(processId) + "/stat");
    std::string text;
    std::getline(stat, text);
    const auto close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream rest(text.substr(close + 2));
    char state = 0;
    int parent = 0;
    rest >> state >> parent;
    return parent;
}

// Whether `processId` is `ancestor` or one of its descendants (a program started through a
// script or a launcher of its own).
bool descendsFrom(int processId, int ancestor)
{
    for (int depth = 0; processId > 1 && depth < 32; ++depth, processId = parentOf(processId))
        if (processId == ancestor)
            return true;
    return false;
}

// A window that got its style. For a short while its state is checked again whenever it
// changes and a few times besides, and put right: a manager may not yet act on a request for a
// window it has only just listed, and may activate a new window a little after listing it.
struct StyledWindow {
    Window window;
    int showValue;
    Clock::time_point until;
    Clock::time_point nextCheck;
};

constexpr auto kKeepStyle = std::chrono::seconds(3);
constexpr auto kCheckAgain = std::chrono::milliseconds(250);

// The starts that wait for their first window, and the windows that got their style, on one
// display. Lives on the styler's thread only.
class StyleSession {
public:
    explicit StyleSession(X11Display &display) : display_(display) {}

    bool idle() const { return waiting_.empty() && styled_.empty(); }

    void begin()
    {
        display_.watchRoot(true);
        clients_ = display_.clients();
        lastActive_ = display_.activeWindow();
    }

    // A window that appeared between the start and now is among the current ones.
    void add(X11WindowStyler::Start start)
    {
        waiting_.push_back(std::move(start));
        for (Window window : clients_)
            if (match(window))
                break;
    }

    void handle(const X11Display::Event &event)
    {
        using Change = X11Display::Change;
        if (event.change == Change::NewWindow)
            keepNewWindowFromFocus(event.window);
        // The manager may announce the activation first: know the new windows before it.
        if (event.change == Change::ClientList || event.change == Change::ActiveWindow)
            takeNewClients();
        if (event.change == Change::ActiveWindow)
            onActiveWindow();
        if (event.change == Change::WindowState)
            for (StyledWindow &styled : styled_)
                if (styled.window == event.window)
                    check(styled);
    }

    // Checks what is due, forgets the starts and windows whose time is up, and tells when the
    // next of them is.
    std::optional<Clock::time_point> expire(Clock::time_point now)
    {
        for (StyledWindow &styled : styled_)
            if (styled.nextCheck <= now)
                check(styled);
        std::erase_if(waiting_, [&](const auto &s) { return s.at + kWindowWait <= now; });
        std::erase_if(styled_, [&](const auto &s) { return s.until <= now; });
        std::optional<Clock::time_point> next;
        auto consider = [&](Clock::time_point t) { next = std::min(next.value_or(t), t); };
        for (const auto &s : waiting_)
            consider(s.at + kWindowWait);
        for (const auto &s : styled_)
            consider(std::min(s.until, s.nextCheck));
        return next;
    }

private:
    void takeNewClients()
    {
        const std::vector<Window> now = display_.clients();
        for (Window window : now)
            if (std::find(clients_.begin(), clients_.end(), window) == clients_.end())
                match(window);
        clients_ = now;
    }

    bool match(Window window)
    {
        const int processId = display_.processIdOf(window);
        const std::string startupId = display_.startupIdOf(window);
        const auto start = std::find_if(waiting_.begin(), waiting_.end(), [&](const auto &s) {
            return (processId > 0 && descendsFrom(processId, s.processId))
                || (!startupId.empty() && startupId == s.startupId);
        });
        if (start == waiting_.end())
            return false;
        const auto now = Clock::now();
        styled_.push_back({window, start->showValue, now + kKeepStyle, now});
        waiting_.erase(start);
        if (lastActive_ == window)  // it took the focus before we saw it
            lastActive_ = 0;
        display_.watchWindow(window);
        check(styled_.back());
        return true;
    }

    void check(StyledWindow &styled)
    {
        const int value = styled.showValue;
        if ((value == 2 || value == 6) && !display_.isIconic(styled.window))
            display_.iconify(styled.window);
        if (value == 3 && !display_.isMaximized(styled.window))
            display_.maximize(styled.window);
        if (withoutFocus(value) && display_.activeWindow() == styled.window)
            giveFocusBack();
        styled.nextCheck = Clock::now() + kCheckAgain;
    }

    // Set before the manager maps the window, where we are quick enough, it keeps the focus
    // where it is in the first place.
    void keepNewWindowFromFocus(Window window)
    {
        const int processId = display_.processIdOf(window);
        if (processId <= 0)
            return;
        for (const auto &s : waiting_)
            if (withoutFocus(s.showValue) && descendsFrom(processId, s.processId))
                return display_.markNotInteracted(window);
    }

    bool isStyled(Window window) const
    {
        return std::any_of(styled_.begin(), styled_.end(), [&](const auto &s) { return s.window == window; });
    }

    void onActiveWindow()
    {
        const Window active = display_.activeWindow();
        if (isStyled(active))
            for (StyledWindow &styled : styled_)
                if (styled.window == active && withoutFocus(styled.showValue))
                    giveFocusBack();
        if (active != 0 && !isStyled(active))
            lastActive_ = active;
    }

    // To the window that was active before, or else to the topmost other one that is shown.
    void giveFocusBack()
    {
        Window target = lastActive_;
        if (target == 0 || std::find(clients_.begin(), clients_.end(), target) == clients_.end()) {
            const std::vector<Window> stack = display_.stacking();
            const auto found = std::find_if(stack.rbegin(), stack.rend(), [&](Window w) {
                return !isStyled(w) && !display_.isIconic(w);
            });
            target = found == stack.rend() ? 0 : *found;
        }
        if (target != 0)
            display_.activate(target);
    }

    X11Display &display_;
    std::vector<X11WindowStyler::Start> waiting_;
    std::vector<StyledWindow> styled_;
    std::vector<Window> clients_;
    Window lastActive_ = 0;
};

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
    void take(std::vector<X11WindowStyler::Start> starts)
    {
        if (!starts.empty() && !display_)
            connect();
        if (session_) {
            if (session_->idle() && !starts.empty())
                session_->begin();
            for (auto &start : starts)
                session_->add(std::move(start));
            while (auto event = display_->nextEvent())
                session_->handle(*event);
            next_ = session_->expire(Clock::now());
            if (session_->idle())
                display_->watchRoot(false);
        }
        if (display_ && display_->broken()) {
            session_.reset();
            display_.reset();
        }
    }

    // Until a start or the end wakes us, the display has news, or a wait runs out. While
    // nothing waits, only the first two can happen.
    void wait(int wake) const
    {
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

bool X11WindowStyler::takeStarts(std::vector<Start> &starts)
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
    for (std::vector<Start> starts; takeStarts(starts); starts.clear()) {
        loop.take(std::move(starts));
        loop.wait(wake_);
    }
}

}  // namespace quill
