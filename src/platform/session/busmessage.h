#pragma once
// The message bus's messages as bytes on its socket: a message written out, a body's values
// read back, and a reader that takes the bytes of a stream in whatever pieces they come and
// yields whole messages. The bytes come from another process, so the reader checks everything
// it reads and refuses, for good, a stream with anything malformed or too large in it. No Qt.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

// No message the program takes is near this. A larger one is passed over unread, since anyone
// on the bus may send the connection a signal of the bus's own largest size; one larger than
// that the bus never sends, and the stream is refused.
inline constexpr std::size_t kMaxBusMessage = 1 << 20;
inline constexpr std::uint64_t kMaxProtocolMessage = 1 << 27;
// At most this many descriptors come with one message, and wait at once.
inline constexpr std::size_t kMaxBusFds = 16;

class BusMessage {
public:
    enum Type : std::uint8_t {
        methodCall = 1,
        methodReturn = 2,
        error = 3,
        signal = 4,
    };
    static constexpr std::uint8_t kNoReplyExpected = 0x1;

    BusMessage() = default;
    BusMessage(BusMessage &&other) noexcept;
    BusMessage &operator=(BusMessage &&other) noexcept;
    ~BusMessage();

    std::uint8_t type = methodCall;  // another value is a type the program does not know
    std::uint8_t flags = 0;
    std::uint32_t serial = 0;
    std::uint32_t replySerial = 0;  // 0: the header has none
    std::string path, interface, member, errorName, destination, sender;
    std::string signature;  // of the body
    std::string body;       // marshalled, in the message's byte order
    bool bigEndian = false;
    std::uint32_t unixFds = 0;  // how many descriptors the header says come with it
    // The descriptors that came with it, owned: closed with the message unless taken.
    std::vector<int> fds;

    // Descriptor `index` of the message, now the caller's; -1 when there is none.
    int takeFd(std::uint32_t index);
};

// A body written value by value, in little-endian order.
class BusBodyWriter {
public:
    BusBodyWriter &string(std::string_view value);
    BusBodyWriter &boolean(bool value);
    BusBodyWriter &uint32(std::uint32_t value);
    // Fills the message's body and signature.
    void into(BusMessage &message) const;

private:
    std::string bytes_;
    std::string signature_;
};

// The bytes of a whole message, little-endian. (`bigEndian` and `fds` are not looked at.)
std::string marshalled(const BusMessage &message);

// A body's values read in order; each read fails when the next value has another type.
class BusBodyReader {
public:
    explicit BusBodyReader(const BusMessage &message) : message_(message) {}
    std::optional<std::string> string();
    std::optional<bool> boolean();
    std::optional<std::uint32_t> uint32();
    std::optional<std::uint32_t> fdIndex();  // an 'h': an index into the message's descriptors

private:
    std::optional<std::uint32_t> fixed(char type);
    const BusMessage &message_;
    std::size_t next_ = 0;    // in the signature
    std::size_t offset_ = 0;  // in the body
};

class BusMessageReader {
public:
    BusMessageReader() = default;
    BusMessageReader(const BusMessageReader &) = delete;
    BusMessageReader &operator=(const BusMessageReader &) = delete;
    ~BusMessageReader();

    // Bytes as they came, with the descriptors that came with them (now the reader's).
    void feed(std::string_view bytes, std::vector<int> fds = {});
    // The next whole message, or nothing until more bytes come or once the stream is refused.
    std::optional<BusMessage> next();
    // Why the stream was refused, in words; empty while it is sound.
    const std::string &error() const { return error_; }
    // How many messages were too large to take, and passed over.
    int passedOver() const { return passedOver_; }

private:
    void refuse(std::string why);
    std::string buffer_;
    std::size_t start_ = 0;  // where the next message begins in buffer_
    std::vector<int> fds_;
    std::string error_;
    std::uint64_t skipping_ = 0;  // bytes of a message passed over still to come
    int passedOver_ = 0;
};

}  // namespace quill
