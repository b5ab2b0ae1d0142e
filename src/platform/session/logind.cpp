/*
 * Keeps one connection to the system bus, over which it asks logind for a sleep lock and hears of
 * resumes. The constructor sends its calls without waiting, and process() later handles the
 * replies and signals. inhibitSleep() alone waits; other messages arriving meanwhile go into
 * kept_, which process() handles first. The first failure recorded in error_ stands.
 */
#include "platform/session/logind.h"

#include "platform/session/busconnection.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace quill {
namespace {

constexpr const char *kService = "org.freedesktop.login1";
constexpr const char *kPath = "/org/freedesktop/login1";
constexpr const char *kManager = "org.freedesktop.login1.Manager";
// The time-out text in inhibitSleep() states this figure in words, so change both together.
constexpr auto kAnswerTime = std::chrono::seconds(2);

// The system bus as the bus library finds it.
std::string systemBusAddress()
{
    const char *address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
    return address != nullptr && *address != '\0' ? address : "unix:path=/run/dbus/system_bus_socket";
}

// A call to the bus itself rather than to a service on it; the caller adds a body where the member
// needs one.
BusMessage callToBus(const char *member)
{
    BusMessage call;
    call.destination = "org.freedesktop.DBus";
    call.path = "/org/freedesktop/DBus";
    call.interface = "org.freedesktop.DBus";
    call.member = member;
    return call;
}

// The words of an error reply: its message, else its name.
std::string errorText(const BusMessage &reply)
{
    // The read fails when the reply's first value is not a string, and the name then serves.
    if (std::optional<std::string> text = BusBodyReader(reply).string(); text && !text->empty())
        return *text;
    return reply.errorName;
}

// A descriptor kept for long stays clear of 0, 1 and 2, which a child's set-up may take.
int keptAbove2(int fd)
{
    if (fd < 0 || fd > 2)
        return fd;
    // Takes the lowest free number from 3 up and keeps close-on-exec. The old descriptor is closed
    // even if this fails, so the caller owns only what is returned.
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    return moved;
}

}  // namespace

SleepLock &SleepLock::operator=(SleepLock &&other) noexcept
{
    // Moving a lock onto itself must not close it. Otherwise the lock held so far is released
    // before the other is taken over.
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

Logind::Logind() : bus_(std::make_unique<BusConnection>(systemBusAddress()))
{
    if (!bus_->open()) {
        error_ = "no system bus: " + bus_->error();
        return;
    }
    // The bus requires Hello as a connection's first call, so it goes ahead of AddMatch.
    bus_->send(callToBus("Hello"));
    // Asked without waiting: a bus that does not answer must not hold up the run. The sender
    // is not matched, as only the bus knows who owns logind's name; a stray signal only
    // makes the scheduler look at the clock once more.
    BusMessage match = callToBus("AddMatch");
    BusBodyWriter()
        .string(std::string("type='signal',path='") + kPath + "',interface='" + kManager + "',member='PrepareForSleep'")
        .into(match);
    // The serial lets handle() recognise a refusal of this call, after which no resume would be
    // heard of.
    match_ = bus_->send(std::move(match));
}

// Defined here because the header only declares BusConnection, and destroying the unique_ptr needs
// the whole type.
Logind::~Logind() = default;

int Logind::descriptor() const { return bus_->descriptor(); }

void Logind::process()
{
    // Moved out before handling, since the resume callback may call inhibitSleep(), which puts
    // messages into kept_ while this loop runs. Older messages go first, to keep the order of
    // arrival.
    std::vector<BusMessage> came = std::move(kept_);
    kept_.clear();
    for (BusMessage &message : bus_->process())
        came.push_back(std::move(message));
    for (BusMessage &message : came)
        handle(message);
    if (error_.empty() && !bus_->error().empty())
        error_ = "no system bus: " + bus_->error();
}

void Logind::handle(BusMessage &message)
{
    if (message.type == BusMessage::error && message.replySerial == match_ && error_.empty())
        error_ = "cannot follow logind: " + errorText(message);
    // Without an answer the caller would wait until its own time limit; replySerial ties the
    // refusal to its call.
    if (message.type == BusMessage::methodCall && !(message.flags & BusMessage::kNoReplyExpected)) {
        BusMessage refusal;  // nothing is offered here
        refusal.type = BusMessage::error;
        refusal.replySerial = message.serial;
        refusal.destination = message.sender;
        refusal.errorName = "org.freedesktop.DBus.Error.UnknownMethod";
        bus_->send(std::move(refusal));
    }
    // A signal addressed straight to this connection arrives whatever the match rule says, so the
    // fields are compared again.
    if (message.type != BusMessage::signal || message.path != kPath || message.interface != kManager
        || message.member != "PrepareForSleep")
        return;
    const std::optional<bool> goingToSleep = BusBodyReader(message).boolean();
    // An empty optional is not equal to false, so a body without a boolean does nothing, as does
    // true, sent before the sleep.
    if (goingToSleep == false && resumed_)
        resumed_();
}

// Replaces the earlier callback; an empty function turns the notice off.
void Logind::onResume(std::function<void()> resumed) { resumed_ = std::move(resumed); }

SleepLock Logind::inhibitSleep(const std::string &who, const std::string &why)
{
    SleepLock lock;
    if (!bus_->open()) {
        // error_ may still be empty if the connection was lost since the last process().
        lock.error = error_.empty() ? "no system bus: " + bus_->error() : error_;
        return lock;
    }
    BusMessage call;
    call.destination = kService;
    call.path = kPath;
    call.interface = kManager;
    call.member = "Inhibit";
    BusBodyWriter().string("sleep").string(who).string(why).string("block").into(call);
    const std::uint32_t serial = bus_->send(std::move(call));
    std::optional<BusMessage> reply =
        bus_->waitForReply(serial, std::chrono::steady_clock::now() + kAnswerTime, kept_);
    if (!reply) {
        // A connection still open means the time ran out; a closed one was lost during the wait.
        lock.error = bus_->open() ? "logind: no answer within 2 seconds" : "no system bus: " + bus_->error();
        return lock;
    }
    if (reply->type == BusMessage::error) {
        lock.error = "logind: " + errorText(*reply);
        return lock;
    }
    const std::optional<std::uint32_t> index = BusBodyReader(*reply).fdIndex();
    // The body holds only an index into the reply's descriptors; takeFd() hands over ownership, so
    // the reply no longer closes it.
    const int fd = index ? keptAbove2(reply->takeFd(*index)) : -1;
    // The assignment also replaces lock.error, so the reason for a failure must be set after it.
    lock = SleepLock(fd);
    if (!lock)
        lock.error = !bus_->passesFds() ? "logind's lock: the system bus passes no descriptors"
            : index                     ? std::string("logind's lock: ") + std::strerror(errno)
                                        : "logind's lock: logind's answer holds none";
    return lock;
}

}  // namespace quill
