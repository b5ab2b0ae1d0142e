#pragma once
// One window per settings file. A windowed start first asks the copy that shows the window, if
// there is one, to bring it to the front, and ends; otherwise it becomes that copy: it holds
// the window lock and listens on the window's socket for later starts.
//
// The copy with the window hears each peer (of this user only) for one request line within
// kPeerTime; garbage, an overlong line or silence close that peer and change nothing else.

#include "platform/files/settingslocation.h"
#include "platform/instance/instancelock.h"
#include "platform/instance/localsocket.h"
#include "platform/loop/eventloop.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace quill {

inline constexpr int kPeerTimeMs = 1000;
inline constexpr int kMaxPeers = 8;

struct WindowTurn {
    std::optional<int> exitStatus;       // set: another copy has the window; end with this
    std::unique_ptr<InstanceLock> lock;  // held while this copy shows the window
    int listener = -1;                   // the socket later starts reach it through
    std::string warning;                 // why no other copy could be looked for
};

// Looks for the copy with the window and asks it to come to the front; else takes the turn.
// Reports on standard error when the other copy does not answer. Every copy of one settings
// file finds the same lock and socket, whatever its environment (settingsplace.h).
WindowTurn takeWindowTurn(const SettingsLocation &settings);

// Asks the copy with the window, if one runs, to show it with task `taskNo` selected; true when
// it did. Waits at most kAnswerTimeMs.
inline constexpr int kAnswerTimeMs = 1000;
bool askWindowToShowTask(const std::string &settingsFile, int taskNo);

// The listening end: each request "show" from a later start calls `show`, and "show N" calls
// `showTask` with N, once the request has been answered.
class WindowRequests {
public:
    struct Answers {
        std::function<void()> show;
        std::function<void(int taskNo)> showTask;
    };

    // Takes over `listener` (closes it at the end) and hears it on `loop`.
    WindowRequests(EventLoop &loop, int listener, Answers answers);
    ~WindowRequests();
    WindowRequests(const WindowRequests &) = delete;
    WindowRequests &operator=(const WindowRequests &) = delete;

private:
    struct Peer;
    void acceptPeers();
    void readPeer(int fd);
    void dropPeer(int fd);

    EventLoop &loop_;
    int listener_;
    Answers answers_;
    std::unique_ptr<EventLoop::Handle> accepting_;
    std::map<int, std::unique_ptr<Peer>> peers_;
};

}  // namespace quill
