#pragma once
// The socket through which a later start of the program reaches the copy that shows the
// window: a Unix socket file in the user's private folder (settingsplace.h; never an abstract
// name, which any user could reach). A request is one line of text and gets one line back.
// Peers of another user are closed unheard; a request longer than kMaxRequestLine is refused.
// No Qt.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace quill {

inline constexpr std::size_t kMaxRequestLine = 64;  // without its "\n"
inline constexpr std::string_view kShowRequest = "show";
inline constexpr std::string_view kShownReply = "shown";
// "show N" also selects task N (1 to kMaxTaskNumber) in the window.
inline constexpr int kMaxTaskNumber = 100;

// What a show request asks for: 0 for the window alone ("show"), N for "show N"; nothing for any
// other line (another word, a number out of range, a sign, a leading zero, blanks).
std::optional<int> parseShowRequest(std::string_view line);
std::string showTaskRequest(int taskNo);

struct LocalListener {
    int fd = -1;        // non-blocking and close-on-exec; the caller closes it
    std::string error;  // why there is none, in words for the user
    explicit operator bool() const { return fd >= 0; }
};

// Listens on `path`, replacing the socket file a copy that died may have left; the caller
// holds the lock that makes it the only one to listen there.
LocalListener listenLocal(const std::string &path);

// The next waiting peer that runs as this user, non-blocking and close-on-exec; -1 when none
// waits. A peer of another user is closed here.
int acceptLocalPeer(int listener);

// Gathers one request line from the bytes as they arrive.
class RequestLine {
public:
    enum class State {
        incomplete,
        complete,
        refused
    };
    // A line ends at "\n"; more than kMaxRequestLine bytes before it, or a NUL, refuse it.
    State feed(std::string_view bytes);
    const std::string &line() const { return line_; }

private:
    std::string line_;
    State state_ = State::incomplete;
};

// Sends `request` and a "\n" to the socket at `path` and waits at most `timeout` for one line
// back; nothing when no one listens or no answer came.
std::optional<std::string> askLocal(const std::string &path, std::string_view request,
                                    std::chrono::milliseconds timeout);

// Writes `text` and "\n" without blocking; true when all of it went.
bool sendLine(int fd, std::string_view text);

}  // namespace quill
