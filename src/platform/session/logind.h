#pragma once
// systemd-logind on the system bus (DBUS_SYSTEM_BUS_ADDRESS, else its usual socket), over the
// program's own connection (busconnection.h): a sleep lock while a task runs, and word of a
// resume after a suspend. It waits on nothing but inhibitSleep()'s answer: the run's event loop
// watches descriptor() and calls process() when it is readable. No Qt.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quill {

class BusConnection;
class BusMessage;

// A held sleep inhibitor: logind lets the machine sleep again once the descriptor is closed.
class SleepLock {
public:
    SleepLock() = default;
    explicit SleepLock(int fd) : fd_(fd) {}
    SleepLock(SleepLock &&other) noexcept : error(std::move(other.error)), fd_(other.fd_) { other.fd_ = -1; }
    SleepLock &operator=(SleepLock &&other) noexcept;
    ~SleepLock();

    std::string error;  // why there is no lock, in words for the user; empty when held
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

class Logind {
public:
    // Connects without waiting for the bus; error() says why there is none, or why the
    // connection was lost since.
    Logind();
    ~Logind();
    Logind(const Logind &) = delete;
    Logind &operator=(const Logind &) = delete;

    const std::string &error() const { return error_; }
    // What to watch for reading; -1 without a bus.
    int descriptor() const;
    // Handles what the bus has sent, without waiting.
    void process();

    // Called each time logind says the machine has resumed (PrepareForSleep(false)).
    void onResume(std::function<void()> resumed);

    // Inhibit("sleep", who, why, "block"), waiting at most two seconds for the answer. Fails,
    // with why, without a bus or without logind on it. A resume told meanwhile waits for the
    // next process().
    SleepLock inhibitSleep(const std::string &who, const std::string &why);

private:
    void handle(BusMessage &message);

    std::unique_ptr<BusConnection> bus_;
    std::uint32_t match_ = 0;       // the serial of AddMatch
    std::vector<BusMessage> kept_;  // what came while inhibitSleep waited
    std::string error_;
    std::function<void()> resumed_;
};

}  // namespace quill
