#pragma once
// Splitting a parameter text into words the way a POSIX shell does, and nothing more.
//
// Blanks, tabs and line breaks separate words. A backslash outside quotes keeps the next
// character as it is (a backslash before a line break removes both); '...' keeps everything
// up to the next single quote; "..." keeps everything up to the next unescaped double quote,
// where a backslash escapes only $ ` " \ and a line break. '' and "" give an empty word.
// There is no expansion, substitution, globbing, comment or operator: $(...), ~, *, #, ; and |
// are ordinary characters.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

// The words of `text`, or nothing when a quote is not closed.
std::optional<std::vector<std::string>> splitShellWords(std::string_view text);

}  // namespace quill
