// What --import reads, against the toolkit's parser it replaced: every document of the table
// is refused with the same message, or read into the same values (keys sorted and merged,
// escapes, lone surrogates, numbers), so an import refuses and takes what it did.

#include "app/jsonreader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace quill {
namespace {

// Hex keeps control characters and broken UTF-8 readable in a failure message, and a comma or
// colon inside a string cannot pass for the dump's own punctuation.
std::string hexOf(const std::string &text)
{
    std::string hex;
    char two[3];
    // The bytes must be unsigned. Where char is signed, 0xc3 would be widened to ffffffc3 and cut
    // to "ff" by the three-byte buffer, making different bytes look equal.
    for (const unsigned char c : text) {
        std::snprintf(two, sizeof two, "%02x", c);
        hex += two;
    }
    return hex;
}

// Both trees in one plain form: strings in hex, numbers as %.17g.
std::string dumped(const JsonValue &value)
{
    // std::visit picks the overload for the type held, and the containers call dumped again for
    // what they hold. The leading "s" keeps the string "null", dumped as s6e756c6c, apart from a
    // real null.
    struct Dump {
        std::string operator()(std::nullptr_t) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int64_t n) const { return number(static_cast<double>(n)); }
        std::string operator()(double d) const { return number(d); }
        std::string operator()(const std::string &s) const { return "s" + hexOf(s); }
        std::string operator()(const JsonArray &a) const
        {
            std::string out = "[";
            for (const JsonValue &v : a)
                out += dumped(v) + ",";
            return out + "]";
        }
        std::string operator()(const JsonObject &o) const
        {
            // Members are written in the order members() yields them, so a difference in key order
            // fails the comparison as well. For example, {"a": 3} becomes {61:3,}.
            std::string out = "{";
            for (const auto &[key, v] : o.members())
                out += hexOf(key) + ":" + dumped(v) + ",";
            return out + "}";
        }
        static std::string number(double d)
        {
            char text[40];
            // Seventeen significant digits tell any two different doubles apart. The longest
            // result, with sign, point and exponent, is 24 characters, well within the buffer.
            std::snprintf(text, sizeof text, "%.17g", d);
            return text;
        }
    };
    return std::visit(Dump{}, value.value);
}

// Has to produce the same text as the overload above, character for character, down to the comma
// after the last element. A change to one form needs the same change in the other.
std::string dumped(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null: return "null";
    case QJsonValue::Bool: return value.toBool() ? "true" : "false";
    case QJsonValue::Double: {
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", value.toDouble());
        return text;
    }
    // The toolkit holds UTF-16, so a lone surrogate is compared as the bytes this conversion to
    // UTF-8 makes of it.
    case QJsonValue::String: return "s" + hexOf(value.toString().toStdString());
    case QJsonValue::Array: {
        std::string out = "[";
        for (const QJsonValue &v : value.toArray())
            out += dumped(v) + ",";
        return out + "]";
    }
    case QJsonValue::Object: {
        std::string out = "{";
        const QJsonObject object = value.toObject();
        for (auto i = object.begin(); i != object.end(); ++i)
            out += hexOf(i.key().toStdString()) + ":" + dumped(i.value()) + ",";
        return out + "}";
    }
    // Matches nothing the other overload can print, so an unexpected type shows as a failure.
    default: return "?";
    }
}

// The two headings inside are only for the reader: the toolkit's answer decides at run time which
// way a row is checked. Rows are built from C strings, so a NUL byte would end one early.
const std::vector<std::string> kDocuments = {
    // read
    "[]",
    "{}",
    " \t\r\n[ ] ",
    "\xef\xbb\xbf[]",
    "[null, true, false]",
    "[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"]",
    "[\"\\u0041\\u00e9\\u20ac\\ud83d\\ude00\"]",
    "[\"\\ud800x\"]",
    "[\"\\udc00\"]",
    "[\"\\ud800\\u0041\"]",
    "[\"\\q\"]",
    "[\"\x01 raw control\"]",
    "[\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\"]",
    "[0, -0, 1.5, .5, -.5, 1., 1.e5, 1E+2, 0e999, 9223372036854775808, -9223372036854775809]",
    "{\"b\": 1, \"a\": 2, \"a\": 3, \"\\u0062\": 4}",
    "{\"\xef\xbc\xa1\": 1, \"\xf0\x9f\x98\x80\": 2, \"z\": 3}",
    "[{\"name\": \"T\", \"keys\": {\"Type\": \"2\", \"Path\": \"/bin/true\"}}]",
    "[[[[]]]]",
    // refused
    "",
    "  ",
    "\xef\xbb\xbf",
    "Backup 09:30",
    "[",
    "{",
    "[,]",
    "[1,]",
    "[\"a\",]",
    "{\"a\":,}",
    "{\"a\":}",
    "{\"a\":1,}",
    "[x]",
    "[-]",
    "[--1]",
    "[1e]",
    "[1e999]",
    "[1e-999]",
    "[01]",
    "[1.5.]",
    "[1 2]",
    "[\"a\" \"b\"]",
    "[\"a\"",
    "[\"\\",
    "[\"\\u",
    "[\"\\u12\"]",
    "[\"\\u12G4\"]",
    "[\"\xff\"]",
    "[\"\xc0\x80\"]",
    "[\"\xed\xa0\x80\"]",
    "[\"\xf4\x90\x80\x80\"]",
    "[\"\\\xc3\xa9\"]",
    "[nul]",
    "[tru",
    "[n]",
    "[nulll]",
    "[] x",
    "[1]]",
    "[{}",
    "{\"a\" 1}",
    "{,}",
    "{\"a\":1 \"b\":2}",
    "{a:1}",
    "[1",
    "[\"a\":1]",
    "[}",
    "{]",
};

TEST(JsonReader, ReadsAndRefusesWhatTheToolkitDid)
{
    for (const std::string &text : kDocuments) {
        QJsonParseError theirError;
        const QJsonDocument theirs = QJsonDocument::fromJson(QByteArray::fromStdString(text), &theirError);
        const JsonRead ours = readJson(text);
        // A document that was read is an array or an object and not null, even when empty, so null
        // means refused.
        if (theirs.isNull()) {
            EXPECT_EQ(ours.error, theirError.errorString().toStdString()) << text;
            continue;
        }
        // Stops the whole test, since there is no document to compare, while the EXPECT checks let
        // the remaining rows run.
        ASSERT_TRUE(ours) << text << ": " << ours.error;
        // QJsonDocument is not itself a value, so its root is wrapped to go through the same dump.
        const QJsonValue whole = theirs.isArray() ? QJsonValue(theirs.array()) : QJsonValue(theirs.object());
        EXPECT_EQ(dumped(ours.document), dumped(whole)) << text;
    }
}

TEST(JsonReader, RefusesNestingPastTheLimitAsTheToolkitDid)
{
    // One depth on each side of the limit. Only the error texts are compared, as the brackets hold
    // no values.
    for (const int depth : {1024, 1025}) {
        const std::string text = std::string(depth, '[') + std::string(depth, ']');
        QJsonParseError theirError;
        QJsonDocument::fromJson(QByteArray::fromStdString(text), &theirError);
        // errorString() gives a text even on success, whereas readJson leaves its error empty, so
        // success is mapped to an empty string first.
        const std::string theirs = theirError.error == QJsonParseError::NoError ? "" : theirError.errorString().toStdString();
        EXPECT_EQ(readJson(text).error, theirs) << depth;
    }
}

}  // namespace
}  // namespace quill
