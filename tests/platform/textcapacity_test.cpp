/*
 * Checks that characterCount and firstCharacters agree on what one character is, for whole UTF-8
 * sequences of one to four bytes and for damaged text. Each row feeds one text to both, so a limit
 * counted by the first can be applied by the second without splitting a character.
 */
#include "platform/ini/textcapacity.h"

#include <gtest/gtest.h>

#include <string>

namespace quill {
namespace {

struct CapacityCase {
    const char *name;
    std::string text;
    std::size_t characters;  // characterCount(text)
    std::size_t cutTo;       // firstCharacters(text, cutTo) ...
    std::string cut;         // ... gives this
};
void PrintTo(const CapacityCase &c, std::ostream *os) { *os << c.name; }

class TextCapacity : public testing::TestWithParam<CapacityCase> {};

TEST_P(TextCapacity, CountsAndCutsWholeCharacters)
{
    const CapacityCase &c = GetParam();
    EXPECT_EQ(characterCount(c.text), c.characters);
    EXPECT_EQ(firstCharacters(c.text, c.cutTo), c.cut);
}

// These must stand before kCases, whose rows copy them: strings in one source file are initialised
// in the order they are written.
const std::string kE = "\xC3\xA9";             // é, two bytes
const std::string kEuro = "\xE2\x82\xAC";      // €, three bytes
const std::string kClef = "\xF0\x9D\x84\x9E";  // a musical clef, four bytes

// A sequence cut short counts as one unit: E2 82 followed by "a" is 2 characters, not 3. Stray
// continuation bytes and the bytes of C0 AF count singly.
const CapacityCase kCases[] = {
    {"Empty", "", 0, 3, ""},
    {"Ascii", "abcdef", 6, 3, "abc"},
    {"CutBeyondTheEnd", "ab", 2, 5, "ab"},
    {"TwoByteCharacters", kE + kE + kE, 3, 2, kE + kE},
    {"ThreeByteCharacters", "a" + kEuro + "b", 3, 2, "a" + kEuro},
    {"FourByteCharacters", kClef + kClef, 2, 1, kClef},
    {"CutZero", kE, 1, 0, ""},
    // Damaged text: each byte that belongs to no whole character is one character.
    {"StrayContinuationBytes", "\x80\x80"
                               "a",
     3, 2, "\x80\x80"},
    {"SequenceCutShort", "\xE2\x82"
                         "a",
     2, 1, "\xE2\x82"},
    {"SequenceCutAtTheEnd", "a\xF0\x9D", 2, 1, "a"},
    {"OverlongLeadByte", "\xC0\xAF", 2, 1, "\xC0"},
};
INSTANTIATE_TEST_SUITE_P(Cases, TextCapacity, testing::ValuesIn(kCases),
                         [](const auto &row) { return std::string(row.param.name); });

}  // namespace
}  // namespace quill
