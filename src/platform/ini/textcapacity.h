#pragma once
// Capacities of texts are counted in characters (code points of UTF-8), never in bytes, and a
// text cut to a capacity never ends inside a character. No Qt.
//
// A byte that cannot begin or continue a character (a stray continuation byte, a lead byte
// whose sequence is cut short) counts as one character of its own, so damaged text is counted
// and cut too, never read past.

#include <cstddef>
#include <string_view>

namespace quill {

std::size_t characterCount(std::string_view text);

// The longest start of `text` that holds at most `count` characters.
std::string_view firstCharacters(std::string_view text, std::size_t count);

}  // namespace quill
