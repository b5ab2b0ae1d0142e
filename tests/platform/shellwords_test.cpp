/*
 * Checks how a command text is cut into words by a shell's rules for blanks, quotes and
 * backslashes, with nothing expanded. Each row of a table gives a text and its words, and rows
 * that a shell would not expand are also put to /bin/sh, which checks the table itself. Unclosed
 * quotes are tested apart, as they give no list at all.
 */
#include "platform/launch/shellwords.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace quill {
namespace {

using Words = std::vector<std::string>;

struct SplitCase {
    const char *name;
    std::string text;
    Words words;
    bool shellAgrees;  // no character a shell would expand, so /bin/sh can check the row
};

void PrintTo(const SplitCase &c, std::ostream *os) { *os << c.name; }

// How /bin/sh itself splits `text`, one word per NUL-ended record.
Words shellSplit(const std::string &text)
{
    // The text is pasted in unquoted so that the shell does the splitting. printf repeats its
    // format for each argument, so each word ends in a NUL and blanks inside it survive.
    FILE *pipe = ::popen(("printf '%s\\0' " + text).c_str(), "r");
    std::string out;
    for (int c; (c = std::fgetc(pipe)) != EOF;)
        out += static_cast<char>(c);
    ::pclose(pipe);
    Words words;
    // Two NULs in a row give an empty word, so '' and "" are kept.
    for (std::size_t start = 0, end; (end = out.find('\0', start)) != std::string::npos; start = end + 1)
        words.push_back(out.substr(start, end - start));
    return words;
}

class SplitShellWords : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitShellWords, SplitsLikeAShellWithoutExpanding)
{
    const SplitCase &c = GetParam();
    EXPECT_EQ(splitShellWords(c.text), c.words);
    // Without arguments printf still prints its format once, which would read back as one empty
    // word, so rows with no words skip the shell.
    if (c.shellAgrees && !c.words.empty()) {
        EXPECT_EQ(shellSplit(c.text), c.words);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SplitShellWords,
    testing::Values(
        SplitCase{"Empty", "", {}, true},
        SplitCase{"BlanksOnly", " \t ", {}, true},
        SplitCase{"Blanks", "  /A   /B\t-c ", {"/A", "/B", "-c"}, true},
        SplitCase{"SingleQuotes", "'two words' x", {"two words", "x"}, true},
        SplitCase{"SingleQuotesKeepBackslash", R"('a\b')", {R"(a\b)"}, true},
        SplitCase{"DoubleQuotes", R"("two words" "say \"hi\"")", {"two words", R"(say "hi")"}, true},
        SplitCase{"DoubleQuotesKeepOtherBackslashes", R"("a\b\\c")", {R"(a\b\c)"}, true},
        SplitCase{"BackslashBlank", R"(four\ five)", {"four five"}, true},
        SplitCase{"BackslashQuote", R"(it\'s)", {"it's"}, true},
        SplitCase{"JoinedPieces", R"(a"b c"'d e'f)", {"ab cd ef"}, true},
        SplitCase{"EmptyQuotedWords", R"('' "")", {"", ""}, true},
        SplitCase{"LineContinuation", "a\\\nb", {"ab"}, true},
        SplitCase{"TrailingBackslash", "a\\", {"a\\"}, true},
        SplitCase{"NoSubstitution", "$(touch x) `id` $HOME", {"$(touch", "x)", "`id`", "$HOME"}, false},
        SplitCase{"NoOperators", "a;b | c && d > e", {"a;b", "|", "c", "&&", "d", ">", "e"}, false},
        SplitCase{"NoGlobOrTildeOrComment", "* ~ #x", {"*", "~", "#x"}, false},
        SplitCase{"DollarInDoubleQuotes", R"("\$HOME $HOME")", {"$HOME $HOME"}, false}),
    [](const auto &row) { return std::string(row.param.name); });

// In the third text the backslash escapes the last quote, so the word stays open. In the fourth
// the finished word ok is dropped too: the result is nullopt, not a partial list.
TEST(SplitShellWords, AQuoteThatIsNotClosedIsAnError)
{
    for (const char *text : {"'open", "a \"open", "\"a\\\"", "ok 'x"})
        EXPECT_EQ(splitShellWords(text), std::nullopt) << text;
}

}  // namespace
}  // namespace quill
