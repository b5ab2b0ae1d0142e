/*
 * Turns D-Bus messages into bytes and bytes into checked messages. For sending, BusBodyWriter
 * builds a body together with its signature, and marshalled() puts the header in front. For
 * receiving, BusMessageReader::feed() collects bytes and descriptors, and next() cuts off one
 * message at a time, which parsed() checks in full, header fields and body against signature,
 * before it is handed out. BusBodyReader then takes the values in signature order. All reading
 * goes through Cursor, and alignment counts from the start of its data, so a view must begin on an
 * 8-byte boundary of the message. Descriptors have one owner at a time, from reader to message to
 * whoever calls takeFd().
 */
#include "platform/session/busmessage.h"

#include <unistd.h>

namespace quill {
namespace {

// These are the protocol's own numbers, counted up from 1; reordering the names would change what
// is sent and understood.
enum Field : std::uint8_t {
    pathField = 1,
    interfaceField,
    memberField,
    errorNameField,
    replySerialField,
    destinationField,
    senderField,
    signatureField,
    unixFdsField,
};

// Four single bytes (byte order, type, flags, version), then three 32-bit numbers: body length,
// serial and length of the fields.
constexpr std::size_t kFixedHeader = 16;
constexpr int kMaxDepth = 64;        // arrays, structs and variants within each other
constexpr int kMaxTypeNesting = 32;  // arrays, or structs, within each other in a signature

// Rounds up to a multiple of `to`: 13 to 8 gives 20 / 8 * 8 = 16, and 16 stays 16.
std::size_t alignedUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

// Strings, paths and arrays fall under the default of 4, the alignment of the length they begin
// with. A signature and a variant begin with a one-byte length and need none.
std::size_t alignmentOf(char type)
{
    switch (type) {
    case 'y':
    case 'g':
    case 'v': return 1;
    case 'n':
    case 'q': return 2;
    case 'x':
    case 't':
    case 'd':
    case '(':
    case '{': return 8;
    default: return 4;
    }
}

// The types allowed as the key of a dict entry; a variant or a container is not among them.
bool isBasic(char type)
{
    return std::string_view("ybnqiuxtdhsog").find(type) != std::string_view::npos;
}

// Entries of -1 are descriptors that takeFd() has already given away.
void closeAll(std::vector<int> &fds)
{
    for (const int fd : fds)
        if (fd >= 0)
            ::close(fd);
    fds.clear();
}

// ---- Writing, little-endian; `out` is aligned from its start.

void pad(std::string &out, std::size_t to) { out.resize(alignedUp(out.size(), to), '\0'); }

// The lowest byte goes first: 258 is written as 02 01 00 00, after zeros up to a multiple of 4.
void putUint32(std::string &out, std::uint32_t value)
{
    pad(out, 4);
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>(value >> (8 * i) & 0xff);
}

// The length leaves out the closing NUL: "abc" is written as length 3 and then four bytes.
void putString(std::string &out, std::string_view value)
{
    putUint32(out, static_cast<std::uint32_t>(value.size()));
    out += value;
    out += '\0';
}

// The length is a single byte without padding, so `value` may have at most 255 bytes.
void putSignature(std::string &out, std::string_view value)
{
    out += static_cast<char>(value.size());
    out += value;
    out += '\0';
}

// A field is a struct of a code and a variant, hence the alignment to 8 and the one-letter
// signature before the value. `number` counts only for type 'u', `text` only for the others.
void putField(std::string &out, Field code, char type, std::string_view text, std::uint32_t number = 0)
{
    pad(out, 8);
    out += static_cast<char>(code);
    putSignature(out, std::string_view(&type, 1));
    if (type == 'u')
        putUint32(out, number);
    else if (type == 'g')
        putSignature(out, text);
    else
        putString(out, text);
}

// ---- Reading: every read checks its bounds, and padding must be zeros.

struct Cursor {
    std::string_view data;  // aligned from its start
    bool big = false;
    std::uint32_t fds = 0;  // how many descriptors an 'h' may point to
    std::size_t pos = 0;

    bool align(std::size_t to)
    {
        // When this succeeds, pos is at most data.size(), so the subtractions from data.size()
        // that follow cannot wrap below zero.
        const std::size_t end = alignedUp(pos, to);
        if (end > data.size())
            return false;
        for (; pos < end; ++pos)
            if (data[pos] != '\0')
                return false;
        return true;
    }
    bool unsignedOf(std::size_t size, std::uint64_t &value)
    {
        if (!align(size) || data.size() - pos < size)
            return false;
        value = 0;
        for (std::size_t i = 0; i < size; ++i) {
            // Goes from the most significant byte down, whichever end that is. Little-endian 02 01
            // 00 00 is read at offsets 3, 2, 1, 0 and gives 1 * 256 + 2 = 258.
            const auto byte = static_cast<unsigned char>(data[pos + (big ? i : size - 1 - i)]);
            value = value << 8 | byte;
        }
        pos += size;
        return true;
    }
    bool uint32(std::uint32_t &value)
    {
        std::uint64_t wide = 0;
        if (!unsignedOf(4, wide))
            return false;
        value = static_cast<std::uint32_t>(wide);
        return true;
    }
    bool byte(std::uint8_t &value)
    {
        if (pos >= data.size())
            return false;
        value = static_cast<std::uint8_t>(data[pos++]);
        return true;
    }
    // `length` bytes and the NUL after them, with no NUL among them.
    bool text(std::size_t length, std::string &value)
    {
        // "<=" keeps room for the NUL: a text of 3 bytes needs 4 left. The comparison also stops
        // an overlong length before it is used as an index.
        if (data.size() - pos <= length || data[pos + length] != '\0')
            return false;
        const std::string_view found = data.substr(pos, length);
        if (found.find('\0') != std::string_view::npos)
            return false;
        value.assign(found);
        pos += length + 1;
        return true;
    }
    bool string(std::string &value)
    {
        std::uint32_t length = 0;
        return uint32(length) && text(length, value);
    }
    bool signature(std::string &value)
    {
        std::uint8_t length = 0;
        return byte(length) && text(length, value);
    }
};

// Moves `i` past one complete type of `sig`; false when there is none there.
bool completeType(std::string_view sig, std::size_t &i, int arrays, int structs)
{
    if (i >= sig.size())
        return false;
    const char type = sig[i++];
    if (isBasic(type) || type == 'v')
        return true;
    if (type == 'a') {
        if (arrays >= kMaxTypeNesting)
            return false;
        if (i >= sig.size() || sig[i] != '{')
            return completeType(sig, i, arrays + 1, structs);
        ++i;  // a dict entry: a basic key and one value
        // A dict entry counts as a struct for the nesting limit, and its key must be basic.
        if (structs >= kMaxTypeNesting || i >= sig.size() || !isBasic(sig[i++]))
            return false;
        if (!completeType(sig, i, arrays + 1, structs + 1) || i >= sig.size() || sig[i] != '}')
            return false;
        ++i;
        return true;
    }
    // Refuses unknown letters, the empty struct "()" and a '{' that does not directly follow an
    // 'a', since dict entries exist only as array elements.
    if (type != '(' || structs >= kMaxTypeNesting || (i < sig.size() && sig[i] == ')'))
        return false;
    while (i < sig.size() && sig[i] != ')')
        if (!completeType(sig, i, arrays, structs + 1))
            return false;
    if (i >= sig.size())
        return false;
    ++i;
    return true;
}

// An empty signature is valid and stands for no values.
bool validSignature(std::string_view sig)
{
    std::size_t i = 0;
    while (i < sig.size())
        if (!completeType(sig, i, 0, 0))
            return false;
    return true;
}

// Exactly one complete type: "u" and "a{sv}" pass, "" and "uu" do not.
bool singleType(std::string_view sig)
{
    std::size_t i = 0;
    return completeType(sig, i, 0, 0) && i == sig.size();
}

// "/" alone is a path; otherwise neither an empty element nor a slash at the end is allowed, so
// "/a//b" and "/a/" fail.
bool validPath(std::string_view path)
{
    if (path.empty() || path.front() != '/')
        return false;
    if (path.size() == 1)
        return true;
    if (path.back() == '/' || path.find("//") != std::string_view::npos)
        return false;
    for (const char c : path)
        if (!(c == '/' || c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

// Past the type at `i` of a valid signature, without reading any value.
std::size_t afterType(std::string_view sig, std::size_t i)
{
    completeType(sig, i, 0, 0);
    return i;
}

bool skipValue(Cursor &at, std::string_view sig, std::size_t &i, int depth);

bool skipArray(Cursor &at, std::string_view sig, std::size_t &i, int depth)
{
    std::uint32_t length = 0;
    // The length does not count the padding before the first element, and that padding is there
    // even for an empty array. With elements aligned to 8 and the length at offset 0, the elements
    // begin at 8 and end at 8 + length.
    if (!at.uint32(length) || !at.align(alignmentOf(sig[i])) || at.data.size() - at.pos < length)
        return false;
    const std::size_t end = at.pos + length;
    // An empty array never enters the loop, yet its element type must still be stepped over in the
    // signature.
    std::size_t after = afterType(sig, i);
    while (at.pos < end) {
        // Each element starts again at the same type in the signature. No value takes zero bytes,
        // as empty structs are refused, so the loop gets nearer to `end` every time.
        std::size_t element = i;
        if (!skipValue(at, sig, element, depth + 1))
            return false;
        after = element;
    }
    i = after;
    // An element that reads beyond the stated length leaves pos past `end`, and the array is
    // refused.
    return at.pos == end;
}

// Serves structs and dict entries alike; they differ only in the closing letter.
bool skipStruct(Cursor &at, std::string_view sig, std::size_t &i, char close, int depth)
{
    if (!at.align(8))
        return false;
    while (sig[i] != close)
        if (!skipValue(at, sig, i, depth + 1))
            return false;
    ++i;
    return true;
}

// Reads past one value of the type at `i` of a valid signature, checking it.
bool skipValue(Cursor &at, std::string_view sig, std::size_t &i, int depth)
{
    // The limits in completeType() hold for one signature only. A variant brings a new signature,
    // so variants within variants could recurse without end but for this bound on the values
    // themselves.
    if (depth > kMaxDepth)
        return false;
    std::uint64_t number = 0;
    std::string text;
    switch (sig[i++]) {
    case 'y': return at.unsignedOf(1, number);
    case 'n':
    case 'q': return at.unsignedOf(2, number);
    case 'i':
    case 'u': return at.unsignedOf(4, number);
    case 'x':
    case 't':
    case 'd': return at.unsignedOf(8, number);
    case 'b': return at.unsignedOf(4, number) && number <= 1;
    // The value is an index into the descriptors that come with the message, so it must be below
    // the number its header states.
    case 'h': return at.unsignedOf(4, number) && number < at.fds;
    case 's': return at.string(text);
    case 'o': return at.string(text) && validPath(text);
    case 'g': return at.signature(text) && validSignature(text);
    case 'v': {
        // A variant carries its own signature, which must describe exactly one value; that value
        // is then read with this signature, not the outer one.
        if (!at.signature(text) || !singleType(text))
            return false;
        std::size_t inner = 0;
        return skipValue(at, text, inner, depth + 1);
    }
    case 'a': return skipArray(at, sig, i, depth);
    case '(': return skipStruct(at, sig, i, ')', depth);
    case '{': return skipStruct(at, sig, i, '}', depth);
    default: return false;
    }
}

bool bodyMatches(std::string_view body, std::string_view sig, bool big, std::uint32_t fds)
{
    if (!validSignature(sig))
        return false;
    Cursor at{body, big, fds};
    std::size_t i = 0;
    while (i < sig.size())
        if (!skipValue(at, sig, i, 0))
            return false;
    // Bytes left over after the last value make the body as wrong as missing ones; an empty
    // signature therefore needs an empty body.
    return at.pos == body.size();
}

// One header field into `message`: the known ones must have their own type.
bool readField(Cursor &at, BusMessage &message)
{
    std::uint8_t code = 0;
    std::string type;
    if (!at.align(8) || !at.byte(code) || !at.signature(type) || !singleType(type))
        return false;
    const auto expect = [&](const char *wanted) { return type == wanted; };
    switch (code) {
    case pathField: return expect("o") && at.string(message.path) && validPath(message.path);
    case interfaceField: return expect("s") && at.string(message.interface);
    case memberField: return expect("s") && at.string(message.member);
    case errorNameField: return expect("s") && at.string(message.errorName);
    case destinationField: return expect("s") && at.string(message.destination);
    case senderField: return expect("s") && at.string(message.sender);
    case signatureField: return expect("g") && at.signature(message.signature) && validSignature(message.signature);
    // Zero is refused because replySerial 0 stands for "no such field" in hasWhatItsTypeNeeds()
    // and marshalled().
    case replySerialField: return expect("u") && at.uint32(message.replySerial) && message.replySerial != 0;
    case unixFdsField: return expect("u") && at.uint32(message.unixFds);
    default: {
        std::size_t i = 0;  // a field this program does not know is skipped
        // The value is passed over but still checked, so a malformed one makes the whole header
        // bad.
        return skipValue(at, type, i, 1);
    }
    }
}

bool hasWhatItsTypeNeeds(const BusMessage &message)
{
    switch (message.type) {
    case BusMessage::methodCall: return !message.path.empty() && !message.member.empty();
    case BusMessage::methodReturn: return message.replySerial != 0;
    case BusMessage::error: return message.replySerial != 0 && !message.errorName.empty();
    case BusMessage::signal: return !message.path.empty() && !message.interface.empty() && !message.member.empty();
    // A type unknown here passes with no demands on its fields; only 0 is refused.
    default: return message.type != 0;
    }
}

// The whole message `bytes`, whose fixed header was checked; an error in words when it is bad.
std::optional<BusMessage> parsed(std::string_view bytes, std::string &error)
{
    BusMessage message;
    message.bigEndian = bytes[0] == 'B';
    message.type = static_cast<std::uint8_t>(bytes[1]);
    message.flags = static_cast<std::uint8_t>(bytes[2]);
    Cursor fixed{bytes.substr(0, kFixedHeader), message.bigEndian};
    std::uint32_t bodyLength = 0, fieldsLength = 0;
    // Skips the four single bytes. The view has all 16 bytes of the fixed header, so the three
    // reads below cannot run out and their results are not checked.
    fixed.pos = 4;
    fixed.uint32(bodyLength);
    fixed.uint32(message.serial);
    fixed.uint32(fieldsLength);
    const std::size_t fieldsEnd = kFixedHeader + fieldsLength;
    // The view ends with the fields, so a field that claims to go on into the body fails its
    // bounds check.
    Cursor fields{bytes.substr(0, fieldsEnd), message.bigEndian};
    fields.pos = kFixedHeader;
    while (fields.pos < fieldsEnd)
        if (!readField(fields, message)) {
            error = "a message with a malformed header";
            return std::nullopt;
        }
    // The header is filled with zeros to a multiple of 8, which the fields' length does not count.
    // With 27 bytes of fields it ends at 43, bytes 43 to 47 must be zero, and the body begins at
    // 48.
    Cursor padding{bytes.substr(0, alignedUp(fieldsEnd, 8))};
    padding.pos = fieldsEnd;
    if (message.serial == 0 || !hasWhatItsTypeNeeds(message) || !padding.align(8)) {
        error = "a message with a malformed header";
        return std::nullopt;
    }
    message.body.assign(bytes.substr(alignedUp(fieldsEnd, 8)));
    if (!bodyMatches(message.body, message.signature, message.bigEndian, message.unixFds)) {
        error = "a message whose body does not match its signature";
        return std::nullopt;
    }
    return message;
}

}  // namespace

// ---- BusMessage

BusMessage::BusMessage(BusMessage &&other) noexcept { *this = std::move(other); }

// Closes the descriptors held so far before taking over the other's. The move constructor uses
// this as well, on a message whose members have just been given their defaults.
BusMessage &BusMessage::operator=(BusMessage &&other) noexcept
{
    if (this != &other) {
        closeAll(fds);
        type = other.type;
        flags = other.flags;
        serial = other.serial;
        replySerial = other.replySerial;
        path = std::move(other.path);
        interface = std::move(other.interface);
        member = std::move(other.member);
        errorName = std::move(other.errorName);
        destination = std::move(other.destination);
        sender = std::move(other.sender);
        signature = std::move(other.signature);
        body = std::move(other.body);
        bigEndian = other.bigEndian;
        unixFds = other.unixFds;
        fds = std::move(other.fds);
        // Both messages close what is in their list, so the source must not keep a copy of the
        // numbers.
        other.fds.clear();
    }
    return *this;
}

BusMessage::~BusMessage() { closeAll(fds); }

int BusMessage::takeFd(std::uint32_t index)
{
    if (index >= fds.size())
        return -1;
    const int fd = fds[index];
    // The place stays, so the other indexes still fit; a second call for this one returns -1, and
    // the destructor passes over it.
    fds[index] = -1;
    return fd;
}

// ---- Writing

BusBodyWriter &BusBodyWriter::string(std::string_view value)
{
    // Padding is counted from the start of bytes_, which is right in the finished message because
    // a body begins at a multiple of 8.
    putString(bytes_, value);
    signature_ += 's';
    return *this;
}

BusBodyWriter &BusBodyWriter::boolean(bool value)
{
    putUint32(bytes_, value ? 1 : 0);
    signature_ += 'b';
    return *this;
}

BusBodyWriter &BusBodyWriter::uint32(std::uint32_t value)
{
    putUint32(bytes_, value);
    signature_ += 'u';
    return *this;
}

// Replaces the message's body and signature together, as the receiver checks one against the
// other.
void BusBodyWriter::into(BusMessage &message) const
{
    message.body = bytes_;
    message.signature = signature_;
}

std::string marshalled(const BusMessage &message)
{
    // 'l' announces little-endian numbers and the last 1 is the protocol version. The body is
    // appended as it stands, so it must be little-endian too, as BusBodyWriter makes it.
    std::string out = {'l', static_cast<char>(message.type), static_cast<char>(message.flags), 1};
    putUint32(out, static_cast<std::uint32_t>(message.body.size()));
    putUint32(out, message.serial);
    putUint32(out, 0);  // the fields' length, filled in below
    const struct {
        Field code;
        char type;
        const std::string &value;
    } texts[] = {
        {pathField, 'o', message.path},
        {interfaceField, 's', message.interface},
        {memberField, 's', message.member},
        {errorNameField, 's', message.errorName},
        {destinationField, 's', message.destination},
        {senderField, 's', message.sender},
        {signatureField, 'g', message.signature},
    };
    // An empty text means the field is absent, so a message without a body carries no signature
    // field.
    for (const auto &field : texts)
        if (!field.value.empty())
            putField(out, field.code, field.type, field.value);
    if (message.replySerial != 0)
        putField(out, replySerialField, 'u', {}, message.replySerial);
    if (message.unixFds != 0)
        putField(out, unixFdsField, 'u', {}, message.unixFds);
    // Taken before the padding below, which belongs to the header but not to the fields' length.
    // The number goes to offset 12, where the zero was put.
    const auto fieldsLength = static_cast<std::uint32_t>(out.size() - kFixedHeader);
    for (int i = 0; i < 4; ++i)
        out[12 + i] = static_cast<char>(fieldsLength >> (8 * i) & 0xff);
    pad(out, 8);
    return out + message.body;
}

// ---- BusBodyReader

std::optional<std::uint32_t> BusBodyReader::fixed(char type)
{
    // next_ is an index into the signature; one step per value is enough, as each type read here
    // is a single letter. On a failed read next_ and offset_ stay, so the same value can be asked
    // for as another type.
    if (next_ >= message_.signature.size() || message_.signature[next_] != type)
        return std::nullopt;
    // The cursor gets the whole body and a position, not the rest of the body, since alignment
    // counts from the body's start.
    Cursor at{message_.body, message_.bigEndian, message_.unixFds, offset_};
    std::uint32_t value = 0;
    if (!at.uint32(value))
        return std::nullopt;
    ++next_;
    offset_ = at.pos;
    return value;
}

std::optional<std::string> BusBodyReader::string()
{
    if (next_ >= message_.signature.size() || message_.signature[next_] != 's')
        return std::nullopt;
    Cursor at{message_.body, message_.bigEndian, message_.unixFds, offset_};
    std::string value;
    if (!at.string(value))
        return std::nullopt;
    ++next_;
    offset_ = at.pos;
    return value;
}

std::optional<bool> BusBodyReader::boolean()
{
    const auto value = fixed('b');
    if (!value || *value > 1)
        return std::nullopt;
    return *value == 1;
}

std::optional<std::uint32_t> BusBodyReader::uint32() { return fixed('u'); }

std::optional<std::uint32_t> BusBodyReader::fdIndex() { return fixed('h'); }

// ---- BusMessageReader

BusMessageReader::~BusMessageReader() { closeAll(fds_); }

// Takes ownership of `fds` in every case: they are kept for a coming message or closed.
void BusMessageReader::feed(std::string_view bytes, std::vector<int> fds)
{
    if (skipping_ > 0) {
        // The descriptors of a piece come with its first byte, here one of the message passed
        // over.
        closeAll(fds);
        // A piece may end within the message passed over or reach beyond it; only what belongs to
        // that message is dropped, and the rest is buffered as usual.
        const auto dropped = static_cast<std::size_t>(std::min<std::uint64_t>(skipping_, bytes.size()));
        skipping_ -= dropped;
        bytes.remove_prefix(dropped);
    }
    fds_.insert(fds_.end(), fds.begin(), fds.end());
    if (!error_.empty()) {
        closeAll(fds_);
        return;
    }
    // Bytes already used are cut off only once they make up half the buffer, so the rest is not
    // moved for every small message. With 5000 bytes held, start_ at 1000 waits and at 2500
    // erases.
    if (start_ > 0 && start_ >= buffer_.size() / 2) {
        buffer_.erase(0, start_);
        start_ = 0;
    }
    buffer_.append(bytes);
    // Counts all descriptors not yet given to a message, so complete messages should be taken with
    // next() between calls.
    if (fds_.size() > kMaxBusFds)
        refuse("more descriptors than any message takes");
}

std::optional<BusMessage> BusMessageReader::next()
{
    if (!error_.empty())
        return std::nullopt;
    // A view into buffer_: it no longer holds once refuse() has cleared the buffer, so each
    // refusal below returns at once.
    const std::string_view waiting = std::string_view(buffer_).substr(start_);
    if (waiting.size() < kFixedHeader) {
        // Descriptors come with the first byte of a piece, so when no bytes wait there is no
        // message they could belong to.
        if (waiting.empty() && !fds_.empty())
            refuse("descriptors without a message");
        return std::nullopt;
    }
    if ((waiting[0] != 'l' && waiting[0] != 'B') || waiting[3] != 1) {
        refuse("a message of another protocol");
        return std::nullopt;
    }
    Cursor fixed{waiting.substr(0, kFixedHeader), waiting[0] == 'B'};
    std::uint32_t bodyLength = 0, fieldsLength = 0, serial = 0;
    fixed.pos = 4;
    fixed.uint32(bodyLength);
    fixed.uint32(serial);
    fixed.uint32(fieldsLength);
    // Fields of 27 bytes and a body of 10 give 43, rounded up to 48, plus 10: 58 bytes in all.
    const std::uint64_t length = alignedUp(kFixedHeader + std::uint64_t(fieldsLength), 8) + bodyLength;
    if (length > kMaxProtocolMessage) {
        refuse("a message of " + std::to_string(length) + " bytes, more than " + std::to_string(kMaxProtocolMessage));
        return std::nullopt;
    }
    // Too big to take in but still within the protocol, so the stream can go on behind it. What is
    // here is used up, and feed() drops the remaining skipping_ bytes as they come. The
    // descriptors must be closed before next() runs again, or an empty buffer would have them
    // refused as belonging to no message.
    if (length > kMaxBusMessage) {
        const std::uint64_t here = std::min<std::uint64_t>(length, waiting.size());
        start_ += static_cast<std::size_t>(here);
        skipping_ = length - here;
        closeAll(fds_);
        ++passedOver_;
        return next();
    }
    // Nothing has been used up yet; the next call reads the same header again with more bytes
    // behind it.
    if (waiting.size() < length)
        return std::nullopt;
    std::string why;
    std::optional<BusMessage> message = parsed(waiting.substr(0, length), why);
    if (message && message->unixFds > std::min(fds_.size(), kMaxBusFds))
        why = "a message without the " + std::to_string(message->unixFds) + " descriptors it says come with it";
    // parsed() sets `why` whenever it returns nothing, so past this point there is a message.
    if (!why.empty()) {
        refuse(why);
        return std::nullopt;
    }
    start_ += length;
    // Descriptors arrive in message order, so the first ones are this message's. Copying and then
    // erasing them leaves the message as their only owner.
    message->fds.assign(fds_.begin(), fds_.begin() + message->unixFds);
    fds_.erase(fds_.begin(), fds_.begin() + message->unixFds);
    return message;
}

// Final for this reader: once a message is bad, the place where the next one begins is unknown.
// With error_ set, next() returns nothing more and feed() closes the descriptors it gets.
void BusMessageReader::refuse(std::string why)
{
    error_ = std::move(why);
    closeAll(fds_);
    buffer_.clear();
    start_ = 0;
}

}  // namespace quill
