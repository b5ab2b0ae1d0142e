#pragma once
// The text of one settings file, parsed just enough to find and change single values.
//
// Rules of the format (those of the classic profile functions):
// - "[name]" opens a section; blanks around the brackets and the name are ignored.
// - "key=value" inside a section; blanks around the key and the value are ignored.
// - Lines starting with ";" and lines without "=" carry nothing.
// - Section and key names match without regard to ASCII letter case.
// - When a section or a key appears twice, the first one counts.
// - LF and CRLF line ends both read; a UTF-8 byte-order mark at the start is skipped.
//
// A change touches one line (or adds one or two) and leaves every other byte as it was.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quill {

class IniDocument {
public:
    IniDocument() = default;
    explicit IniDocument(std::string text);

    const std::string &text() const { return text_; }

    // The value as stored (blanks around it removed), or nothing when the section or key is missing.
    std::optional<std::string_view> value(std::string_view section, std::string_view key) const;

    // Number of key lines in the section that counts; 0 when it is missing.
    std::size_t keyCount(std::string_view section) const;

    // Replaces the value in place, or adds the key at the end of its section, or adds the section
    // at the end of the text (after a blank line). Returns false, changing nothing, for a section
    // or key that would not be found again, and for a value holding a line break or a NUL (it
    // would add lines of its own). Blanks around a value are written but not read back.
    bool set(std::string_view section, std::string_view key, std::string_view value);

    // Whether two section or key names are the same name to the file (ASCII case ignored).
    static bool sameName(std::string_view a, std::string_view b);

    static bool isValidSection(std::string_view name);
    static bool isValidKey(std::string_view name);
    static bool isValidValue(std::string_view value);

private:
    struct Line {
        std::size_t begin = 0;       // first byte of the line
        std::size_t end = 0;         // one past the last byte before the line end
        std::size_t next = 0;        // first byte of the next line
        std::size_t valueBegin = 0;  // for key lines: the value's span, blanks removed
        std::size_t valueEnd = 0;
    };
    struct Section {
        std::size_t headerLine = 0;                       // index into lines_
        std::size_t lastContentLine = 0;                  // last non-blank line of the section
        std::unordered_map<std::string, std::size_t> keys;  // lower-case key -> first key line
        std::size_t keyLines = 0;
    };

    void parse();
    std::string lineEnd() const;
    std::string endingFor(std::size_t offset, const std::string &eol) const;
    const Section *findSection(std::string_view name) const;
    void insertAt(std::size_t offset, const std::string &piece);

    std::string text_;
    std::vector<Line> lines_;
    std::vector<Section> sections_;
    std::unordered_map<std::string, std::size_t> sectionIndex_;  // lower-case name -> first section
};

}  // namespace quill
