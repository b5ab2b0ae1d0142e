#include "platform/ini/inidocument.h"

#include "platform/ini/freedmemory.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace quill {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// 32-bit FNV-1a of the name with ASCII letters lowered, so that names equal to the file hash
// equal.
std::uint32_t nameHash(std::string_view name)
{
    // Only A to Z are folded, whatever the locale. The cast to unsigned char keeps bytes above 127
    // from being sign-extended before the XOR.
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(lowered(c));
        hash *= 16777619u;
    }
    return hash;
}

// One pass over the text (find_first_of would search the three bytes once for each of its).
bool holdsLineBreakOrNul(std::string_view s)
{
    return std::any_of(s.begin(), s.end(),
                       [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

bool isCleanName(std::string_view s)
{
    // Reading trims names, so one written with blanks around it would come back different.
    return !s.empty() && trimmed(s).size() == s.size() && !holdsLineBreakOrNul(s);
}

bool isKeyLine(std::string_view content)
{
    // `content` must not be empty, which forEachLine() ensures by skipping blank lines. Callers
    // test for "[" first, as a header may contain "=" too.
    return content.front() != ';' && content.find('=') != std::string_view::npos;
}

std::string_view headerName(std::string_view content)
{
    // Without a "]" the length becomes npos - 1, which takes the rest of the line: "[Main" is
    // named Main. Anything after the first "]" is ignored.
    return trimmed(content.substr(1, content.find(']') - 1));
}

}  // namespace

IniDocument::IniDocument(std::string text) : text_(std::move(text)) { parse(); }

bool IniDocument::sameName(std::string_view a, std::string_view b)
{
    // Given both ends of both ranges, std::equal finds names of different length unequal and does
    // not read past the shorter one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return lowered(x) == lowered(y); });
}

bool IniDocument::isValidSection(std::string_view name)
{
    // A "]" would end the name early: "[a]b]" reads back as a.
    return isCleanName(name) && name.find(']') == std::string_view::npos;
}

bool IniDocument::isValidKey(std::string_view name)
{
    // An "=" would cut the key short, and a leading "[" or ";" would turn its line into a header
    // or a comment. front() comes after isCleanName(), which refuses an empty name.
    return isCleanName(name) && name.find('=') == std::string_view::npos && name.front() != '['
        && name.front() != ';';
}

bool IniDocument::isValidValue(std::string_view value) { return !holdsLineBreakOrNul(value); }

// The line that starts at `offset`, without its line end, the byte-order mark and the blanks
// around it; `next` receives where the following line starts.
std::string_view IniDocument::contentAt(std::size_t offset, std::size_t *next) const
{
    const std::string_view all(text_);
    const std::size_t newline = all.find('\n', offset);
    std::size_t end = newline == std::string_view::npos ? all.size() : newline;
    if (next)
        *next = newline == std::string_view::npos ? all.size() : newline + 1;
    // Just one CR belongs to the line end; a second one before it stays in the content.
    if (end > offset && all[end - 1] == '\r')
        --end;
    std::size_t begin = offset;
    if (offset == 0 && all.starts_with(kByteOrderMark))
        begin = std::min(end, kByteOrderMark.size());
    return trimmed(all.substr(begin, end - begin));
}

std::string_view IniDocument::sectionName(const Section &section) const
{
    return headerName(contentAt(section.header));
}

IniDocument::KeyLine IniDocument::keyLineAt(std::size_t offset) const
{
    // The line must contain "=", which holds for the offsets kept in keys_, the only ones passed
    // here.
    const std::string_view content = contentAt(offset);
    const std::size_t equals = content.find('=');
    const std::string_view value = trimmed(content.substr(equals + 1));
    // Trimming an all-blank value leaves an empty view at the end of the line, so the place right
    // after "=" is used instead. Setting 5 on "a=  " thus gives "a=5  ".
    const std::size_t valueBegin = value.empty()
        ? static_cast<std::size_t>(content.data() + equals + 1 - text_.data())
        : static_cast<std::size_t>(value.data() - text_.data());
    return {trimmed(content.substr(0, equals)), value, valueBegin};
}

// Calls `visit(offset, content, next)` for every non-blank line.
template <typename Visit>
void IniDocument::forEachLine(Visit visit) const
{
    std::size_t next = 0;
    for (std::size_t pos = 0; pos < text_.size(); pos = next) {
        const std::string_view content = contentAt(pos, &next);
        if (!content.empty())
            visit(pos, content, next);
    }
}

void IniDocument::parse()
{
    sections_.clear();
    sectionsByName_.clear();
    keys_.clear();
    stray_ = {};
    if (text_.size() >= std::numeric_limits<Offset>::max())
        return;
    reserveIndex();
    fillIndex();
    sortIndex();
}

// Counts the lines the index holds, so that it is allocated once at its exact size. A section
// without a name can never be looked up, so it and its keys take no room.
void IniDocument::reserveIndex()
{
    // The conditions here must stay the same as in fillIndex(), or the reserved sizes no longer
    // fit what is added.
    std::size_t sections = 0;
    std::size_t keys = 0;
    bool inSection = false;
    forEachLine([&](std::size_t, std::string_view content, std::size_t) {
        if (content.front() == '[') {
            inSection = !headerName(content).empty();
            sections += inSection;
        } else {
            keys += inSection && isKeyLine(content);
        }
    });
    sections_.reserve(sections);
    keys_.reserve(keys);
}

// A line without "=" that is no comment, or a key before the first section, carries nothing.
void IniDocument::noteStrayLine(std::string_view content, bool afterSection, std::size_t pos)
{
    if (content.front() == ';' || content.front() == '#'
        || (afterSection && content.find('=') != std::string_view::npos))
        return;
    if (stray_.count++ == 0)
        stray_.first = static_cast<std::size_t>(std::count(text_.begin(), text_.begin() + pos, '\n')) + 1;
}

void IniDocument::fillIndex()
{
    bool inSection = false;
    bool afterSection = false;
    forEachLine([&](std::size_t pos, std::string_view content, std::size_t next) {
        const auto offset = static_cast<Offset>(pos);
        if (content.front() != '[')
            noteStrayLine(content, afterSection, pos);
        if (content.front() == '[') {
            afterSection = true;
            const std::string_view name = headerName(content);
            inSection = !name.empty();
            if (inSection)
                sections_.push_back({nameHash(name), offset, static_cast<Offset>(next),
                                     static_cast<Offset>(keys_.size())});
        } else if (inSection) {
            sections_.back().end = static_cast<Offset>(next);
            if (isKeyLine(content))
                keys_.push_back({nameHash(trimmed(content.substr(0, content.find('=')))), offset});
        }
    });
}

void IniDocument::sortIndex()
{
    // sections_ itself has to stay in file order, because keyEnd() reads the next section's
    // firstKey; only this list of indices is sorted.
    sectionsByName_.resize(sections_.size());
    for (std::size_t i = 0; i < sections_.size(); ++i)
        sectionsByName_[i] = static_cast<Offset>(i);
    std::sort(sectionsByName_.begin(), sectionsByName_.end(), [this](Offset a, Offset b) {
        // Equal hashes are ordered by index, so the section that comes first in the file is met
        // first.
        return sections_[a].hash != sections_[b].hash ? sections_[a].hash < sections_[b].hash : a < b;
    });
    // Each section's keys are sorted within their own range, which keeps the firstKey values
    // valid.
    for (std::size_t s = 0; s < sections_.size(); ++s)
        std::sort(keys_.begin() + sections_[s].firstKey, keys_.begin() + keyEnd(s),
                  [](const Key &a, const Key &b) {
                      return a.hash != b.hash ? a.hash < b.hash : a.line < b.line;
                  });
}

// The last section has no successor, so its range runs to the end of keys_.
std::size_t IniDocument::keyEnd(std::size_t section) const
{
    return section + 1 < sections_.size() ? sections_[section + 1].firstKey : keys_.size();
}

std::optional<std::size_t> IniDocument::findSection(std::string_view name) const
{
    name = trimmed(name);
    const std::uint32_t hash = nameHash(name);
    // The search lands on the first entry with this hash. Different names can share a hash, so the
    // names themselves are compared from there on, and the first match is the one that counts.
    auto it = std::lower_bound(sectionsByName_.begin(), sectionsByName_.end(), hash,
                               [this](Offset s, std::uint32_t h) { return sections_[s].hash < h; });
    for (; it != sectionsByName_.end() && sections_[*it].hash == hash; ++it)
        if (sameName(sectionName(sections_[*it]), name))
            return *it;
    return std::nullopt;
}

std::optional<std::size_t> IniDocument::findKey(std::size_t section, std::string_view key) const
{
    key = trimmed(key);
    const std::uint32_t hash = nameHash(key);
    const auto last = keys_.begin() + keyEnd(section);
    auto it = std::lower_bound(keys_.begin() + sections_[section].firstKey, last, hash,
                               [](const Key &k, std::uint32_t h) { return k.hash < h; });
    // What is returned is the offset of the line in the text, not an index into keys_.
    for (; it != last && it->hash == hash; ++it)
        if (sameName(keyLineAt(it->line).name, key))
            return it->line;
    return std::nullopt;
}

std::optional<std::string_view> IniDocument::value(std::string_view section,
                                                   std::string_view key) const
{
    const auto s = findSection(section);
    const auto line = s ? findKey(*s, key) : std::nullopt;
    if (!line)
        return std::nullopt;
    return keyLineAt(*line).value;
}

std::vector<IniDocument::Entry> IniDocument::entries(std::string_view section,
                                                     std::string_view keyPrefix) const
{
    const auto s = findSection(section);
    if (!s)
        return {};
    std::vector<Offset> lines;
    for (std::size_t k = sections_[*s].firstKey; k < keyEnd(*s); ++k) {
        const std::string_view name = keyLineAt(keys_[k].line).name;
        if (name.size() >= keyPrefix.size() && sameName(name.substr(0, keyPrefix.size()), keyPrefix)
            && findKey(*s, name) == keys_[k].line)
            lines.push_back(keys_[k].line);
    }
    std::sort(lines.begin(), lines.end());
    std::vector<Entry> found;
    found.reserve(lines.size());
    for (const Offset line : lines) {
        const KeyLine keyLine = keyLineAt(line);
        found.push_back({keyLine.name, keyLine.value});
    }
    return found;
}

std::vector<std::string_view> IniDocument::keyNames(std::string_view section) const
{
    std::vector<std::string_view> names;
    for (const Entry &entry : entries(section))
        names.push_back(entry.key);
    return names;
}

std::vector<std::string_view> IniDocument::sectionsWithKeys() const
{
    std::vector<std::string_view> names;
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        if (sections_[s].firstKey == keyEnd(s))
            continue;
        const std::string_view name = sectionName(sections_[s]);
        if (findSection(name) == s)
            names.push_back(name);
    }
    return names;
}

std::size_t IniDocument::lineNumberAt(std::size_t offset) const
{
    const auto before = std::string_view(text_).substr(0, offset);
    return static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
}

std::optional<std::size_t> IniDocument::lineOf(std::string_view section, std::string_view key) const
{
    const auto s = findSection(section);
    if (!s)
        return std::nullopt;
    const auto offset = key.empty() ? std::optional<std::size_t>(sections_[*s].header) : findKey(*s, key);
    if (!offset)
        return std::nullopt;
    return lineNumberAt(*offset);
}

std::vector<IniDocument::RepeatedLine> IniDocument::repeatedLines() const
{
    std::vector<RepeatedLine> repeated;
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const std::string_view name = sectionName(sections_[s]);
        if (findSection(name) != s) {  // the whole section, its keys too, carries nothing
            repeated.push_back({lineNumberAt(sections_[s].header), name, {}});
            continue;
        }
        for (std::size_t k = sections_[s].firstKey; k < keyEnd(s); ++k) {
            const std::string_view key = keyLineAt(keys_[k].line).name;
            if (findKey(s, key) != keys_[k].line)
                repeated.push_back({lineNumberAt(keys_[k].line), name, key});
        }
    }
    std::sort(repeated.begin(), repeated.end(),
              [](const RepeatedLine &a, const RepeatedLine &b) { return a.line < b.line; });
    return repeated;
}

std::string IniDocument::lineEnd() const
{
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
    // Taken before the edit, so that added lines end the way the text already does.
    const std::string eol = lineEnd();
    const std::string keyLine = std::string(key) + "=" + std::string(value);
    const auto s = findSection(section);
    if (!s) {
        // To add "[B]" after "[A]" and an unended "x=1", the piece starts with one line end to
        // finish that line and a second for the blank line. An empty text gets neither.
        std::string piece = endingFor(text_.size(), eol);
        if (!text_.empty())
            piece += eol;
        piece += "[" + std::string(section) + "]" + eol + keyLine + eol;
        insertAt(text_.size(), piece);
        return true;
    }
    if (const auto line = findKey(*s, key)) {
        const KeyLine found = keyLineAt(*line);
        // Only the trimmed value is replaced, so blanks around it survive: "x = 10 " set to 7
        // becomes "x = 7 ".
        text_.replace(found.valueBegin, found.value.size(), value);
        parse();
        return true;
    }
    const std::size_t end = sections_[*s].end;
    // If the section's last line ends the text without a line end, endingFor() supplies one, or
    // the key would run into that line.
    insertAt(end, endingFor(end, eol) + keyLine + eol);
    return true;
}

bool IniDocument::remove(std::string_view section, std::string_view key)
{
    const auto s = findSection(section);
    const auto line = s ? findKey(*s, key) : std::nullopt;
    if (!line)
        return false;
    std::size_t next = 0;
    contentAt(*line, &next);
    text_.erase(*line, next - *line);
    parse();
    return true;
}

namespace {

// How many names of sections, and of keys of the current section, are remembered for finding
// repeats: a few pages of memory at most, whatever the file holds, and less for a small file.
std::size_t rememberedNames(std::size_t fileSize)
{
    return std::clamp<std::size_t>(fileSize / 32, 64, 4096);
}

// The line without its line end, the byte-order mark and the blanks around it, as the
// document reads it.
std::string_view lineContent(std::string_view line, bool first)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (first && line.starts_with(kByteOrderMark))
        line.remove_prefix(kByteOrderMark.size());
    return trimmed(line);
}

}  // namespace

// The text is given room for the whole file at once: what is never written to takes no
// memory, and it is never copied to grow. Each line is read into it where the next kept line
// goes, and taken back when it is not kept, so a line of megabytes is held once.
IniReadableText::IniReadableText(std::size_t fileSize)
    : sections_(rememberedNames(fileSize)), keys_(rememberedNames(fileSize))
{
    text_.reserve(fileSize);
}

void IniReadableText::add(std::string_view piece)
{
    for (std::size_t newline; (newline = piece.find('\n')) != std::string_view::npos;
         piece.remove_prefix(newline + 1)) {
        text_.append(piece.substr(0, newline));
        endLine();
    }
    text_.append(piece);
}

IniDocument IniReadableText::finish()
{
    if (text_.size() > lineBegin_)
        endLine();
    sections_ = {};
    keys_ = {};
    // Little kept of a large file: the room it was read into goes back to the system now, as
    // the readers' callers give back only what is as large as the text they were given.
    const std::size_t room = text_.capacity();
    if (text_.size() < kTrimAfterBytes && room >= kTrimAfterBytes) {
        std::string(text_).swap(text_);  // the copy takes the room with it
        returnFreedMemory(room);
    }
    return IniDocument(std::move(text_));
}

void IniReadableText::endLine()
{
    const std::string_view line = std::string_view(text_).substr(lineBegin_);
    const std::string_view content = lineContent(line, std::exchange(firstLine_, false));
    bool kept = false;
    if (!content.empty() && content.front() == '[')
        kept = addSection(content);
    else if (!content.empty() && section_ != 0 && isKeyLine(content))
        kept = addKey(content);
    if (!kept)
        text_.resize(lineBegin_);
    lineBegin_ = text_.size();
}

// A section without a name, or one whose name came before, ends the section whose keys are
// kept: none of its own can be read.
bool IniReadableText::addSection(std::string_view content)
{
    const std::string_view name = headerName(content);
    const std::size_t begin = lineBegin_ + static_cast<std::size_t>(name.data() - content.data());
    if (name.empty() || repeats(sections_, 1, name, begin)) {
        section_ = 0;
        return false;
    }
    keep(content);
    section_ = ++sectionsKept_;
    return true;
}

// A key no write could make (an empty name, a CR or a NUL in it) is one no reader asks for.
bool IniReadableText::addKey(std::string_view content)
{
    const std::string_view name = trimmed(content.substr(0, content.find('=')));
    if (!IniDocument::isValidKey(name) || repeats(keys_, section_, name, lineBegin_))
        return false;
    keep(content);
    return true;
}

bool IniReadableText::repeats(std::vector<Remembered> &names, std::uint32_t scope,
                              std::string_view name, std::size_t begin)
{
    const std::uint32_t hash = nameHash(name);
    Remembered &slot = names[hash % names.size()];
    if (slot.scope == scope && slot.hash == hash
        && IniDocument::sameName(std::string_view(text_).substr(slot.begin, slot.size), name))
        return true;
    slot = {hash, scope, static_cast<std::uint32_t>(begin),
            static_cast<std::uint32_t>(name.size())};
    return false;
}

// The line just read, in text_, becomes its content and a line end. A content that ends in a
// CR of its own keeps it: a second one before the LF stands for the line end the document
// takes off.
void IniReadableText::keep(std::string_view content)
{
    const bool endsInCr = content.back() == '\r';
    const auto from = static_cast<std::size_t>(content.data() - text_.data());
    const std::size_t size = content.size();
    text_.erase(lineBegin_, from - lineBegin_);
    text_.resize(lineBegin_ + size);
    text_.append(endsInCr ? "\r\n" : "\n");
}

}  // namespace quill
