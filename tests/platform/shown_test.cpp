// What a terminal is shown of the user's texts: everything it or a viewer would act on as an
// escape, everything else as it stands.

#include "platform/text/shown.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

struct ShownCase {
    const char *name;
    std::string text;
    std::string shownText;
};

void PrintTo(const ShownCase &c, std::ostream *os) { *os << c.name; }

class Shown : public testing::TestWithParam<ShownCase> {};

TEST_P(Shown, EscapesWhatATerminalActsOnAndKeepsTheRest)
{
    EXPECT_EQ(shown(GetParam().text), GetParam().shownText);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Shown,
    testing::Values(
        ShownCase{"PlainText", "Backup /home/u/bin/job.sh", "Backup /home/u/bin/job.sh"},
        ShownCase{"LettersAndSignsOfOtherScripts", "Sicherung \xc3\xa4 \xe6\x97\xa5 \xf0\x9f\x93\xa6",
                  "Sicherung \xc3\xa4 \xe6\x97\xa5 \xf0\x9f\x93\xa6"},
        ShownCase{"WhitespaceAndTheBackslash", "a\tb\nc\rd\\e", "a\\tb\\nc\\rd\\\\e"},
        ShownCase{"TitleAndClearScreen", "x\x1b]0;owned\x07y\x1b[2J", "x\\x1b]0;owned\\x07y\\x1b[2J"},
        ShownCase{"NulAndDel", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
        ShownCase{"C1ControlsInUtf8", "a\xc2\x9b"
                                      "31mb\xc2\x80\xc2\x9f",
                  "a\\u009b31mb\\u0080\\u009f"},
        ShownCase{"ARawCsiByte", "a\x9b"
                                 "2Jb",
                  "a\\x9b2Jb"},
        ShownCase{"BidiOverridesAndIsolates", "txt.\xe2\x80\xae"
                                              "exe\xe2\x81\xa6\xe2\x80\x8f\xd8\x9c",
                  "txt.\\u202eexe\\u2066\\u200f\\u061c"},
        ShownCase{"BrokenUtf8ByteByByte", "\xc3(\xe2\x82\xff\xc0\xaf\xed\xa0\x80",
                  "\\xc3(\\xe2\\x82\\xff\\xc0\\xaf\\xed\\xa0\\x80"},
        ShownCase{"ATruncatedCharacterAtTheEnd", "ok\xe6\x97", "ok\\xe6\\x97"}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(Shown, ALineKeepsItsEnd)
{
    EXPECT_EQ(shownLine("quillmorrow: unknown option --\x1b[2J (see --help)\n"),
              "quillmorrow: unknown option --\\x1b[2J (see --help)\n");
    // One final newline is kept as the line's end; the one before it is text and is escaped.
    EXPECT_EQ(shownLine("no end\n\n"), "no end\\n\n");
}

// A JSON reader gets the same values back; a terminal gets only ASCII escapes for them.
TEST(Shown, JsonKeepsItsValuesAsEscapes)
{
    EXPECT_EQ(shownInJson("[\"a\xc2\x85"
                          "b\x7f\xe2\x80\xae\xc3\xa4\\n\"]"),
              "[\"a\\u0085b\\u007f\\u202e\xc3\xa4\\n\"]");
}

}  // namespace
}  // namespace quill
