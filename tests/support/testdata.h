#pragma once
// The fixtures that tests share, kept once under tests/data/ (see its README).

#include <fstream>
#include <iterator>
#include <string>

namespace quill::test {

// The file `name` under tests/data/, byte for byte; empty when it is missing.
inline std::string testData(const std::string &name)
{
    std::ifstream in(std::string(QUILL_TEST_DATA) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace quill::test
