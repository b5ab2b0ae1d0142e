#include "platform/session/sessionbus.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstddef>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quill {
namespace {

using Clock = std::chrono::steady_clock;

// The socket of one address entry: a path, or an abstract name (with its leading NUL); nothing
// for a transport other than a Unix socket.
struct SocketName {
    std::string name;
    bool known = false;
};

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Address values escape bytes as %XX.
std::string unescaped(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '%' && i + 2 < value.size() && hexValue(value[i + 1]) >= 0
            && hexValue(value[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(value[i + 1]) * 16 + hexValue(value[i + 2]));
            i += 2;
        } else
            out += value[i];
    }
    return out;
}

SocketName socketOf(std::string_view entry)
{
    constexpr std::string_view kUnix = "unix:";
    if (!entry.starts_with(kUnix))
        return {};
    entry.remove_prefix(kUnix.size());
    while (!entry.empty()) {
        const auto comma = entry.find(',');
        const std::string_view pair = entry.substr(0, comma);
        if (pair.starts_with("path="))
            return {unescaped(pair.substr(5)), true};
        if (pair.starts_with("abstract="))
            return {std::string(1, '\0') + unescaped(pair.substr(9)), true};
        if (comma == std::string_view::npos)
            break;
        entry.remove_prefix(comma + 1);
    }
    return {};
}

int remainingMs(Clock::time_point deadline)
{
    using std::chrono::milliseconds;
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits for `events` on `fd` until the deadline; false when the time ran out.
bool waitFor(int fd, short events, Clock::time_point deadline)
{
    pollfd entry{fd, events, 0};
    while (true) {
        const int ready = ::poll(&entry, 1, remainingMs(deadline));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

enum class Greeting {
    refused,
    answered,
    silent
};

// The first line of the bus's greeting: a NUL, then AUTH EXTERNAL with our user id in hex.
std::string authLine()
{
    const std::string uid = std::to_string(::geteuid());
    std::string line(1, '\0');
    line += "AUTH EXTERNAL ";
    for (const char digit : uid) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(digit));
        line += hex;
    }
    return line + "\r\n";
}

// Connects without blocking, sends the greeting's first line and waits for any answer. A bus
// that refuses the connection fails the bus library at once as well, so only silence matters;
// a listener whose queue is full (EAGAIN) takes no one now and counts as silent.
Greeting ask(int fd, const sockaddr_un &address, socklen_t length, Clock::time_point deadline)
{
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) != 0) {
        if (errno == EAGAIN)
            return Greeting::silent;
        if (errno != EINPROGRESS)
            return Greeting::refused;
        if (!waitFor(fd, POLLOUT, deadline))
            return Greeting::silent;
        int error = 0;
        socklen_t errorLength = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &errorLength) != 0 || error != 0)
            return Greeting::refused;
    }
    const std::string line = authLine();
    if (::send(fd, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size()))
        return Greeting::refused;
    while (waitFor(fd, POLLIN, deadline)) {
        char reply[256];
        const ssize_t n = ::recv(fd, reply, sizeof reply, 0);
        if (n > 0)
            return Greeting::answered;
        if (n == 0 || (errno != EAGAIN && errno != EINTR))
            return Greeting::refused;
    }
    return Greeting::silent;
}

// `name`: a socket's path, or an abstract name with its leading NUL.
Greeting greet(const std::string &name, Clock::time_point deadline)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.empty() || name.size() >= sizeof address.sun_path)
        return Greeting::refused;
    std::memcpy(address.sun_path, name.data(), name.size());
    const bool abstract = name.front() == '\0';
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size() + (abstract ? 0 : 1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return Greeting::refused;
    const Greeting greeting = ask(fd, address, length, deadline);
    ::close(fd);
    return greeting;
}

}  // namespace

SessionBus checkBusAt(const std::string &address, std::chrono::milliseconds bound)
{
    const auto deadline = Clock::now() + bound;
    SessionBus bus{SessionBus::State::none, address, {}};
    std::string_view entries = address;
    bool silent = false;
    while (!entries.empty()) {
        const auto semicolon = entries.find(';');
        const std::string_view entry = entries.substr(0, semicolon);
        entries.remove_prefix(semicolon == std::string_view::npos ? entries.size() : semicolon + 1);
        if (entry.empty())
            continue;
        const SocketName socket = socketOf(entry);
        if (!socket.known) {
            bus.state = SessionBus::State::answers;
            return bus;
        }
        const Greeting greeting = greet(socket.name, deadline);
        if (greeting == Greeting::answered) {
            bus.state = SessionBus::State::answers;
            return bus;
        }
        silent = silent || greeting == Greeting::silent;
    }
    if (silent) {
        bus.state = SessionBus::State::silent;
        bus.message = "the session bus at " + address + " does not answer";
    }
    return bus;
}

SessionBus checkSessionBus(std::chrono::milliseconds bound)
{
    const char *address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0')
        return checkBusAt(address, bound);
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime != '/')
        return {};
    const std::string socket = std::string(runtime) + "/bus";
    struct stat info {};
    if (::stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode))
        return {};
    return checkBusAt("unix:path=" + socket, bound);
}

}  // namespace quill
