/*
 * Splits text into words by shell quoting rules, expanding nothing. One cursor moves forward while
 * each quoting form consumes its own stretch and appends to a shared pending word, so adjacent
 * pieces join: a'b c'd gives the single word "ab cd". A quote left open discards everything and
 * gives nullopt.
 */
#include "platform/launch/shellwords.h"

namespace quill {
namespace {

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\n'; }

bool isEscapableInDoubleQuotes(char c)
{
    return c == '$' || c == '`' || c == '"' || c == '\\' || c == '\n';
}

class WordSplitter {
public:
    explicit WordSplitter(std::string_view text) : text_(text) {}

    std::optional<std::vector<std::string>> run()
    {
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (isSeparator(c))
                endWord();
            else if (!(c == '\'' ? singleQuoted() : c == '"' ? doubleQuoted()
                                                             : unquoted(c)))
                return std::nullopt;
        }
        endWord();
        return words_;
    }

private:
    bool unquoted(char c)
    {
        if (c == '\\' && pos_ < text_.size()) {
            const char next = text_[pos_++];
            // Backslash and newline continue the line: both vanish, neither starting nor ending a
            // word.
            if (next != '\n')
                add(next);
            return true;
        }
        add(c);
        return true;
    }

    bool singleQuoted()
    {
        const auto close = text_.find('\'', pos_);
        if (close == std::string_view::npos)
            return false;
        // Set even when nothing lies between the quotes, so '' yields an empty word.
        inWord_ = true;
        word_ += text_.substr(pos_, close - pos_);
        pos_ = close + 1;
        return true;
    }

    bool doubleQuoted()
    {
        inWord_ = true;
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"')
                return true;
            // Before other characters the backslash stays: inside double quotes \$ gives $, but \a
            // keeps both characters.
            if (c == '\\' && pos_ < text_.size() && isEscapableInDoubleQuotes(text_[pos_])) {
                if (text_[pos_] != '\n')
                    word_ += text_[pos_];
                ++pos_;
            } else {
                word_ += c;
            }
        }
        return false;
    }

    void add(char c)
    {
        inWord_ = true;
        word_ += c;
    }

    void endWord()
    {
        if (inWord_)
            words_.push_back(std::move(word_));
        // A moved-from string has unspecified content, so it is emptied before the next word.
        word_.clear();
        inWord_ = false;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string word_;
    bool inWord_ = false;
    std::vector<std::string> words_;
};

}  // namespace

std::optional<std::vector<std::string>> splitShellWords(std::string_view text)
{
    return WordSplitter(text).run();
}

}  // namespace quill
