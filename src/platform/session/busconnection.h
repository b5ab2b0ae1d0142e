#pragma once
// Written by hand rather than with a bus library: sd-bus would map libsystemd, and with it
// libgcrypt, libgpg-error, libzstd, liblzma, liblz4 and libcap, into the windowless run, about
// 1.25 MB of its resident memory for two calls and one signal; Debian's libdbus-1 depends on
// libsystemd too.
//
// A connection to a message bus over its Unix socket, made and driven without waiting, so a
// bus that accepts a connection but never answers holds nothing up: the greeting (AUTH
// EXTERNAL, descriptors asked for, BEGIN) goes out at once, its answer is read by process(),
// and the messages sent before it came go out after it. Only waitForReply() waits, up to the
// deadline it is given. No Qt.

#include "platform/session/busmessage.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quill {

class BusConnection {
public:
    using Deadline = std::chrono::steady_clock::time_point;

    // Connects to the first entry of `address` that takes the connection; error() says why
    // none did.
    explicit BusConnection(const std::string &address);
    ~BusConnection();
    BusConnection(const BusConnection &) = delete;
    BusConnection &operator=(const BusConnection &) = delete;

    // What to watch for reading; -1 without a connection. Once the connection is closed, a
    // descriptor that never becomes readable takes its number, so a loop watching the number
    // is not woken for ever.
    int descriptor() const { return fd_; }
    bool open() const { return fd_ >= 0 && error_.empty(); }
    // Why there is no connection, or why it was closed, in words; empty while it is open.
    const std::string &error() const { return error_; }
    // Whether the bus passes descriptors; known once the greeting is answered.
    bool passesFds() const { return passesFds_; }

    // Sends `message` with a serial of its own, which it returns (0 when the connection is
    // closed); before the greeting is answered it waits in line.
    std::uint32_t send(BusMessage message);
    // Reads and writes what it can without waiting, and returns the messages that came.
    std::vector<BusMessage> process();
    // Waits until the reply to `serial` comes, or until the deadline or the connection's end;
    // the other messages that came meanwhile are added to `others`, in order.
    std::optional<BusMessage> waitForReply(std::uint32_t serial, Deadline deadline, std::vector<BusMessage> &others);

private:
    enum class Stage {
        greeting,  // waiting for OK, then for the answer about descriptors
        running,
    };
    void close(const std::string &why);
    void flush();
    void receive(std::vector<BusMessage> &into);
    void greeted();
    void readGreeting(std::vector<BusMessage> &into);
    void readMessages(std::vector<BusMessage> &into);

    int fd_ = -1;
    std::string error_;
    Stage stage_ = Stage::greeting;
    bool authenticated_ = false;
    bool passesFds_ = false;
    std::string greeting_;  // the greeting's answer read so far
    std::string waiting_;   // messages sent before the greeting was answered
    std::string out_;       // bytes to write
    std::uint32_t serial_ = 0;
    BusMessageReader reader_;
};

}  // namespace quill
