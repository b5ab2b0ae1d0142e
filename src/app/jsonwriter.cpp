/*
 * Turns a value tree into indented JSON text and keeps an object's members sorted as they are
 * added. indentedJson starts writeValue at level 0; arrays and objects go through writeItems,
 * which calls back into writeValue one level deeper, all appending to one string. Strings are made
 * valid UTF-8 when written, and keys given to insert also before they are compared, since utf16
 * counts on well-formed input. The writer sorts nothing: it takes members in the order the
 * insertions left them.
 */
#include "app/jsonwriter.h"

#include <algorithm>
#include <functional>

namespace quill {
namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`, 0 when there is none.
std::size_t sequenceLength(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // Read without a check, so the text must not be empty.
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    // 0x80 to 0xbf are continuation bytes, and 0xc0 and 0xc1 could only begin overlong forms, so
    // these leads get 0.
    const std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3
        : lead >= 0xc2                                         ? 2
                                                               : 0;
    // Checked before the loop below reads on, so a sequence cut off by the end of the text gives
    // 0.
    if (length == 0 || lead > 0xf4 || text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((byte(i) & 0xc0) != 0x80)
            return 0;
    const unsigned char second = byte(1);
    if ((lead == 0xe0 && second < 0xa0) || (lead == 0xed && second >= 0xa0)      // overlong, surrogate
        || (lead == 0xf0 && second < 0x90) || (lead == 0xf4 && second >= 0x90))  // overlong, past U+10FFFF
        return 0;
    return length;
}

// Each byte that begins no well-formed sequence becomes U+FFFD; a byte order mark that begins
// the text goes.
std::string validUtf8(std::string_view text)
{
    if (text.starts_with("\xef\xbb\xbf"))
        text.remove_prefix(3);
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = sequenceLength(text);
        out += length == 0 ? std::string_view("\xef\xbf\xbd") : text.substr(0, length);
        // A malformed byte must still be taken off, or the loop would not end: the bytes e2 82 41
        // give U+FFFD twice, then A.
        text.remove_prefix(std::max<std::size_t>(length, 1));
    }
    return out;
}

// The UTF-16 code units of well-formed UTF-8, in which keys are ordered.
std::u16string utf16(std::string_view text)
{
    std::u16string units;
    while (!text.empty()) {
        const std::size_t length = sequenceLength(text);
        // The mask keeps the lead's payload bits: 7, 5, 4 or 3 of them for lengths 1 to 4.
        char32_t code = static_cast<unsigned char>(text[0]) & (length == 1 ? 0x7f : 0xff >> (length + 1));
        for (std::size_t i = 1; i < length; ++i)
            code = code << 6 | (static_cast<unsigned char>(text[i]) & 0x3f);
        // Past 0xffff a surrogate pair is needed: U+1F600 less 0x10000 is 0xf600, whose upper ten
        // bits give 0xd83d and lower ten 0xde00.
        if (code > 0xffff) {
            units += static_cast<char16_t>(0xd800 + ((code - 0x10000) >> 10));
            units += static_cast<char16_t>(0xdc00 + ((code - 0x10000) & 0x3ff));
        } else {
            units += static_cast<char16_t>(code);
        }
        text.remove_prefix(std::max<std::size_t>(length, 1));
    }
    return units;
}

// Differs from byte order beyond U+FFFF: U+1F600 starts with the unit 0xd83d and so comes before
// U+FF21, though its UTF-8 bytes are greater.
bool utf16Less(const std::string &a, const std::string &b) { return utf16(a) < utf16(b); }

void writeString(const std::string &text, std::string &json)
{
    static const char hex[] = "0123456789abcdef";
    json += '"';
    for (const char c : validUtf8(text)) {
        const auto u = static_cast<unsigned char>(c);
        switch (u) {
        case '"': json += "\\\""; break;
        case '\\': json += "\\\\"; break;
        case '\b': json += "\\b"; break;
        case '\f': json += "\\f"; break;
        case '\n': json += "\\n"; break;
        case '\r': json += "\\r"; break;
        case '\t': json += "\\t"; break;
        default:
            if (u < 0x20)
                json += std::string("\\u00") + hex[u >> 4] + hex[u & 0xf];
            else
                json += c;
        }
    }
    json += '"';
}

void writeValue(const JsonValue &value, std::string &json, int level);

// The members or elements, each on a line of its own one level in; nothing for none.
template <typename Items, typename WriteOne>
void writeItems(const Items &items, std::string &json, int level, WriteOne writeOne)
{
    // Written even when there are no items, so an empty array at level 1 is a bracket, a line
    // feed, four spaces and the closing bracket.
    json += '\n';
    for (std::size_t i = 0; i < items.size(); ++i) {
        json.append(4 * (level + 1), ' ');
        writeOne(items[i]);
        json += i + 1 < items.size() ? ",\n" : "\n";
    }
    json.append(4 * level, ' ');
}

void writeValue(const JsonValue &value, std::string &json, int level)
{
    struct Writer {
        std::string &json;
        int level;
        void operator()(std::nullptr_t) const { json += "null"; }
        void operator()(bool b) const { json += b ? "true" : "false"; }
        void operator()(std::int64_t n) const { json += std::to_string(n); }
        void operator()(double d) const { json += std::to_string(d); }
        void operator()(const std::string &text) const { writeString(text, json); }
        void operator()(const JsonArray &array) const
        {
            json += '[';
            writeItems(array, json, level, [&](const JsonValue &v) { writeValue(v, json, level + 1); });
            json += ']';
        }
        void operator()(const JsonObject &object) const
        {
            json += '{';
            writeItems(object.members(), json, level, [&](const auto &member) {
                writeString(member.first, json);
                json += ": ";
                writeValue(member.second, json, level + 1);
            });
            json += '}';
        }
    };
    std::visit(Writer{json, level}, value.value);
}

}  // namespace

JsonObject::JsonObject(std::initializer_list<std::pair<std::string, JsonValue>> members)
{
    for (const auto &[key, value] : members)
        insert(key, value);
}

// Finds the first member not less than the key by binary search, then replaces its value if the
// keys are equal or inserts before it. The members must already be sorted by the same less, so one
// object cannot mix two orders.
template <typename Less>
void insertInOrder(std::vector<std::pair<std::string, JsonValue>> &members, std::string key,
                   JsonValue value, Less less)
{
    const auto at = std::lower_bound(members.begin(), members.end(), key,
                                     [&](const auto &member, const std::string &k) { return less(member.first, k); });
    if (at != members.end() && at->first == key)
        at->second = std::move(value);
    else
        members.insert(at, {std::move(key), std::move(value)});
}

void JsonObject::insert(std::string key, JsonValue value)
{
    // The key is repaired before the search, so two keys that differ only in malformed bytes, such
    // as ff and fe, become one and the later value stays.
    insertInOrder(members_, validUtf8(key), std::move(value), utf16Less);
}

void JsonObject::insertExact(std::string key, JsonValue value)
{
    // string_view compares bytes as unsigned, which for UTF-8 is the order of code points.
    insertInOrder(members_, std::move(key), std::move(value), std::less<std::string_view>());
}

JsonValue textOrNull(const std::string &text) { return text.empty() ? JsonValue() : JsonValue(text); }

std::string indentedJson(const JsonArray &array)
{
    std::string json;
    writeValue(array, json, 0);
    return json + '\n';
}

}  // namespace quill
