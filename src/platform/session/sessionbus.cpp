#include "platform/session/sessionbus.h"

#include "platform/session/bussocket.h"

#include <cerrno>
#include <cstdlib>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quill {
namespace {

using Clock = std::chrono::steady_clock;

enum class Greeting {
    refused,
    answered,
    silent
};

// Connects without blocking, sends the greeting's first line and waits for any answer. A bus
// that refuses the connection fails the bus library at once as well, so only silence matters;
// a listener whose queue is full (EAGAIN) takes no one now and counts as silent.
Greeting ask(int fd, Clock::time_point deadline)
{
    int error = 0;
    socklen_t errorLength = sizeof error;
    if (!waitForSocket(fd, POLLOUT, deadline))
        return Greeting::silent;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &errorLength) != 0 || error != 0)
        return Greeting::refused;
    const std::string line = busAuthLine();
    if (::send(fd, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size()))
        return Greeting::refused;
    while (waitForSocket(fd, POLLIN, deadline)) {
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
    const int fd = connectBusSocket(name);
    if (fd < 0)
        return errno == EAGAIN ? Greeting::silent : Greeting::refused;
    const Greeting greeting = ask(fd, deadline);
    ::close(fd);
    return greeting;
}

}  // namespace

SessionBus checkBusAt(const std::string &address, std::chrono::milliseconds bound)
{
    const auto deadline = Clock::now() + bound;
    SessionBus bus{SessionBus::State::none, address, {}};
    bool silent = false;
    for (const BusEndpoint &endpoint : busEndpoints(address)) {
        if (!endpoint.unixSocket) {
            bus.state = SessionBus::State::answers;
            return bus;
        }
        const Greeting greeting = greet(endpoint.name, deadline);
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
