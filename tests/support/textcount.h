#pragma once
// How often a piece of text stands in a file's text, for tests that count the history's lines.

#include <string>

namespace quill::test {

inline int countOf(const std::string &text, const std::string &part)
{
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

}  // namespace quill::test
