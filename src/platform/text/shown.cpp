/*
 * Rewrites text one UTF-8 character at a time so that control and reordering characters appear as
 * escapes. shown() and shownInJson() run the same loop: characterAt() decodes the front, the
 * character is copied or escaped, and its length is removed. They differ in what they escape, as
 * JSON already has escapes of its own.
 */
#include "platform/text/shown.h"

#include <cstdint>
#include <cstdio>

namespace quill {
namespace {

// One character of UTF-8 text, or a byte that starts none.
struct Character {
    std::uint32_t code = 0;
    // An invalid result keeps length 1, so the loops step over one byte and try again at the next.
    std::size_t length = 1;
    bool valid = false;
};

// The character at the start of `text` (not empty), by the strict rules of UTF-8: no overlong
// forms, no surrogates, nothing past U+10FFFF.
Character characterAt(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return {lead, 1, true};
    // C0 and C1 could only begin overlong forms, F5 and above lie past U+10FFFF, and 80 to BF only
    // continue a character.
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2
        : lead >= 0xE0 && lead <= 0xEF                      ? 3
        : lead >= 0xF0 && lead <= 0xF4                      ? 4
                                                            : 0;
    if (length == 0 || text.size() < length)
        return {};
    // The shift leaves the lead byte's payload: 0x1F, 0x0F or 0x07 for two, three or four bytes.
    // E2 82 AC gives 2, then 0x82, then 0x20AC.
    std::uint32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return {};
        code = code << 6 | (byte(i) & 0x3F);
    }
    // Indexed by length; E0 80 80 decodes to 0, below 0x800, and is refused as overlong.
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {};
    return {code, length, true};
}

bool isBidiControl(std::uint32_t code)
{
    return code == 0x061C || code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E)
        || (code >= 0x2066 && code <= 0x2069);
}

// A character above the C0 range that a terminal or a viewer acts on.
bool actsOn(std::uint32_t code)
{
    return code == 0x7F || (code >= 0x80 && code <= 0x9F) || isBidiControl(code);
}

std::string escape(const char *format, unsigned value)
{
    // The longest escape made here has six characters, as the codes passed need at most four hex
    // digits.
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

std::string shown(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const Character c = characterAt(text);
        const auto first = static_cast<unsigned char>(text.front());
        if (!c.valid)
            out += escape("\\x%02x", first);
        else if (c.code == '\\')
            out += "\\\\";
        else if (c.code == '\t')
            out += "\\t";
        else if (c.code == '\n')
            out += "\\n";
        else if (c.code == '\r')
            out += "\\r";
        else if (c.code < 0x20 || c.code == 0x7F)
            out += escape("\\x%02x", c.code);
        else if (actsOn(c.code))
            out += escape("\\u%04x", c.code);
        else
            out += text.substr(0, c.length);
        text.remove_prefix(c.length);
    }
    return out;
}

std::string shownLine(std::string_view line)
{
    // Only the last line end is kept; one before it is escaped like any other.
    if (line.ends_with('\n'))
        return shown(line.substr(0, line.size() - 1)) + "\n";
    return shown(line);
}

std::string shownInJson(std::string_view json)
{
    std::string out;
    out.reserve(json.size());
    while (!json.empty()) {
        const Character c = characterAt(json);
        // Backslashes and line ends pass unchanged, since they are the document's own escapes and
        // layout.
        if (c.valid && actsOn(c.code))
            out += escape("\\u%04x", c.code);
        else
            out += json.substr(0, c.length);
        json.remove_prefix(c.length);
    }
    return out;
}

}  // namespace quill
