#include "platform/session/logind.h"

#include <systemd/sd-bus.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace quill {
namespace {

constexpr const char *kService = "org.freedesktop.login1";
constexpr const char *kPath = "/org/freedesktop/login1";
constexpr const char *kManager = "org.freedesktop.login1.Manager";
constexpr uint64_t kAnswerTime = 2'000'000;  // microseconds

}  // namespace

// What sd-bus calls with logind's PrepareForSleep signal: true before a sleep, false after.
struct LogindSignal {
    static int prepareForSleep(sd_bus_message *message, void *self, sd_bus_error *)
    {
        int goingToSleep = 0;
        if (sd_bus_message_read(message, "b", &goingToSleep) < 0)
            return 0;
        auto *logind = static_cast<Logind *>(self);
        if (!goingToSleep && logind->resumed_)
            logind->resumed_();
        return 0;
    }
};

SleepLock &SleepLock::operator=(SleepLock &&other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
        error = std::move(other.error);
    }
    return *this;
}

SleepLock::~SleepLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

Logind::Logind()
{
    if (const int r = sd_bus_open_system(&bus_); r < 0) {
        bus_ = nullptr;
        error_ = std::string("no system bus: ") + std::strerror(-r);
        return;
    }
    // Asked without waiting: a bus that does not answer must not hold up the run. The sender
    // is not matched, as only the bus knows who owns logind's name; a stray signal only
    // makes the scheduler look at the clock once more.
    const int r = sd_bus_match_signal_async(bus_, &match_, nullptr, kPath, kManager,
                                            "PrepareForSleep", &LogindSignal::prepareForSleep, nullptr, this);
    if (r < 0)
        error_ = std::string("cannot follow logind: ") + std::strerror(-r);
}

Logind::~Logind()
{
    sd_bus_slot_unref(match_);
    sd_bus_flush_close_unref(bus_);
}

int Logind::descriptor() const { return bus_ ? sd_bus_get_fd(bus_) : -1; }

void Logind::process()
{
    if (!bus_)
        return;
    while (sd_bus_process(bus_, nullptr) > 0) {
    }
}

void Logind::onResume(std::function<void()> resumed) { resumed_ = std::move(resumed); }

SleepLock Logind::inhibitSleep(const std::string &who, const std::string &why)
{
    SleepLock lock;
    if (!bus_) {
        lock.error = error_;
        return lock;
    }
    sd_bus_message *call = nullptr;
    sd_bus_message *reply = nullptr;
    sd_bus_error failure = SD_BUS_ERROR_NULL;
    int r = sd_bus_message_new_method_call(bus_, &call, kService, kPath, kManager, "Inhibit");
    if (r >= 0)
        r = sd_bus_message_append(call, "ssss", "sleep", who.c_str(), why.c_str(), "block");
    if (r >= 0)
        r = sd_bus_call(bus_, call, kAnswerTime, &failure, &reply);
    int fd = -1;
    if (r >= 0)
        r = sd_bus_message_read(reply, "h", &fd);
    if (r >= 0) {
        lock = SleepLock(::fcntl(fd, F_DUPFD_CLOEXEC, 3));
        if (!lock)
            lock.error = std::string("logind's lock: ") + std::strerror(errno);
    } else {
        lock.error = sd_bus_error_is_set(&failure) && failure.message
            ? std::string("logind: ") + failure.message
            : std::string("logind: ") + std::strerror(-r);
    }
    sd_bus_error_free(&failure);
    sd_bus_message_unref(reply);
    sd_bus_message_unref(call);
    return lock;
}

}  // namespace quill
