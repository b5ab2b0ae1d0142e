// The command line's JSON writer against the toolkit's JSON documents it replaced: for every
// kind of value, text and key (controls, quotes, characters of every length, bytes that are
// no UTF-8, keys out of order and given twice) both write the same bytes, so a script that
// compares the output of --list --json or --export sees no change.

#include "app/jsonwriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quill {
namespace {

QString q(const std::string &text) { return QString::fromStdString(text); }

const std::vector<std::string> kTexts = {
    "",
    "Backup 09:30",
    "quote \" backslash \\ slash /",
    "\b\f\n\r\t controls \x01\x1f and DEL \x7f",
    "two bytes \xc3\xa9, three \xe2\x80\xae, four \xf0\x9f\x98\x80, C1 \xc2\x85\xc2\x9b",
    "\xef\xbb\xbf"
    "after a byte order mark",
    "a byte order mark \xef\xbb\xbf inside",
    "raw CSI \x9b"
    "31m, lone \xff and \xfe",
    "cut short \xe2\x80",
    "\xe2\x80 cut short inside",
    "overlong \xc0\x80 and \xe0\x80\x80 and \xf0\x80\x80\x80",
    "surrogate \xed\xa0\x80, past the last \xf4\x90\x80\x80, \xf5\x80\x80\x80",
    "continuations alone \x80\xbf",
};

TEST(JsonWriter, TextsAreWrittenAsTheToolkitWroteThem)
{
    for (const std::string &text : kTexts) {
        const std::string ours = indentedJson({JsonObject{{"name", text}, {text + "key", text}}});
        const QJsonArray theirs{QJsonObject{{"name", q(text)}, {q(text + "key"), q(text)}}};
        EXPECT_EQ(ours, QJsonDocument(theirs).toJson(QJsonDocument::Indented).toStdString()) << text;
    }
}

TEST(JsonWriter, ValuesAndNestingAreWrittenAsTheToolkitWroteThem)
{
    const JsonArray ours{
        JsonObject{{"number", 42}, {"negative", -7}, {"paused", true}, {"other", false}, {"next", JsonValue()}, {"keys", JsonObject{}}, {"list", JsonArray{}}, {"nested", JsonObject{{"b", JsonArray{1, "two", JsonObject{{"c", JsonValue()}}}}}}},
        JsonObject{},
        "a text in the array",
    };
    const QJsonArray theirs{
        QJsonObject{{"number", 42}, {"negative", -7}, {"paused", true}, {"other", false}, {"next", QJsonValue(QJsonValue::Null)}, {"keys", QJsonObject{}}, {"list", QJsonArray{}}, {"nested", QJsonObject{{"b", QJsonArray{1, "two", QJsonObject{{"c", QJsonValue(QJsonValue::Null)}}}}}}},
        QJsonObject{},
        "a text in the array",
    };
    EXPECT_EQ(indentedJson(ours), QJsonDocument(theirs).toJson(QJsonDocument::Indented).toStdString());
    EXPECT_EQ(indentedJson({}), QJsonDocument(QJsonArray{}).toJson(QJsonDocument::Indented).toStdString());
}

// Keys sorted as UTF-16 sorts them (a character past U+FFFF before U+FF21), each once with the
// last value given, also when two spellings of bytes that are no UTF-8 become the same key.
TEST(JsonWriter, KeysAreOrderedAndMergedAsTheToolkitDid)
{
    const std::vector<std::pair<std::string, std::string>> keys = {
        {"Type", "2"},
        {"\xef\xbc\xa1", "fullwidth"},
        {"\xf0\x9f\x98\x80", "face"},
        {"Path", "/bin/true"},
        {"type", "lower"},
        {"Time", "09:30"},
        {"Type", "3"},
        {"bad\xff", "one"},
        {"bad\xfe", "two"},
        {"\xc3\xa9", "e"},
        {"", "empty"},
    };
    JsonObject ours;
    QJsonObject theirs;
    for (const auto &[key, value] : keys) {
        ours.insert(key, value);
        theirs.insert(q(key), q(value));
    }
    EXPECT_EQ(indentedJson({ours}), QJsonDocument(QJsonArray{theirs}).toJson(QJsonDocument::Indented).toStdString());
}

}  // namespace
}  // namespace quill
