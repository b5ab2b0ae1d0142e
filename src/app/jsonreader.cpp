#include "app/jsonreader.h"

#include "platform/text/decimal.h"

#include <cerrno>
#include <cstdlib>

namespace quill {
namespace {

// Bounds the recursion between value(), array() and object(), and with it the stack used. Arrays
// and objects count together: depth 1024 passes, 1025 fails.
constexpr int kNestingLimit = 1024;

class Reader {
public:
    explicit Reader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    JsonRead document()
    {
        // Passes over a UTF-8 byte order mark. A text of nothing but the mark is refused below in
        // any case.
        if (end_ - at_ > 3 && std::string_view(at_, 3) == "\xef\xbb\xbf")
            at_ += 3;
        JsonValue value;
        const char token = nextToken();
        // A lone number, text or literal is refused at the top level. Other functions rely on
        // this: at least one closing bracket must follow every inner value.
        if (token != '[' && token != '{')
            return failed("illegal value");
        if (!(token == '[' ? array(value) : object(value)))
            return {{}, error_};
        if (skipSpace())
            return failed("garbage at the end of the document");
        return {std::move(value), {}};
    }

private:
    // Makes the final result for document(); fail() below serves the nested functions, which
    // return false and leave the words in error_.
    JsonRead failed(const char *error) { return {{}, error}; }
    bool fail(const char *error)
    {
        error_ = error;
        return false;
    }

    // Whether anything is left after the white space.
    bool skipSpace()
    {
        while (at_ < end_ && (*at_ == ' ' || *at_ == '\t' || *at_ == '\n' || *at_ == '\r'))
            ++at_;
        return at_ < end_;
    }
    // The next structural character, taken; 0 for the end or any other character (taken too).
    char nextToken()
    {
        if (!skipSpace())
            return 0;
        const char token = *at_++;
        return std::string_view("[]{}:,\"").find(token) == std::string_view::npos ? 0 : token;
    }

    // Starts after the opening brace. A token other than a quote skips the loop, so {} gives an
    // empty object. The depth is lowered only on success, as a failure ends the whole parse.
    bool object(JsonValue &out)
    {
        if (++nesting_ > kNestingLimit)
            return fail("too deeply nested document");
        JsonObject members;
        char token = nextToken();
        while (token == '"') {
            std::string key;
            JsonValue value;
            if (!string(key))
                return false;
            if (nextToken() != ':')
                return fail("missing name separator");
            // value() reads a character without looking for the end, so something must be known to
            // be left.
            if (!skipSpace())
                return fail("unterminated object");
            // The local variable hides the method, hence this->.
            if (!this->value(value))
                return false;
            members.insertExact(std::move(key), std::move(value));
            token = nextToken();
            if (token != ',')
                break;
            token = nextToken();
            if (token == '}')
                return fail("object is missing after a comma");
        }
        if (token != '}')
            return fail("unterminated object");
        --nesting_;
        out = std::move(members);
        return true;
    }

    // Starts after the opening bracket. An empty array is handled apart, because in the loop a
    // closing bracket where a value is due is an error, as in [1,].
    bool array(JsonValue &out)
    {
        if (++nesting_ > kNestingLimit)
            return fail("too deeply nested document");
        JsonArray elements;
        if (!skipSpace())
            return fail("unterminated array");
        if (*at_ == ']') {
            ++at_;
        } else {
            for (;;) {
                if (!skipSpace())
                    return fail("unterminated array");
                // The element is filled in place. The reference stays good because nothing is
                // added to this array until value() returns.
                if (!value(elements.emplace_back()))
                    return false;
                const char token = nextToken();
                if (token == ']')
                    break;
                // nextToken() has already taken the wrong character, so the choice depends on what
                // follows it: [1 2] leaves the bracket and lacks a separator, while [1 2 leaves
                // nothing and is unterminated.
                if (token != ',')
                    return fail(skipSpace() ? "missing value separator" : "unterminated array");
            }
        }
        --nesting_;
        out = std::move(elements);
        return true;
    }

    // The word after its first letter, which is taken; the word needs room for its last
    // letter and at least one character after it.
    bool word(std::string_view rest, JsonValue literal, JsonValue &out)
    {
        // The extra character is the closing bracket or separator that must follow, so [null fails
        // here. What that character is gets checked by the caller: in [nullx] the x is refused as
        // a separator.
        if (end_ - at_ < static_cast<std::ptrdiff_t>(rest.size()) + 1)
            return fail("illegal value");
        for (const char c : rest)
            if (*at_++ != c)
                return fail("illegal value");
        out = std::move(literal);
        return true;
    }

    // Needs at_ before end_ and on no white space; callers run skipSpace() first.
    bool value(JsonValue &out)
    {
        switch (*at_++) {
        case 'n': return word("ull", JsonValue(), out);
        case 't': return word("rue", true, out);
        case 'f': return word("alse", false, out);
        case '"': {
            std::string text;
            if (!string(text))
                return false;
            out = std::move(text);
            return true;
        }
        case '[': return array(out);
        case '{': return object(out);
        case ',': return fail("illegal value");
        case ']':
        case '}': return fail("object is missing after a comma");
        default:
            // Steps back so that number() sees the first character, a minus sign included. A
            // character that starts no number gives an empty text there and "illegal number".
            --at_;
            return number(out);
        }
    }

    // Marks out the number's characters first, then converts them. Whole values are kept as
    // integers however they are written: 1.0 becomes 1 and 1e2 becomes 100, while 1.5 stays a
    // double. The range test comes before the cast, which is undefined for a double that does not
    // fit.
    bool number(JsonValue &out)
    {
        const char *start = at_;
        const auto digits = [&] {
            while (at_ < end_ && *at_ >= '0' && *at_ <= '9')
                ++at_;
        };
        if (at_ < end_ && *at_ == '-')
            ++at_;
        // A leading zero ends the whole part: in [012] the number is 0, and the 1 is then refused
        // as a separator.
        if (at_ < end_ && *at_ == '0')
            ++at_;
        else
            digits();
        if (at_ < end_ && *at_ == '.') {
            ++at_;
            digits();
        }
        if (at_ < end_ && (*at_ == 'e' || *at_ == 'E')) {
            ++at_;
            if (at_ < end_ && (*at_ == '-' || *at_ == '+'))
                ++at_;
            digits();
        }
        if (at_ >= end_)
            return fail("invalid termination by number");
        // The copy gives decimalAt() a terminated string, which the view need not be.
        const std::string text(start, at_);
        char *parsed = nullptr;
        // An ERANGE left by an earlier call would otherwise refuse a good number.
        errno = 0;
        const double number = decimalAt(text.c_str(), &parsed);
        if (text.empty() || parsed != text.c_str() + text.size() || errno == ERANGE)
            return fail("illegal number");
        // A whole number that fits is kept as one (-0 too, as 0).
        // (The cast of a number in range drops its fraction, as trunc would, without the maths
        // library.)
        if (number >= -0x1p63 && number < 0x1p63 && static_cast<double>(static_cast<std::int64_t>(number)) == number)
            out = static_cast<std::int64_t>(number);
        else
            out = number;
        return true;
    }

    // One character of UTF-8, well formed, taken and added to `units` as UTF-16.
    bool utf8Character(std::u16string &units)
    {
        const auto byte = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(at_[i]); };
        const unsigned char lead = byte(0);
        // The lead byte gives the length; 0 marks bytes that cannot start a character, 0x80 to
        // 0xc1.
        const std::ptrdiff_t length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4
            : lead >= 0xe0                                           ? 3
            : lead >= 0xc2                                           ? 2
                                                                     : 0;
        if (length == 0 || lead > 0xf4 || end_ - at_ < length)
            return false;
        // Keeps the payload bits of the lead byte. For E2 82 AC the length is 3 and the mask 0x0f,
        // so code goes from 0x2 to 0x82 to 0x20ac.
        char32_t code = length == 1 ? lead : lead & (0xff >> (length + 1));
        for (std::ptrdiff_t i = 1; i < length; ++i) {
            if ((byte(i) & 0xc0) != 0x80)
                return false;
            code = code << 6 | (byte(i) & 0x3f);
        }
        // The smallest code that needs each length, indexed by length. It refuses overlong forms:
        // E0 80 80 decodes to 0, below 0x800.
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10ffff || (code >= 0xd800 && code < 0xe000))
            return false;
        at_ += length;
        if (code > 0xffff) {
            // Splits into a surrogate pair: U+1F600 less 0x10000 is 0xf600, which gives d83d and
            // de00.
            units += static_cast<char16_t>(0xd800 + ((code - 0x10000) >> 10));
            units += static_cast<char16_t>(0xdc00 + ((code - 0x10000) & 0x3ff));
        } else {
            units += static_cast<char16_t>(code);
        }
        return true;
    }

    // Starts on the backslash and ends after the last character of the escape.
    bool escape(std::u16string &units)
    {
        if (++at_ >= end_)
            return false;
        const char escaped = *at_++;
        switch (escaped) {
        case 'b': units += u'\b'; return true;
        case 'f': units += u'\f'; return true;
        case 'n': units += u'\n'; return true;
        case 'r': units += u'\r'; return true;
        case 't': units += u'\t'; return true;
        case 'u': break;
        // Covers the quote, the backslash and the slash; any other character stands for itself
        // too. The cast through unsigned char prevents sign extension.
        default: units += static_cast<char16_t>(static_cast<unsigned char>(escaped)); return true;
        }
        if (end_ - at_ < 4)
            return false;
        char16_t unit = 0;
        for (int i = 0; i < 4; ++i, ++at_) {
            const char c = *at_;
            const int digit = c >= '0' && c <= '9' ? c - '0'
                : c >= 'a' && c <= 'f'             ? c - 'a' + 10
                : c >= 'A' && c <= 'F'             ? c - 'A' + 10
                                                   : -1;
            if (digit < 0)
                return false;
            unit = static_cast<char16_t>(unit << 4 | digit);
        }
        // Half of a surrogate pair is added as it is; utf8Of() joins it to its partner.
        units += unit;
        return true;
    }

    // After its opening quote. A string must be followed by something: the document's end
    // right after it is a string left open.
    bool string(std::string &out)
    {
        std::u16string units;
        const char *start = at_;
        // The first pass expects no escapes and stops at a quote or a backslash.
        while (at_ < end_ && *at_ != '"' && *at_ != '\\')
            if (!utf8Character(units))
                return fail("invalid UTF8 string");
        // Steps past the character that stopped the loop, which at_[-1] then names.
        if (++at_ >= end_)
            return fail("unterminated string");
        if (at_[-1] == '\\') {
            // A backslash was met: the string is read again from its start with escapes handled.
            // escape() takes an escaped quote whole, so it does not end the loop.
            at_ = start;
            units.clear();
            while (at_ < end_ && *at_ != '"') {
                if (*at_ == '\\') {
                    if (!escape(units))
                        return fail("invalid escape sequence");
                } else if (!utf8Character(units)) {
                    return fail("invalid UTF8 string");
                }
            }
            if (++at_ >= end_)
                return fail("unterminated string");
        }
        out = utf8Of(units);
        return true;
    }

    // A surrogate without its other half becomes '?'.
    static std::string utf8Of(const std::u16string &units)
    {
        std::string out;
        for (std::size_t i = 0; i < units.size(); ++i) {
            char32_t code = units[i];
            if (code >= 0xd800 && code < 0xdc00 && i + 1 < units.size() && units[i + 1] >= 0xdc00
                && units[i + 1] < 0xe000) {
                // Joins the pair and skips its second half: d83d and de00 give 0x10000 + 0xf400 +
                // 0x200 = 0x1f600.
                code = 0x10000 + ((code - 0xd800) << 10) + (units[++i] - 0xdc00);
            } else if (code >= 0xd800 && code < 0xe000) {
                out += '?';
                continue;
            }
            if (code < 0x80) {
                out += static_cast<char>(code);
            } else if (code < 0x800) {
                out += static_cast<char>(0xc0 | code >> 6);
                out += static_cast<char>(0x80 | (code & 0x3f));
            } else if (code < 0x10000) {
                // The reverse of utf8Character(): 0x20ac gives e2, 82, ac.
                out += static_cast<char>(0xe0 | code >> 12);
                out += static_cast<char>(0x80 | (code >> 6 & 0x3f));
                out += static_cast<char>(0x80 | (code & 0x3f));
            } else {
                out += static_cast<char>(0xf0 | code >> 18);
                out += static_cast<char>(0x80 | (code >> 12 & 0x3f));
                out += static_cast<char>(0x80 | (code >> 6 & 0x3f));
                out += static_cast<char>(0x80 | (code & 0x3f));
            }
        }
        return out;
    }

    // The next character to read. It may lie beyond end_ after a failure, so it must not be used
    // then.
    const char *at_;
    const char *end_;
    // How many arrays and objects are open at this point.
    int nesting_ = 0;
    std::string error_;
};

}  // namespace

// The Reader points into the text, which therefore has to last until this call returns.
JsonRead readJson(std::string_view text) { return Reader(text).document(); }

}  // namespace quill
