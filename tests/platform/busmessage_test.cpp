// The bus's messages as bytes: what the program writes is what the bus library writes, real
// messages read back in any pieces, and every kind of malformed stream refused with why,
// its descriptors closed, never read past its end.

#include "platform/session/busmessage.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace quill {
namespace {

// Inhibit("sleep", "Quillmorrow", "Backup is running", "block") as dbus-send wrote it and a
// bus passed it on (the bus added the sender, the last field).
const std::string kInhibitCall(
    "\x6c\x01\x00\x01\x3e\x00\x00\x00\x01\x00\x00\x00\xa0\x00\x00\x00"
    "\x01\x01\x6f\x00\x17\x00\x00\x00\x2f\x6f\x72\x67\x2f\x66\x72\x65"
    "\x65\x64\x65\x73\x6b\x74\x6f\x70\x2f\x6c\x6f\x67\x69\x6e\x31\x00"
    "\x02\x01\x73\x00\x1e\x00\x00\x00\x6f\x72\x67\x2e\x66\x72\x65\x65"
    "\x64\x65\x73\x6b\x74\x6f\x70\x2e\x6c\x6f\x67\x69\x6e\x31\x2e\x4d"
    "\x61\x6e\x61\x67\x65\x72\x00\x00\x03\x01\x73\x00\x07\x00\x00\x00"
    "\x49\x6e\x68\x69\x62\x69\x74\x00\x06\x01\x73\x00\x16\x00\x00\x00"
    "\x6f\x72\x67\x2e\x66\x72\x65\x65\x64\x65\x73\x6b\x74\x6f\x70\x2e"
    "\x6c\x6f\x67\x69\x6e\x31\x00\x00\x08\x01\x67\x00\x04\x73\x73\x73"
    "\x73\x00\x00\x00\x00\x00\x00\x00\x07\x01\x73\x00\x0f\x00\x00\x00"
    "\x3a\x6e\x6f\x74\x2e\x61\x63\x74\x69\x76\x65\x2e\x79\x65\x74\x00"
    "\x05\x00\x00\x00\x73\x6c\x65\x65\x70\x00\x00\x00\x0b\x00\x00\x00"
    "\x51\x75\x69\x6c\x6c\x6d\x6f\x72\x72\x6f\x77\x00\x11\x00\x00\x00"
    "\x42\x61\x63\x6b\x75\x70\x20\x69\x73\x20\x72\x75\x6e\x6e\x69\x6e"
    "\x67\x00\x00\x00\x05\x00\x00\x00\x62\x6c\x6f\x63\x6b\x00",
    238);

// PrepareForSleep(false), sent by dbus-send and passed on by a bus.
const std::string kResumeSignal(
    "\x6c\x04\x01\x01\x04\x00\x00\x00\x01\x00\x00\x00\x80\x00\x00\x00"
    "\x01\x01\x6f\x00\x17\x00\x00\x00\x2f\x6f\x72\x67\x2f\x66\x72\x65"
    "\x65\x64\x65\x73\x6b\x74\x6f\x70\x2f\x6c\x6f\x67\x69\x6e\x31\x00"
    "\x02\x01\x73\x00\x1e\x00\x00\x00\x6f\x72\x67\x2e\x66\x72\x65\x65"
    "\x64\x65\x73\x6b\x74\x6f\x70\x2e\x6c\x6f\x67\x69\x6e\x31\x2e\x4d"
    "\x61\x6e\x61\x67\x65\x72\x00\x00\x03\x01\x73\x00\x0f\x00\x00\x00"
    "\x50\x72\x65\x70\x61\x72\x65\x46\x6f\x72\x53\x6c\x65\x65\x70\x00"
    "\x08\x01\x67\x00\x01\x62\x00\x00\x07\x01\x73\x00\x0f\x00\x00\x00"
    "\x3a\x6e\x6f\x74\x2e\x61\x63\x74\x69\x76\x65\x2e\x79\x65\x74\x00"
    "\x00\x00\x00\x00",
    148);

// Gives the lowest byte first, the order of a message that begins with 'l': le32(0x82) is the
// bytes 82 00 00 00. The shift binds tighter than the mask, so turn i picks out byte i, whatever
// the byte order of the machine.
std::string le32(std::uint32_t value)
{
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>(value >> (8 * i) & 0xff);
    return out;
}

// Overwrites exactly as many bytes as the replacement has, so the length and the later offsets
// stay as they were. A case that must lengthen or shorten the stream does so itself with substr
// and +.
std::string with(std::string bytes, std::size_t at, const std::string &replacement)
{
    return bytes.replace(at, replacement.size(), replacement);
}

// A message of our own writing with `body` (already marshalled) as its body.
std::string signalWithBody(const std::string &signature, const std::string &body, std::uint32_t unixFds = 0)
{
    BusMessage message;
    message.type = BusMessage::signal;
    // Not zero, which the reader refuses (see SerialZero).
    message.serial = 9;
    message.path = "/org/freedesktop/login1";
    message.interface = "org.freedesktop.login1.Manager";
    message.member = "PrepareForSleep";
    // Signature and body go in as given, even where they disagree: many of the refused cases
    // depend on that.
    message.signature = signature;
    message.body = body;
    // Only the count written in the header. The descriptors themselves are fed beside the bytes,
    // so a case can announce one and bring none.
    message.unixFds = unixFds;
    return marshalled(message);
}

// F_GETFD changes nothing and fails for a number that names no open descriptor.
bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

// What came of one stream. The messages hold the descriptors that came with them, so these stay
// open as long as the Read does; the error is empty if nothing was refused.
struct Read {
    std::vector<BusMessage> messages;
    std::string error;
};

// Feeds everything at once and takes messages until next() has none. That happens both when the
// bytes run out and when the stream is refused, so the error is copied out to tell the two apart
// before the reader goes.
Read readAll(const std::string &bytes, std::vector<int> fds = {})
{
    BusMessageReader reader;
    reader.feed(bytes, std::move(fds));
    Read read;
    while (std::optional<BusMessage> message = reader.next())
        read.messages.push_back(std::move(*message));
    read.error = reader.error();
    return read;
}

// The recorded call's fields start at 0x10 and its sender field at 0x98. Without the sender the
// last field is the signature, whose NUL is at 0x91, so the length of the fields becomes 0x92 -
// 0x10 = 0x82. The six zero bytes up to 0x98 are still written, as the body starts on a multiple
// of eight, but are not counted.
TEST(BusMessage, WhatWeWriteIsWhatTheBusLibraryWrites)
{
    BusMessage call;
    call.serial = 1;
    call.destination = "org.freedesktop.login1";
    call.path = "/org/freedesktop/login1";
    call.interface = "org.freedesktop.login1.Manager";
    call.member = "Inhibit";
    BusBodyWriter().string("sleep").string("Quillmorrow").string("Backup is running").string("block").into(call);
    // The same bytes without the sender the bus added: 24 bytes of fields fewer.
    const std::string expected = with(kInhibitCall.substr(0, 0x98), 12, le32(0x82)) + kInhibitCall.substr(0xb0);
    EXPECT_EQ(marshalled(call), expected);
}

TEST(BusMessage, RealMessagesReadBack)
{
    // The call is 238 bytes long, no multiple of eight, and the signal follows it directly:
    // boundaries must be counted from each message's own start, not from the start of the stream.
    const Read read = readAll(kInhibitCall + kResumeSignal);
    ASSERT_EQ(read.messages.size(), 2u) << read.error;
    const BusMessage &call = read.messages[0];
    EXPECT_EQ(call.type, BusMessage::methodCall);
    EXPECT_EQ(call.destination, "org.freedesktop.login1");
    EXPECT_EQ(call.sender, ":not.active.yet");
    // Each read moves on to the next value, so the order of these lines is the order of the
    // arguments, and the fifth read finds the body used up.
    BusBodyReader values(call);
    EXPECT_EQ(values.string(), "sleep");
    EXPECT_EQ(values.string(), "Quillmorrow");
    EXPECT_EQ(values.string(), "Backup is running");
    EXPECT_EQ(values.string(), "block");
    EXPECT_EQ(values.string(), std::nullopt);
    const BusMessage &resume = read.messages[1];
    EXPECT_EQ(resume.type, BusMessage::signal);
    EXPECT_EQ(resume.flags, BusMessage::kNoReplyExpected);
    EXPECT_EQ(resume.path, "/org/freedesktop/login1");
    EXPECT_EQ(resume.interface, "org.freedesktop.login1.Manager");
    EXPECT_EQ(resume.member, "PrepareForSleep");
    EXPECT_EQ(BusBodyReader(resume).string(), std::nullopt);  // a value of another type
    EXPECT_EQ(BusBodyReader(resume).boolean(), false);
}

// The socket hands over bytes in whatever pieces it has.
TEST(BusMessage, AStreamSplitAtEveryByteReadsTheSame)
{
    const std::string stream = kInhibitCall + kResumeSignal;
    // Splits at 0 and at the full size are included, so an empty piece, first or last, must do no
    // harm.
    for (std::size_t split = 0; split <= stream.size(); ++split) {
        BusMessageReader reader;
        std::vector<std::string> members;
        // Messages are taken after each piece, not only at the end, so next() is also asked in the
        // middle of a header, a field and a body, and must then wait without an error.
        for (const std::string &piece : {stream.substr(0, split), stream.substr(split)}) {
            reader.feed(piece);
            while (std::optional<BusMessage> message = reader.next())
                members.push_back(message->member);
        }
        EXPECT_EQ(members, (std::vector<std::string>{"Inhibit", "PrepareForSleep"})) << "split at " << split;
        EXPECT_EQ(reader.error(), "");
    }
    BusMessageReader reader;
    int whole = 0;
    // One next() a byte is enough, since a single byte can complete at most one message.
    for (const char byte : stream) {
        reader.feed(std::string_view(&byte, 1));
        whole += reader.next().has_value();
    }
    EXPECT_EQ(whole, 2);
}

TEST(BusMessage, ADescriptorComesWithItsMessageAndClosesWithIt)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[1]);
    {
        // The body is an index into the message's own descriptors, not a descriptor number: 0
        // means the first, here ends[0]. The inner scope ends the message's life before the last
        // check.
        Read read = readAll(signalWithBody("h", le32(0), 1), {ends[0]});
        ASSERT_EQ(read.messages.size(), 1u) << read.error;
        EXPECT_EQ(BusBodyReader(read.messages[0]).fdIndex(), 0u);
        EXPECT_TRUE(isOpen(ends[0]));
    }
    EXPECT_FALSE(isOpen(ends[0]));
}

struct SoundCase {
    const char *name;
    // Called only inside the test, so a stream is built when its case runs.
    std::function<std::string()> bytes;
    std::function<void(const BusMessage &)> check;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SoundCase; without it a failure would print the struct's raw bytes.
void PrintTo(const SoundCase &c, std::ostream *os) { *os << c.name; }

class SoundMessage : public testing::TestWithParam<SoundCase> {};

TEST_P(SoundMessage, IsRead)
{
    const Read read = readAll(GetParam().bytes());
    ASSERT_EQ(read.messages.size(), 1u) << read.error;
    GetParam().check(read.messages[0]);
}

// Strings with NULs inside are given their length, or they would end at the first one. In
// NestedBody the array's 16 bytes are counted after the four that pad it to a multiple of eight: 4
// for the key's length, 2 for "k" and its NUL, 3 for the variant's signature, 3 of padding and 4
// for the value. EmptyArrayOfStructs has the same padding although no element follows: length 0,
// four zero bytes, then the boolean.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundMessage,
    testing::Values(
        // A reply in the other byte order: REPLY_SERIAL 3.
        SoundCase{"BigEndian", [] { return std::string("B\x02\0\x01\0\0\0\0\0\0\0\x07\0\0\0\x08\x05\x01u\0\0\0\0\x03", 24); },
                  [](const BusMessage &m) { EXPECT_EQ(m.replySerial, 3u); EXPECT_EQ(m.serial, 7u); }},
        // A field this program does not know (42, a variant holding a(ss)) is passed over.
        SoundCase{"UnknownField",
                  [] {
                      // The literal is in two parts because "\x05a" would be read as one hex
                      // escape. The field starts at byte 24 of the reply, so its array's length is
                      // at 36 and the first struct at 40, on its boundary without padding. The
                      // array's 14 bytes are 4 + 4 for "a" with its NUL and padding, and 4 + 2 for
                      // "b".
                      const std::string field = std::string("\x2a\x01v\0\x05"
                                                            "a(ss)\0\0",
                                                            12)
                          + le32(14)
                          + le32(1) + std::string("a\0\0\0", 4) + le32(1) + std::string("b\0", 2);
                      std::string reply = std::string("l\x02\0\x01", 4) + le32(0) + le32(1)
                          + le32(8 + static_cast<std::uint32_t>(field.size())) + std::string("\x05\x01u\0", 4) + le32(3) + field;
                      // 24 + 30 = 54 bytes are filled up to 56: the header ends on a multiple of
                      // eight, and the length in it (38) leaves this padding out.
                      reply.resize((reply.size() + 7) / 8 * 8, '\0');
                      return reply;
                  },
                  [](const BusMessage &m) { EXPECT_EQ(m.replySerial, 3u); }},
        SoundCase{"NestedBody",
                  [] { return signalWithBody("a{sv}", le32(16) + le32(0) + le32(1) + std::string("k\0\x01u\0\0\0\0", 8) + le32(5)); },
                  [](const BusMessage &m) { EXPECT_EQ(m.signature, "a{sv}"); }},
        SoundCase{"EmptyArrayOfStructs", [] { return signalWithBody("a(ii)b", le32(0) + le32(0) + le32(1)); },
                  [](const BusMessage &m) { EXPECT_EQ(m.signature, "a(ii)b"); }}),
    [](const auto &row) { return std::string(row.param.name); });

struct RefusedCase {
    const char *name;
    std::function<std::string()> bytes;
    std::string why;
    int fds = 0;  // descriptors fed with the bytes
};
void PrintTo(const RefusedCase &c, std::ostream *os) { *os << c.name; }

class RefusedStream : public testing::TestWithParam<RefusedCase> {};

// Refused for good, with why; the descriptors that came are closed, and what follows is not
// read.
TEST_P(RefusedStream, SaysWhyAndClosesItsDescriptors)
{
    std::vector<int> fds;
    for (int i = 0; i < GetParam().fds; ++i) {
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        ::close(ends[1]);
        fds.push_back(ends[0]);
    }
    BusMessageReader reader;
    // The vector is copied here, not moved, so that the numbers are still at hand to ask about
    // afterwards.
    reader.feed(GetParam().bytes(), fds);
    // Each message taken is dropped at once, and with it any descriptors it holds.
    while (reader.next()) {
    }
    EXPECT_EQ(reader.error(), GetParam().why);
    for (const int fd : fds)
        EXPECT_FALSE(isOpen(fd));
    // A sound signal, so only the earlier refusal can keep it from being read.
    reader.feed(kResumeSignal);
    EXPECT_FALSE(reader.next().has_value());
}

// Anyone on the bus may send the connection a signal: one too large to take must not end the
// connection, whose next messages read as before.
TEST(BusMessage, AMessageTooLargeToTakeIsPassedOver)
{
    // 2 MiB is too large to be taken but far below the 134217728 bytes above which the stream is
    // refused (see LargerThanTheBusSends).
    const std::size_t size = 2 << 20;
    const std::string large = signalWithBody("ay", le32(size) + std::string(size, 'x'), 1);
    const std::string stream = kResumeSignal + large + kInhibitCall;
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[1]);
    BusMessageReader reader;
    std::vector<std::string> members;
    const std::size_t piece = 65536;
    for (std::size_t at = 0; at < stream.size(); at += piece) {
        // The descriptor comes with the large message's first byte, as the socket hands it over.
        std::vector<int> fds;
        // 148 / 65536 * 65536 is 0, so the descriptor comes with the first piece. That piece also
        // holds the whole resume signal, which announces no descriptor: it must be left for the
        // message after.
        if (at == kResumeSignal.size() / piece * piece)
            fds.push_back(ends[0]);
        reader.feed(std::string_view(stream).substr(at, piece), std::move(fds));
        while (std::optional<BusMessage> message = reader.next())
            members.push_back(message->member);
    }
    EXPECT_EQ(members, (std::vector<std::string>{"PrepareForSleep", "Inhibit"}));
    EXPECT_EQ(reader.error(), "");
    EXPECT_EQ(reader.passedOver(), 1);
    // Nobody was handed the message, so the reader itself has to close what came with it.
    EXPECT_FALSE(isOpen(ends[0]));
}

// Also the answer to a signature that is no valid type, as the signature is one of the header's
// fields.
const std::string kMalformedHeader = "a message with a malformed header";
const std::string kBodyMismatch = "a message whose body does not match its signature";

// Offsets into kResumeSignal: 0 byte order, 3 version, 4 body length, 8 serial, 12 length of the
// fields, 0x12 the path's type, 0x18 its first character, 0x57 the padding after the interface,
// 0x58 the member's field code. Code 0x2a is unknown and passed over, which leaves the signal
// without a member. FieldOffItsBoundary adds a zero byte after the fields so that the body still
// starts at 0x90. LargerThanTheBusSends expects 2^28 + 144 bytes of header = 268435600.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedStream,
    testing::Values(
        RefusedCase{"BodyLongerThanItsSignature", [] { return with(kResumeSignal, 4, le32(8)) + std::string(4, '\0'); }, kBodyMismatch},
        RefusedCase{"BodyShorterThanItsSignature", [] { return with(kResumeSignal, 4, le32(0)).substr(0, 144); }, kBodyMismatch},
        // The byte of padding after the interface taken out: the member's field starts off its
        // boundary.
        RefusedCase{"FieldOffItsBoundary",
                    [] { return with(kResumeSignal.substr(0, 0x57), 12, le32(0x7f)) + kResumeSignal.substr(0x58, 0x90 - 0x58) + std::string(1, '\0') + kResumeSignal.substr(0x90); },
                    kMalformedHeader},
        RefusedCase{"PaddingNotZero", [] { return with(kResumeSignal, 0x57, "x"); }, kMalformedHeader},
        RefusedCase{"PathTypedAsAString", [] { return with(kResumeSignal, 0x12, "s"); }, kMalformedHeader},
        RefusedCase{"BadPath", [] { return with(kResumeSignal, 0x18, "x"); }, kMalformedHeader},
        RefusedCase{"SignatureOfNoType", [] { return signalWithBody("a", le32(0)); }, kMalformedHeader},
        RefusedCase{"BodyOfAnotherType", [] { return signalWithBody("s", le32(0)); }, kBodyMismatch},
        RefusedCase{"BooleanOfTwo", [] { return signalWithBody("b", le32(2)); }, kBodyMismatch},
        RefusedCase{"StringWithoutItsNul", [] { return signalWithBody("s", le32(3) + "abcd"); }, kBodyMismatch},
        RefusedCase{"ArrayLongerThanTheBody", [] { return signalWithBody("ay", le32(4096) + "abcd"); }, kBodyMismatch},
        RefusedCase{"ArrayEndingInsideAnElement", [] { return signalWithBody("au", le32(6) + le32(1) + le32(2)); }, kBodyMismatch},
        RefusedCase{"VariantsTooDeep",
                    [] {
                        std::string body;
                        // Each turn opens a variant that holds another; with the last one, holding
                        // a byte, 101 are nested. Nothing but the depth is wrong with this body.
                        for (int i = 0; i < 100; ++i)
                            body += std::string("\x01v\0", 3);
                        return signalWithBody("v", body + std::string("\x01y\0\x07", 4));
                    },
                    kBodyMismatch},
        RefusedCase{"SerialZero", [] { return with(kResumeSignal, 8, le32(0)); }, kMalformedHeader},
        RefusedCase{"SignalWithoutMember", [] { return with(kResumeSignal, 0x58, "\x2a"); }, kMalformedHeader},
        RefusedCase{"AnotherByteOrder", [] { return with(kResumeSignal, 0, "X"); }, "a message of another protocol"},
        RefusedCase{"AnotherVersion", [] { return with(kResumeSignal, 3, "\x02"); }, "a message of another protocol"},
        RefusedCase{"LargerThanTheBusSends", [] { return with(kResumeSignal, 4, le32(1u << 28)); },
                    "a message of 268435600 bytes, more than 134217728"},
        RefusedCase{"DescriptorCountWithoutDescriptors", [] { return signalWithBody("h", le32(0), 1); },
                    "a message without the 1 descriptors it says come with it"},
        RefusedCase{"DescriptorIndexPastTheCount", [] { return signalWithBody("h", le32(1), 1); }, kBodyMismatch, 1},
        RefusedCase{"DescriptorsWithoutAMessage", [] { return kResumeSignal; }, "descriptors without a message", 1},
        RefusedCase{"TooManyDescriptors", [] { return kResumeSignal; }, "more descriptors than any message takes", 17}),
    [](const auto &row) { return std::string(row.param.name); });

}  // namespace
}  // namespace quill
