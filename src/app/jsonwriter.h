#pragma once
// The JSON the command line prints (--list --json, --export), without a toolkit: a small value
// tree and one writer of it, four spaces a level. An object keeps its keys sorted and each
// once (the last value given stays), in the order of their UTF-16 code units; a text that is
// not UTF-8 has each byte that does not fit replaced by U+FFFD, and loses a byte order mark it
// begins with. All as the toolkit's JSON documents did, whose output scripts may already
// compare byte for byte.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace quill {

struct JsonValue;
using JsonArray = std::vector<JsonValue>;

class JsonObject {
public:
    JsonObject() = default;
    JsonObject(std::initializer_list<std::pair<std::string, JsonValue>> members);
    // The key as the toolkit took it from bytes that may be no UTF-8 (see above).
    void insert(std::string key, JsonValue value);
    // A key read from JSON, UTF-8 already, as it stands; such an object is ordered by code
    // points instead, as the toolkit ordered what it read. An object is made one way or the
    // other, not both.
    void insertExact(std::string key, JsonValue value);
    const std::vector<std::pair<std::string, JsonValue>> &members() const { return members_; }

private:
    std::vector<std::pair<std::string, JsonValue>> members_;  // sorted by key
};

struct JsonValue {
    JsonValue() = default;  // null
    JsonValue(bool b) : value(b) {}
    JsonValue(int n) : value(std::int64_t{n}) {}
    JsonValue(std::int64_t n) : value(n) {}
    JsonValue(double d) : value(d) {}  // read only: the command line writes no fractions
    JsonValue(std::string text) : value(std::move(text)) {}
    JsonValue(const char *text) : value(std::string(text)) {}
    JsonValue(JsonArray array) : value(std::move(array)) {}
    JsonValue(JsonObject object) : value(std::move(object)) {}

    std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, JsonArray, JsonObject> value = nullptr;
};

// A text, or null when it is empty.
JsonValue textOrNull(const std::string &text);

// The array as a document: indented, one value or member a line, a line feed at the end.
std::string indentedJson(const JsonArray &array);

}  // namespace quill
