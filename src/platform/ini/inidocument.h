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
//
// - A section without a name ("[]") holds nothing that can be read.
//
// Memory: the text itself plus a small index of its section and key lines (8 to 20 bytes for
// each such line, nothing for blank lines, comments and sections without a name), so a
// document takes at most about 8 times its text's size whatever the text holds. Texts of
// 4 GiB or more are not indexed: they hold no values.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

class IniDocument {
public:
    IniDocument() = default;
    explicit IniDocument(std::string text);

    const std::string &text() const { return text_; }

    // The value as stored (blanks around it removed), or nothing when the section or key is missing.
    std::optional<std::string_view> value(std::string_view section, std::string_view key) const;

    // The names of the keys of the section that counts, as written, in file order; a name that
    // appears twice is given once, where it counts. Empty when the section is missing.
    std::vector<std::string_view> keyNames(std::string_view section) const;
    // The same keys with their values, as value() gives them; only those whose name begins
    // with `keyPrefix` (ASCII case aside), which are the only ones looked at further.
    struct Entry {
        std::string_view key;
        std::string_view value;
    };
    std::vector<Entry> entries(std::string_view section, std::string_view keyPrefix = {}) const;

    // Whether the file holds a section of that name (ASCII case aside).
    bool hasSection(std::string_view name) const { return findSection(name).has_value(); }

    // The names of the sections that hold keys, as written, in file order; a name that
    // appears twice is given once, where it counts (and only when that section holds keys).
    // Sections without keys cost nothing, however many there are.
    std::vector<std::string_view> sectionsWithKeys() const;

    // Lines that carry nothing although they are no blank line, comment or section line: a
    // line without "=" that does not begin with ";" or "#", or a key before the first section.
    // How many there are, and the number of the first (counted from 1; 0 when there is none).
    struct StrayLines {
        std::size_t count = 0;
        std::size_t first = 0;
    };
    StrayLines strayLines() const { return stray_; }

    // The line, counted from 1, of the section's "[name]" line or, with a key, of the key's line
    // that counts; nothing when it is missing. For pointing a person at what a check found.
    std::optional<std::size_t> lineOf(std::string_view section, std::string_view key = {}) const;

    // A section line or a key line that carries nothing, as an earlier one of the same name
    // counts: its line (from 1), the section's name and, for a key line, the key's name.
    struct RepeatedLine {
        std::size_t line;
        std::string_view section;
        std::string_view key;  // empty for a section line
    };
    // Every such line, in file order.
    std::vector<RepeatedLine> repeatedLines() const;

    // Replaces the value in place, or adds the key at the end of its section, or adds the section
    // at the end of the text (after a blank line). Returns false, changing nothing, for a section
    // or key that would not be found again, and for a value holding a line break or a NUL (it
    // would add lines of its own). Blanks around a value are written but not read back.
    bool set(std::string_view section, std::string_view key, std::string_view value);
    // Takes the key's line out of its section (its first one, the one read). Returns whether
    // there was one.
    bool remove(std::string_view section, std::string_view key);

    // Whether two section or key names are the same name to the file (ASCII case ignored).
    static bool sameName(std::string_view a, std::string_view b);

    static bool isValidSection(std::string_view name);
    static bool isValidKey(std::string_view name);
    static bool isValidValue(std::string_view value);

private:
    using Offset = std::uint32_t;
    struct Section {
        std::uint32_t hash;  // of the name, letter case aside
        Offset header;       // first byte of the "[name]" line
        Offset end;          // just past the last non-blank line: where a new key goes
        Offset firstKey;     // its keys are keys_[firstKey] up to the next section's firstKey
    };
    struct Key {
        std::uint32_t hash;  // of the name, letter case aside
        Offset line;         // first byte of the "key=value" line
    };
    struct KeyLine {
        std::string_view name;
        std::string_view value;
        std::size_t valueBegin;  // where the value starts (or would start, when empty)
    };

    template <typename Visit>
    void forEachLine(Visit visit) const;
    void parse();
    void reserveIndex();
    void fillIndex();
    void noteStrayLine(std::string_view content, bool afterSection, std::size_t pos);
    void sortIndex();
    std::string_view contentAt(std::size_t offset, std::size_t *next = nullptr) const;
    std::size_t lineNumberAt(std::size_t offset) const;
    std::string_view sectionName(const Section &section) const;
    KeyLine keyLineAt(std::size_t offset) const;
    std::size_t keyEnd(std::size_t section) const;
    std::optional<std::size_t> findSection(std::string_view name) const;
    std::optional<std::size_t> findKey(std::size_t section, std::string_view key) const;
    std::string lineEnd() const;
    std::string endingFor(std::size_t offset, const std::string &eol) const;
    void insertAt(std::size_t offset, const std::string &piece);

    std::string text_;
    std::vector<Section> sections_;       // every section line, in file order
    std::vector<Offset> sectionsByName_;  // indices into sections_, by (hash, index)
    std::vector<Key> keys_;               // grouped by section, within it by (hash, line)
    StrayLines stray_;
};

// What reads of a settings file can find in it, gathered from its text piece by piece as the
// file is read: each section line and, in the first section of each name, the first line of
// each key. Lines that carry nothing (blank lines, comments, lines without "=", keys outside
// a section) and lines no read finds (repeats of a section or of a key, the keys of a section
// without a name, keys that are not isValidKey()) are left out, so a file of megabytes of
// repeated or empty lines takes memory for what counts, not for its whole text. The document
// it gives answers value() and keyNames() for every valid key as one of the whole text would;
// its text is not the file's, so it is for reading only, never written back.
class IniReadableText {
public:
    // `fileSize`: the size of the whole text, as far as it is known.
    explicit IniReadableText(std::size_t fileSize = 0);

    // The next piece of the file's text.
    void add(std::string_view piece);
    // The document of what was gathered; the gatherer is spent.
    IniDocument finish();

private:
    // A name kept in text_, remembered for finding its repeats. A name that is no longer
    // remembered (another one took its place) is kept again when it comes back: its first
    // line still comes first, so reads find the same.
    struct Remembered {
        std::uint32_t hash = 0;
        std::uint32_t scope = 0;  // 0: nothing; for keys, which section they belong to
        std::uint32_t begin = 0;  // where the name lies in text_
        std::uint32_t size = 0;
    };

    // The line from lineBegin_ to the end of text_ is whole: kept or taken back.
    void endLine();
    // Whether the line is kept.
    bool addSection(std::string_view content);
    bool addKey(std::string_view content);
    // Whether `name` was kept before in `scope`; if not, it is remembered as kept at `begin`
    // (where it will lie in text_).
    bool repeats(std::vector<Remembered> &names, std::uint32_t scope, std::string_view name,
                 std::size_t begin);
    // Keeps the line being read, as its content (a part of it) and a line end.
    void keep(std::string_view content);

    std::string text_;           // the lines kept, each ended by a line end, then the line being read
    std::size_t lineBegin_ = 0;  // where the line being read begins in text_
    bool firstLine_ = true;
    std::uint32_t section_ = 0;  // the section whose keys are kept now; 0: none
    std::uint32_t sectionsKept_ = 0;
    std::vector<Remembered> sections_;
    std::vector<Remembered> keys_;
};

}  // namespace quill
