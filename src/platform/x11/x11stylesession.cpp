#include "platform/x11/x11stylesession.h"

#include "platform/launch/processinfo.h"

#include <algorithm>

namespace quill {
namespace {

// How long after its start a program's first window is waited for; how long, once found,
// its style is kept; how often it is checked meanwhile.
constexpr auto kWindowWait = std::chrono::seconds(15);
constexpr auto kKeepStyle = std::chrono::seconds(3);
constexpr auto kCheckAgain = std::chrono::milliseconds(250);

bool withoutFocus(int showValue) { return showValue == 4 || showValue == 6; }

// Whether `processId` is `ancestor` or one of its descendants (a program started through a
// script or a launcher of its own).
bool descendsFrom(int processId, int ancestor)
{
    for (int depth = 0; processId > 1 && depth < 32; ++depth, processId = parentProcessOf(processId))
        if (processId == ancestor)
            return true;
    return false;
}

}  // namespace

void StyleSession::begin()
{
    display_.watchRoot(true);
    clients_ = display_.clients();
    lastActive_ = display_.activeWindow();
}

// A window that appeared between the start and now is among the current ones.
void StyleSession::add(StyleRequest request)
{
    waiting_.push_back(std::move(request));
    for (Window window : clients_)
        if (match(window))
            break;
}

void StyleSession::handle(const X11Display::Event &event)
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

std::optional<StyleSession::Clock::time_point> StyleSession::expire(Clock::time_point now)
{
    for (StyledWindow &styled : styled_)
        if (styled.nextCheck <= now)
            check(styled);
    std::erase_if(waiting_, [&](const auto &s) { return s.at + kWindowWait <= now; });
    std::erase_if(styled_, [&](const auto &s) { return s.until <= now && forget(s); });
    std::optional<Clock::time_point> next;
    auto consider = [&](Clock::time_point t) { next = std::min(next.value_or(t), t); };
    for (const auto &s : waiting_)
        consider(s.at + kWindowWait);
    for (const auto &s : styled_)
        consider(std::min(s.until, s.nextCheck));
    return next;
}

void StyleSession::takeNewClients()
{
    const std::vector<Window> now = display_.clients();
    for (Window window : now)
        if (std::find(clients_.begin(), clients_.end(), window) == clients_.end())
            match(window);
    clients_ = now;
}

bool StyleSession::match(Window window)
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
    display_.watchWindow(window, true);
    check(styled_.back());
    return true;
}

// Its later changes (a new title, each of its user's key presses) are none of our business.
bool StyleSession::forget(const StyledWindow &styled)
{
    display_.watchWindow(styled.window, false);
    return true;
}

void StyleSession::check(StyledWindow &styled)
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
void StyleSession::keepNewWindowFromFocus(Window window)
{
    const int processId = display_.processIdOf(window);
    if (processId <= 0)
        return;
    for (const auto &s : waiting_)
        if (withoutFocus(s.showValue) && descendsFrom(processId, s.processId))
            return display_.markNotInteracted(window);
}

bool StyleSession::isStyled(Window window) const
{
    return std::any_of(styled_.begin(), styled_.end(), [&](const auto &s) { return s.window == window; });
}

void StyleSession::onActiveWindow()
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
void StyleSession::giveFocusBack()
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

}  // namespace quill
