// Greeting the session bus without the bus library: a bus that never answers is told from one
// that answers and from none at all, within the bound.

#include "platform/session/sessionbus.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace quill {
namespace {

using namespace std::chrono_literals;
using State = SessionBus::State;

// A socket that takes connections into its queue and never reads from them.
class SilentListener {
public:
    // A name that starts with a NUL byte is bound as an abstract socket, any other as a path. It
    // must not be empty, because front() is read below.
    explicit SilentListener(const std::string &name) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // copy adds no terminator; the zeroed struct supplies it, which is why one byte is held
        // back.
        name.copy(address.sun_path, sizeof address.sun_path - 1);
        // A path is counted with its final NUL, but in an abstract name each counted byte is part
        // of the name. So "/tmp/b" adds 7 to the offset and "\0ab" adds 3; one more there would
        // bind a different name.
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size()
                                                   + (name.front() == '\0' ? 0 : 1));
        // Once listen succeeds, the kernel completes a connect without any accept, so the client
        // gets as far as waiting for a reply.
        ok_ = ::bind(fd_, reinterpret_cast<sockaddr *>(&address), length) == 0 && ::listen(fd_, 8) == 0;
    }
    ~SilentListener() { ::close(fd_); }
    bool ok() const { return ok_; }

private:
    int fd_;
    bool ok_ = false;
};

// A real bus of the test's own, ended with the test.
class PrivateDaemon {
public:
    PrivateDaemon()
    {
        // exec puts the daemon in the place of popen's shell, so pclose later waits for the daemon
        // itself. If it cannot start, fgets finds no line, and the address stays empty and the pid
        // 0.
        pipe_ = ::popen("exec dbus-daemon --session --nofork --print-address=1 --print-pid=1", "r");
        char line[512];
        if (pipe_ && std::fgets(line, sizeof line, pipe_))
            address_ = std::string(line, std::strcspn(line, "\n"));
        if (pipe_ && std::fgets(line, sizeof line, pipe_))
            pid_ = std::atoi(line);
    }
    ~PrivateDaemon()
    {
        // The signal must come before pclose, which would otherwise wait for a daemon that keeps
        // running. A pid of 0 has to be skipped, since kill would then signal the test's own
        // process group.
        if (pid_ > 0)
            ::kill(pid_, SIGTERM);
        if (pipe_)
            ::pclose(pipe_);
    }
    const std::string &address() const { return address_; }

private:
    FILE *pipe_ = nullptr;
    std::string address_;
    int pid_ = 0;
};

TEST(SessionBus, ABusThatNeverAnswersIsSilentWithinTheBound)
{
    test::TempDir dir;
    SilentListener bus(dir.file("bus"));
    ASSERT_TRUE(bus.ok());
    const auto began = std::chrono::steady_clock::now();
    const SessionBus found = checkBusAt("unix:path=" + dir.file("bus"), 300ms);
    EXPECT_EQ(found.state, State::silent);
    EXPECT_LT(std::chrono::steady_clock::now() - began, 10s);
    EXPECT_EQ(found.message, "the session bus at unix:path=" + dir.file("bus") + " does not answer");
}

TEST(SessionBus, ARealBusAnswers)
{
    PrivateDaemon daemon;
    if (daemon.address().empty())
        GTEST_SKIP() << "dbus-daemon cannot be started here";
    EXPECT_EQ(checkBusAt(daemon.address(), 10s).state, State::answers);
    // The first entry that works is the one the bus library uses too.
    EXPECT_EQ(checkBusAt("unix:path=/nonexistent/bus;" + daemon.address(), 10s).state, State::answers);
}

struct AddressCase {
    const char *name;
    std::string address;
    State state;
};

class SessionBusAt : public testing::TestWithParam<AddressCase> {};

TEST_P(SessionBusAt, IsToldApart)
{
    EXPECT_EQ(checkBusAt(GetParam().address, 300ms).state, GetParam().state);
}

// The tcp row expects `answers` although the test starts nothing on that port, so this state alone
// does not prove that a greeting took place.
INSTANTIATE_TEST_SUITE_P(
    Addresses, SessionBusAt,
    testing::Values(AddressCase{"NoSocketThere", "unix:path=/nonexistent/bus", State::none},
                    AddressCase{"EscapedPathOfNoSocket", "unix:path=/nonexistent%2fbus,guid=1", State::none},
                    AddressCase{"AnotherTransport", "tcp:host=localhost,port=1", State::answers},
                    AddressCase{"Empty", "", State::none}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(SessionBus, ASilentAbstractSocketIsSilentToo)
{
    // The NUL is built separately because a literal starting with one would end there. Abstract
    // names have no folder to keep them apart, hence the pid.
    const std::string name = std::string(1, '\0') + "quill-silent-bus-" + std::to_string(::getpid());
    SilentListener bus(name);
    ASSERT_TRUE(bus.ok());
    EXPECT_EQ(checkBusAt("unix:abstract=" + name.substr(1), 300ms).state, State::silent);
}

}  // namespace
}  // namespace quill
