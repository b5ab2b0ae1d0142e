/*
 * Splits a bus address into socket names, connects to one without blocking, and supplies the
 * greeting's first bytes and a wait bounded by a deadline. A caller takes a name from
 * busEndpoints(), connects, waits for the socket to become writable, and only then sends
 * busAuthLine(). A leading NUL marks an abstract name throughout, so names travel as std::string
 * with their length.
 */
#include "platform/session/bussocket.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace quill {
namespace {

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
        // "%2f" gives 2 * 16 + 15 = 47, a slash; a percent sign without two hex digits after it is
        // copied as it stands.
        if (value[i] == '%' && i + 2 < value.size() && hexValue(value[i + 1]) >= 0
            && hexValue(value[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(value[i + 1]) * 16 + hexValue(value[i + 2]));
            i += 2;
        } else
            out += value[i];
    }
    return out;
}

// The first path or abstract key decides and later keys are ignored. A unix entry with neither
// comes back like another transport, with unixSocket false.
BusEndpoint endpointOf(std::string_view entry)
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
        // npos + 1 wraps to 0, so without this stop the last pair would be read for ever.
        if (comma == std::string_view::npos)
            break;
        entry.remove_prefix(comma + 1);
    }
    return {};
}

// Clamped at 0 because poll takes a negative timeout as no limit.
int remainingMs(std::chrono::steady_clock::time_point deadline)
{
    using std::chrono::milliseconds;
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

std::vector<BusEndpoint> busEndpoints(const std::string &address)
{
    std::vector<BusEndpoint> endpoints;
    std::string_view entries = address;
    while (!entries.empty()) {
        const auto semicolon = entries.find(';');
        const std::string_view entry = entries.substr(0, semicolon);
        entries.remove_prefix(semicolon == std::string_view::npos ? entries.size() : semicolon + 1);
        if (!entry.empty())
            endpoints.push_back(endpointOf(entry));
    }
    return endpoints;
}

int connectBusSocket(const std::string &name)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path needs room for its closing NUL, and front() below needs a name that is not empty.
    if (name.empty() || name.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, name.data(), name.size());
    const bool abstract = name.front() == '\0';
    // Every counted byte belongs to an abstract name, so a closing NUL is counted for a path only.
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size() + (abstract ? 0 : 1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) != 0 && errno != EINPROGRESS) {
        // close() may overwrite errno, which the caller reads.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// The id's decimal digits are encoded as characters: 1000 becomes 31303030.
std::string busAuthLine()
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

bool waitForSocket(int fd, short events, std::chrono::steady_clock::time_point deadline)
{
    pollfd entry{fd, events, 0};
    while (true) {
        const int ready = ::poll(&entry, 1, remainingMs(deadline));
        // An error or hang-up on the socket also ends the wait with true, so the caller must still
        // check the socket.
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

}  // namespace quill
