// Any bytes as a task's name: what shown() makes of them holds no control character, no C1 or
// bidirectional control and nothing it would escape again but its backslashes, and undoing its
// escapes gives the bytes back.
#include "platform/text/shown.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// What must never come out raw: C1 controls, bidirectional controls (as UTF-8).
constexpr std::string_view kActedOn[] = {
    "\xc2\x80", "\xc2\x85", "\xc2\x9b", "\xc2\x9f", "\xd8\x9c", "\xe2\x80\x8e", "\xe2\x80\x8f",
    "\xe2\x80\xaa", "\xe2\x80\xab", "\xe2\x80\xac", "\xe2\x80\xad", "\xe2\x80\xae",
    "\xe2\x81\xa6", "\xe2\x81\xa7", "\xe2\x81\xa8", "\xe2\x81\xa9"};

int hexValue(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                                 : -1;
}

void appendUtf8(std::string &out, std::uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::uint32_t hex(std::string_view digits)
{
    std::uint32_t value = 0;
    for (const char c : digits) {
        if (hexValue(c) < 0)
            std::abort();
        value = value * 16 + static_cast<std::uint32_t>(hexValue(c));
    }
    return value;
}

// The bytes back from shown()'s escapes; aborts on a character that should have been escaped.
std::string undone(std::string_view shownText)
{
    std::string out;
    for (std::size_t i = 0; i < shownText.size(); ++i) {
        const auto c = static_cast<unsigned char>(shownText[i]);
        if (c < 0x20 || c == 0x7F)
            std::abort();
        for (const std::string_view raw : kActedOn)
            if (shownText.substr(i, raw.size()) == raw)
                std::abort();
        if (c != '\\') {
            out += shownText[i];
            continue;
        }
        const char kind = i + 1 < shownText.size() ? shownText[i + 1] : '\0';
        if (kind == '\\' || kind == 't' || kind == 'n' || kind == 'r') {
            out += kind == '\\' ? '\\' : kind == 't' ? '\t'
                : kind == 'n'                        ? '\n'
                                                     : '\r';
            ++i;
        } else if (kind == 'x' && i + 3 < shownText.size()) {
            out += static_cast<char>(hex(shownText.substr(i + 2, 2)));
            i += 3;
        } else if (kind == 'u' && i + 5 < shownText.size()) {
            appendUtf8(out, hex(shownText.substr(i + 2, 4)));
            i += 5;
        } else {
            std::abort();  // a backslash that starts no escape
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const std::string shownText = quill::shown(text);
    if (undone(shownText) != text)
        std::abort();
    // Shown again, it changes only by its backslashes: nothing in it is left to escape.
    std::string backslashesDoubled;
    for (const char c : shownText)
        backslashesDoubled += c == '\\' ? std::string("\\\\") : std::string(1, c);
    if (quill::shown(shownText) != backslashesDoubled)
        std::abort();
    (void)quill::shownInJson(text);
    return 0;
}
