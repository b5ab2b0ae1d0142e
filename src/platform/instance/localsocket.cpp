/*
 * Both ends of a one-line exchange over a Unix stream socket. The listening end opens the socket
 * with listenLocal, takes peers from acceptLocalPeer, gathers a request in RequestLine as bytes
 * arrive and reads its meaning with parseShowRequest. The asking end is askLocal, which connects,
 * sends through sendLine and reads the reply with readLine under one deadline. Both directions
 * hold a line to kMaxRequestLine bytes, and every descriptor made here is non-blocking.
 */
#include "platform/instance/localsocket.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quill {
namespace {

using Clock = std::chrono::steady_clock;

bool addressOf(const std::string &path, sockaddr_un &address)
{
    address = {};
    address.sun_family = AF_UNIX;
    // The size test leaves room for the final NUL: with the 108-byte sun_path of Linux, 107 bytes
    // fit and 108 are refused. An empty path is refused under the same false.
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// The kernel supplies the peer's user id, so nothing the peer sends can alter it. If it cannot be
// had, the peer counts as another user.
bool peerIsThisUser(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

// Waits for `events` on `fd` until `deadline`.
bool waitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        // Rounded up, so that 0.4 ms left still polls for 1 ms instead of ending early. It is
        // worked out anew on each turn, so a signal does not extend the wait.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(left.count()));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

std::optional<std::string> readLine(int fd, Clock::time_point deadline)
{
    std::string line;
    char c;
    // With 64 bytes gathered the loop still runs once more, to read the "\n" of a line of full
    // length; a 65th byte ends it without a result.
    while (line.size() <= kMaxRequestLine && waitFor(fd, POLLIN, deadline)) {
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // End of stream before "\n" gives nothing, even when part of a line came.
        if (n <= 0)
            return std::nullopt;
        if (c == '\n')
            return line;
        line += c;
    }
    return std::nullopt;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

LocalListener listenLocal(const std::string &path)
{
    sockaddr_un address;
    if (!addressOf(path, address))
        return {-1, "The socket path is too long: " + path};
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    ::unlink(path.c_str());
    // bind() creates the socket file under the umask, so group and others get no access from the
    // start. The umask belongs to the whole process and is put back right after.
    const mode_t oldMask = ::umask(077);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::umask(oldMask);
    if (!bound || ::listen(fd, 8) != 0) {
        // The text is built before ::close, which may change errno.
        LocalListener failed{-1, "Cannot listen on " + path + ": " + std::strerror(errno)};
        if (fd >= 0)
            ::close(fd);
        return failed;
    }
    return {fd, ""};
}

int acceptLocalPeer(int listener)
{
    for (;;) {
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return -1;
        if (peerIsThisUser(fd))
            return fd;
        ::close(fd);
    }
}

std::optional<int> parseShowRequest(std::string_view line)
{
    if (line == kShowRequest)
        return 0;
    const std::string prefix = std::string(kShowRequest) + " ";
    if (!line.starts_with(prefix))
        return std::nullopt;
    const std::string_view number = line.substr(prefix.size());
    // At most three digits keep std::stoi far from overflow, and the bound below then refuses 101
    // to 999. "show 0" fails on its leading zero, so a result of 0 can only mean plain "show".
    if (number.empty() || number.size() > 3 || number.front() == '0'
        || number.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const int taskNo = std::stoi(std::string(number));
    return taskNo <= kMaxTaskNumber ? std::optional<int>(taskNo) : std::nullopt;
}

std::string showTaskRequest(int taskNo) { return std::string(kShowRequest) + " " + std::to_string(taskNo); }

RequestLine::State RequestLine::feed(std::string_view bytes)
{
    for (const char c : bytes) {
        if (state_ != State::incomplete)
            break;
        // "\n" is tested before the length, so a line of exactly 64 bytes completes. Bytes after
        // it are dropped, and a finished state stays as it is in later calls.
        if (c == '\n')
            state_ = State::complete;
        else if (c == '\0' || line_.size() == kMaxRequestLine)
            state_ = State::refused;
        else
            line_ += c;
    }
    return state_;
}

bool sendLine(int fd, std::string_view text)
{
    const std::string line = std::string(text) + "\n";
    // A peer that has gone gives an error here instead of a SIGPIPE. A partial send returns false
    // and the rest is not retried.
    return ::send(fd, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT)
        == static_cast<ssize_t>(line.size());
}

std::optional<std::string> askLocal(const std::string &path, std::string_view request,
                                    std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    sockaddr_un address;
    const Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    // The order matters: addressOf fills `address` before connect reads it.
    if (socket.get() < 0 || !addressOf(path, address)
        || ::connect(socket.get(), reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        return std::nullopt;
    if (!sendLine(socket.get(), request))
        return std::nullopt;
    return readLine(socket.get(), deadline);
}

}  // namespace quill
