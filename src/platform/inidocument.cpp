/*
 * Keeps a settings file as one string plus an index of byte offsets into it, so a lookup copies no
 * value and an edit leaves the surrounding bytes alone. parse() builds the index in one pass over
 * the text. Lookups lower-case the section name, then the key, and cut the value out of the text
 * by the offsets recorded for its line. An edit changes the string first and then parses all of it
 * again, because the old offsets no longer fit. Views, pointers and references taken before an
 * edit must therefore not be used after it.
 */
#include "inidocument.h"

#include <algorithm>

namespace quill {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The result still points into the caller's buffer; parse() relies on this to turn a trimmed view
// back into an offset.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string lowered(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return out;
}

bool holdsLineBreakOrNul(std::string_view s)
{
    // The explicit length keeps the NUL in the search set; without it the literal would end there.
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool isCleanName(std::string_view s)
{
    // Lookups trim the names they are given, so a name with outer blanks could not be stored as a
    // distinct one.
    return !s.empty() && trimmed(s).size() == s.size() && !holdsLineBreakOrNul(s);
}

}  // namespace

IniDocument::IniDocument(std::string text) : text_(std::move(text)) { parse(); }

bool IniDocument::sameName(std::string_view a, std::string_view b) { return lowered(a) == lowered(b); }

bool IniDocument::isValidSection(std::string_view name)
{
    return isCleanName(name) && name.find(']') == std::string_view::npos;
}

bool IniDocument::isValidKey(std::string_view name)
{
    // A key "a=b" would read back as key "a", and a leading '[' or ';' would turn the line into a
    // header or a comment.
    return isCleanName(name) && name.find('=') == std::string_view::npos && name.front() != '['
        && name.front() != ';';
}

bool IniDocument::isValidValue(std::string_view value) { return !holdsLineBreakOrNul(value); }

void IniDocument::parse()
{
    lines_.clear();
    sections_.clear();
    sectionIndex_.clear();
    const std::string_view all(text_);
    std::size_t pos = 0;
    while (pos < all.size()) {
        const std::size_t newline = all.find('\n', pos);
        Line line;
        line.begin = pos;
        line.next = newline == std::string_view::npos ? all.size() : newline + 1;
        line.end = newline == std::string_view::npos ? all.size() : newline;
        // For "a=1\r\n" the line feed is at 4, so next is 5 and end drops from 4 to 3.
        if (line.end > line.begin && all[line.end - 1] == '\r')
            --line.end;
        const std::size_t index = lines_.size();
        lines_.push_back(line);
        pos = line.next;

        std::size_t contentBegin = line.begin;
        if (index == 0 && all.substr(0, kByteOrderMark.size()) == kByteOrderMark)
            contentBegin = std::min(line.end, kByteOrderMark.size());
        const std::string_view raw = all.substr(contentBegin, line.end - contentBegin);
        const std::string_view content = trimmed(raw);
        if (content.empty())
            continue;
        if (content.front() == '[') {
            const std::string_view inner = content.substr(1, content.find(']') - 1);
            // A repeated header still gets its own entry, which collects the keys below it;
            // emplace keeps the index on the first, so lookups never reach the later one.
            sections_.push_back(Section{index, index, {}, 0});
            sectionIndex_.emplace(lowered(trimmed(inner)), sections_.size() - 1);
            continue;
        }
        if (sections_.empty())
            continue;
        Section &section = sections_.back();
        // Comments and lines without '=' count here too, so a key added later goes below them but
        // above trailing blank lines.
        section.lastContentLine = index;
        const std::size_t equals = content.find('=');
        if (content.front() == ';' || equals == std::string_view::npos)
            continue;
        const std::string_view value = trimmed(content.substr(equals + 1));
        // An empty value gets a zero-length span right after '=', where set() can insert the new
        // text.
        const std::size_t valueBegin = value.empty()
            ? static_cast<std::size_t>(content.data() + equals + 1 - all.data())
            : static_cast<std::size_t>(value.data() - all.data());
        lines_[index].valueBegin = valueBegin;
        lines_[index].valueEnd = valueBegin + value.size();
        section.keys.emplace(lowered(trimmed(content.substr(0, equals))), index);
        // Counts repeated keys as well, so it can exceed keys.size().
        ++section.keyLines;
    }
}

const IniDocument::Section *IniDocument::findSection(std::string_view name) const
{
    const auto found = sectionIndex_.find(lowered(trimmed(name)));
    return found == sectionIndex_.end() ? nullptr : &sections_[found->second];
}

std::optional<std::string_view> IniDocument::value(std::string_view section,
                                                   std::string_view key) const
{
    const Section *s = findSection(section);
    if (!s)
        return std::nullopt;
    const auto found = s->keys.find(lowered(trimmed(key)));
    if (found == s->keys.end())
        return std::nullopt;
    const Line &line = lines_[found->second];
    // The view borrows from text_ and is valid until the document is changed or destroyed.
    return std::string_view(text_).substr(line.valueBegin, line.valueEnd - line.valueBegin);
}

std::size_t IniDocument::keyCount(std::string_view section) const
{
    const Section *s = findSection(section);
    return s ? s->keyLines : 0;
}

std::string IniDocument::lineEnd() const
{
    // The first line feed decides for the whole file, even when line ends are mixed.
    const std::size_t newline = text_.find('\n');
    return newline != std::string::npos && newline > 0 && text_[newline - 1] == '\r' ? "\r\n"
                                                                                        : "\n";
}

// What ends the line that stops at `offset`: nothing when it has its line end, "\n" after a
// lone CR (another CR would become part of the line), else the file's line end.
std::string IniDocument::endingFor(std::size_t offset, const std::string &eol) const
{
    if (offset == 0 || text_[offset - 1] == '\n')
        return {};
    return text_[offset - 1] == '\r' ? "\n" : eol;
}

void IniDocument::insertAt(std::size_t offset, const std::string &piece)
{
    text_.insert(offset, piece);
    parse();
}

bool IniDocument::set(std::string_view section, std::string_view key, std::string_view value)
{
    if (!isValidSection(section) || !isValidKey(key) || !isValidValue(value))
        return false;
    const std::string eol = lineEnd();
    const std::string keyLine = std::string(key) + "=" + std::string(value);
    const Section *s = findSection(section);
    if (!s) {
        // Adding [b] y=2 to "[a]\nx=1" first ends the open line, then leaves a blank one:
        // "[a]\nx=1\n\n[b]\ny=2\n".
        std::string piece = endingFor(text_.size(), eol);
        if (!text_.empty())
            piece += eol;
        piece += "[" + std::string(section) + "]" + eol + keyLine + eol;
        insertAt(text_.size(), piece);
        return true;
    }
    const auto found = s->keys.find(lowered(key));
    if (found != s->keys.end()) {
        const Line &line = lines_[found->second];
        // Setting "new" on "Key = old" gives "Key = new": the spelling of the key and the blanks
        // stay.
        text_.replace(line.valueBegin, line.valueEnd - line.valueBegin, value);
        parse();
        return true;
    }
    // In a section without content this is the header line itself, so the key lands directly below
    // it.
    const Line &last = lines_[s->lastContentLine];
    insertAt(last.next, endingFor(last.next, eol) + keyLine + eol);
    return true;
}

}  // namespace quill
