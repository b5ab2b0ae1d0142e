/*
 * Extracts the program and its parameters from a desktop entry in stages: find the Exec value,
 * undo its escapes, split it into words, then drop the field codes. Splitting comes after
 * unescaping, so an escaped space acts as a plain one would. Failures come back as phrases
 * beginning with "it" or "its", ready to follow a mention of the file.
 */
#include "platform/desktopentry.h"

#include "platform/shellwords.h"

#include <fstream>
#include <iterator>
#include <optional>

namespace quill {
namespace {

// Dropping \r lets files with CR LF line ends match. The result is a view into the argument, which
// must outlive it.
std::string_view trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// The first Exec= value inside the [Desktop Entry] group.
std::optional<std::string_view> execValue(std::string_view content)
{
    bool inEntry = false;
    while (!content.empty()) {
        const auto end = content.find('\n');
        const std::string_view line = trimmed(content.substr(0, end));
        // A last line without a newline leaves the content empty, which ends the loop.
        content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
        if (line.starts_with('['))
            inEntry = line == "[Desktop Entry]";
        else if (inEntry && line.starts_with("Exec")) {
            // Blanks may surround the equals sign, so "Exec = app" counts, while a longer key such
            // as "ExecX=app" is passed over.
            const std::string_view rest = trimmed(line.substr(4));
            if (rest.starts_with('='))
                return trimmed(rest.substr(1));
        }
    }
    return std::nullopt;
}

// An unknown escape keeps its backslash, so \" reaches the word splitter intact; so does a
// backslash at the very end.
std::string unescaped(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char next = i + 1 < value.size() ? value[i + 1] : '\0';
        const char *plain = value[i] != '\\' ? nullptr
            : next == 's'                    ? " "
            : next == 'n'                    ? "\n"
            : next == 't'                    ? "\t"
            : next == 'r'                    ? "\r"
            : next == '\\'                   ? "\\"
                                             : nullptr;
        if (plain) {
            out += plain;
            // Skipping the second character keeps it from starting another escape: \\s yields \s,
            // not a backslash and a space.
            ++i;
        } else {
            out += value[i];
        }
    }
    return out;
}

// The word without its field codes; nothing when it was field codes only.
std::optional<std::string> withoutFieldCodes(const std::string &word)
{
    // "%U" vanishes, "--file=%f" becomes "--file=", "100%%" becomes "100%", and a single % at the
    // end of a word stays.
    std::string out;
    bool onlyCodes = true;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] == '%' && i + 1 < word.size()) {
            if (word[++i] == '%') {
                out += '%';
                onlyCodes = false;
            }
        } else {
            out += word[i];
            onlyCodes = false;
        }
    }
    // A word that was empty from the start, such as a quoted empty parameter, is kept.
    if (onlyCodes && !word.empty())
        return std::nullopt;
    return out;
}

}  // namespace

DesktopCommand parseDesktopExec(std::string_view content)
{
    const auto value = execValue(content);
    if (!value || value->empty())
        return {{}, "it has no Exec= line in its [Desktop Entry] group"};
    const auto words = splitShellWords(unescaped(*value));
    if (!words)
        return {{}, "its Exec= line has a quote that is not closed"};
    DesktopCommand command;
    for (const std::string &word : *words)
        if (auto kept = withoutFieldCodes(word))
            command.words.push_back(std::move(*kept));
    // Reached when the value held field codes alone, such as "%U".
    if (command.words.empty())
        command.error = "its Exec= line names no program";
    return command;
}

DesktopCommand readDesktopExec(const std::string &file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {{}, "it cannot be read"};
    // The words are copied out as strings, so they stay valid after this buffer is gone.
    const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return parseDesktopExec(content);
}

}  // namespace quill
