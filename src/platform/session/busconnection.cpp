/*
 * Drives one message-bus connection over a non-waiting Unix socket. The constructor connects and
 * queues the greeting; process() then writes what is queued, reads what has come and writes again.
 * Bytes read go through readGreeting() until the greeting is answered, and from then on into
 * reader_, which hands back complete messages. Messages sent too early collect in waiting_, and
 * greeted() moves them behind the greeting in out_. A non-empty error_ marks the connection as
 * closed, so every loop tests open() again after a step that may have called close().
 */
#include "platform/session/busconnection.h"

#include "platform/session/bussocket.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quill {
namespace {

// A greeting's line is short; a longer one is no greeting.
constexpr std::size_t kMaxGreetingLine = 512;

// Reads errno, so it must be called before anything else that may change errno.
std::string systemError() { return std::strerror(errno); }

}  // namespace

BusConnection::BusConnection(const std::string &address)
{
    // Stands as the reason when the address yields no endpoint at all; otherwise the last endpoint
    // that failed leaves its own reason.
    error_ = "no address";
    for (const BusEndpoint &endpoint : busEndpoints(address)) {
        if (!endpoint.unixSocket) {
            error_ = "only a Unix socket is reached here, not " + address;
            continue;
        }
        fd_ = connectBusSocket(endpoint.name);
        if (fd_ >= 0)
            break;
        error_ = errno == EAGAIN ? "the bus takes no connection now" : systemError();
    }
    if (fd_ < 0)
        return;
    // An earlier endpoint may have failed before this one connected, and open() is true only while
    // error_ is empty.
    error_.clear();
    out_ = busAuthLine() + "NEGOTIATE_UNIX_FD\r\nBEGIN\r\n";
    flush();
}

BusConnection::~BusConnection()
{
    // Closes whatever holds the number by now: the socket, or the eventfd that close() put in its
    // place.
    if (fd_ >= 0)
        ::close(fd_);
}

std::uint32_t BusConnection::send(BusMessage message)
{
    if (!open())
        return 0;
    // Serial 0 is not valid in the protocol and is our sign for "not sent", so the count goes from
    // UINT32_MAX to 1.
    serial_ = serial_ == UINT32_MAX ? 1 : serial_ + 1;
    message.serial = serial_;
    (stage_ == Stage::running ? out_ : waiting_) += marshalled(message);
    flush();
    return serial_;
}

std::vector<BusMessage> BusConnection::process()
{
    std::vector<BusMessage> messages;
    if (!open())
        return messages;
    flush();
    receive(messages);
    // Reading may have completed the greeting, which moves the waiting messages to out_; this
    // second flush sends them now rather than at the next call.
    flush();
    return messages;
}

std::optional<BusMessage> BusConnection::waitForReply(std::uint32_t serial, Deadline deadline,
                                                      std::vector<BusMessage> &others)
{
    // Reading comes before waiting, so a reply already in the socket is found even when the
    // deadline has passed.
    while (open()) {
        std::vector<BusMessage> came = process();
        for (auto &message : came) {
            const bool reply = message.type == BusMessage::methodReturn || message.type == BusMessage::error;
            if (reply && message.replySerial == serial)
                return std::move(message);
            others.push_back(std::move(message));
        }
        // POLLOUT is asked for only while bytes are left to write: a socket is writable most of
        // the time, and the wait would otherwise end at once, again and again.
        const short events = static_cast<short>(POLLIN | (out_.empty() ? 0 : POLLOUT));
        if (!open() || !waitForSocket(fd_, events, deadline))
            break;
    }
    return std::nullopt;
}

// The socket's number stays taken until the destructor, by a descriptor that is never
// readable: the loop's watch on it goes quiet, and its later removal touches nothing else.
void BusConnection::close(const std::string &why)
{
    // The first reason is kept; a later close() changes nothing.
    if (!error_.empty())
        return;
    error_ = why;
    const int quiet = ::eventfd(0, EFD_CLOEXEC);
    // dup2 closes the socket and gives its number to the eventfd in one step, so no other
    // descriptor can take the number in between. The eventfd's count stays 0, which keeps it
    // unreadable.
    if (quiet >= 0) {
        ::dup2(quiet, fd_);
        ::close(quiet);
    } else
        ::shutdown(fd_, SHUT_RDWR);
}

void BusConnection::flush()
{
    // A send may take only part of out_; just that part is erased, so the next one goes on at the
    // right byte. MSG_NOSIGNAL turns a SIGPIPE into an error that is handled here.
    while (open() && !out_.empty()) {
        const ssize_t sent = ::send(fd_, out_.data(), out_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0)
            out_.erase(0, static_cast<std::size_t>(sent));
        else if (sent < 0 && errno == EINTR)
            continue;
        else if (sent < 0 && errno == EAGAIN)
            return;  // the rest goes with the next process()
        else
            close("the bus closed the connection (" + systemError() + ")");
    }
}

// Everything the socket holds now, with the descriptors that came with it.
void BusConnection::receive(std::vector<BusMessage> &into)
{
    while (open()) {
        char bytes[4096];
        // Aligned because the CMSG macros read cmsghdr structures straight out of it. Descriptors
        // that do not fit show as MSG_CTRUNC below.
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMaxBusFds)];
        iovec part{bytes, sizeof bytes};
        msghdr header{};
        header.msg_iov = &part;
        header.msg_iovlen = 1;
        header.msg_control = control;
        header.msg_controllen = sizeof control;
        // Close-on-exec is set as the descriptors arrive, so a program started at any moment does
        // not inherit them.
        const ssize_t n = ::recvmsg(fd_, &header, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return;
        if (n <= 0) {
            close(n == 0 ? "the bus closed the connection" : "the bus closed the connection (" + systemError() + ")");
            return;
        }
        std::vector<int> fds;
        for (cmsghdr *c = CMSG_FIRSTHDR(&header); c != nullptr; c = CMSG_NXTHDR(&header, c)) {
            if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS)
                continue;
            // cmsg_len counts the control header too: for three descriptors of 4 bytes, 12 bytes
            // remain after CMSG_LEN(0), giving 3.
            const std::size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            for (std::size_t i = 0; i < count; ++i) {
                int fd = -1;
                std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
                fds.push_back(fd);
            }
        }
        // Some descriptors are lost, so the rest can no longer be matched to their messages. Those
        // that did arrive are ours to close.
        if (header.msg_flags & MSG_CTRUNC) {
            for (const int fd : fds)
                ::close(fd);
            close("the bus sent more descriptors than a message takes");
            return;
        }
        const std::string_view got(bytes, static_cast<std::size_t>(n));
        if (stage_ == Stage::greeting) {
            for (const int fd : fds)
                ::close(fd);  // nothing in a greeting comes with a descriptor
            greeting_ += got;
            readGreeting(into);
        } else {
            // The reader owns the descriptors from here on. `got` points into this round's buffer,
            // so the reader has to keep its own copy of the bytes.
            reader_.feed(got, std::move(fds));
            readMessages(into);
        }
    }
}

// The answer to our greeting: "OK <guid>", then "AGREE_UNIX_FD" or an "ERROR" about
// descriptors; what follows is the stream of messages.
void BusConnection::readGreeting(std::vector<BusMessage> &into)
{
    while (stage_ == Stage::greeting && open()) {
        const std::size_t end = greeting_.find("\r\n");
        if (end == std::string::npos) {
            // Checked only while no line end has come, so a greeting that never ends a line cannot
            // grow without bound.
            if (greeting_.size() > kMaxGreetingLine)
                close("the bus's greeting makes no sense");
            return;
        }
        const std::string line = greeting_.substr(0, end);
        greeting_.erase(0, end + 2);
        if (!authenticated_ && line.starts_with("OK "))
            authenticated_ = true;
        else if (authenticated_ && (line == "AGREE_UNIX_FD" || line.starts_with("ERROR"))) {
            // An ERROR here refuses only the passing of descriptors; the connection goes on
            // without it.
            passesFds_ = line == "AGREE_UNIX_FD";
            greeted();
        } else if (line.starts_with("REJECTED"))
            close("the bus does not let this user in");
        else
            close("the bus's greeting makes no sense");
    }
    if (stage_ == Stage::running && open()) {
        // The read that brought the last greeting line may also have brought the first messages;
        // they are still in greeting_ and would be lost if not fed on.
        reader_.feed(greeting_);
        greeting_.clear();
        readMessages(into);
    }
}

void BusConnection::greeted()
{
    stage_ = Stage::running;
    // Appended, not assigned: out_ may still hold unsent greeting bytes, which must go first.
    out_ += waiting_;
    waiting_.clear();
}

void BusConnection::readMessages(std::vector<BusMessage> &into)
{
    // next() returns nothing both when bytes are missing and when the stream is bad, so error() is
    // asked afterwards. Messages ahead of the bad one are still delivered.
    while (std::optional<BusMessage> message = reader_.next())
        into.push_back(std::move(*message));
    if (!reader_.error().empty())
        close("the bus sent " + reader_.error());
}

}  // namespace quill
