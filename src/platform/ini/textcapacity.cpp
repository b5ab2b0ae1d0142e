#include "platform/ini/textcapacity.h"

namespace quill {
namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length that a sequence starting with `lead` claims; 1 for a byte that starts none.
std::size_t claimedLength(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 1;
}

// One past the last byte of the character that starts at `pos`.
std::size_t characterEnd(std::string_view text, std::size_t pos)
{
    const std::size_t last = pos + claimedLength(static_cast<unsigned char>(text[pos]));
    std::size_t end = pos + 1;
    while (end < last && end < text.size() && isContinuation(static_cast<unsigned char>(text[end])))
        ++end;
    return end;
}

}  // namespace

std::size_t characterCount(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos = characterEnd(text, pos))
        ++count;
    return count;
}

std::string_view firstCharacters(std::string_view text, std::size_t count)
{
    std::size_t pos = 0;
    for (; pos < text.size() && count > 0; --count)
        pos = characterEnd(text, pos);
    return text.substr(0, pos);
}

}  // namespace quill
