/*
 * Turns the text of a .desktop file into the words of a command and the folder to run it in.
 * readDesktopExec loads the file and hands its text to parseDesktopExec, which finds the Exec
 * value, undoes its escapes, splits it into words and then strips the field codes from each word.
 * placeError judges the result last, once words and folder are both known. Any step that fails
 * returns through failure(), so a caller gets either a command or an error text, not a half-filled
 * mix.
 */
#include "platform/launch/desktopentry.h"

#include "platform/files/regularfile.h"
#include "platform/launch/shellwords.h"
#include "platform/text/translation.h"

#include <optional>

namespace quill {
namespace {

// Stripping "\r" lets files with CRLF line ends parse alike. A blank line gives an empty view.
std::string_view trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// The first value of `key` inside the [Desktop Entry] group.
std::optional<std::string_view> entryValue(std::string_view content, std::string_view key)
{
    bool inEntry = false;
    while (!content.empty()) {
        const auto end = content.find('\n');
        const std::string_view line = trimmed(content.substr(0, end));
        content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
        // Any other group header switches matching off, so an Exec= under [Desktop Action new] is
        // passed over.
        if (line.starts_with('['))
            inEntry = line == "[Desktop Entry]";
        else if (inEntry && line.starts_with(key)) {
            // The key must be followed by "=", blanks aside: "Exec = tool" matches, while
            // "ExecExtra=tool" leaves "Extra=tool" here and is skipped.
            const std::string_view rest = trimmed(line.substr(key.size()));
            if (rest.starts_with('='))
                return trimmed(rest.substr(1));
        }
    }
    return std::nullopt;
}

// Pairs are taken from left to right, so `\\s` becomes `\s` and not a backslash and a blank. A
// backslash before any other character, or at the end, is kept for the word splitter to see.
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
    std::string out;
    bool onlyCodes = true;
    for (std::size_t i = 0; i < word.size(); ++i) {
        // "--file=%f" becomes "--file=", "%%" becomes "%", and a lone "%" at the end of the word
        // stays.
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
    // "%f" alone drops the whole word, but a word that was empty to begin with is kept as an empty
    // argument.
    if (onlyCodes && !word.empty())
        return std::nullopt;
    return out;
}

bool isRelativeWithFolder(std::string_view path)
{
    return !path.starts_with('/') && path.find('/') != std::string_view::npos;
}

DesktopCommand failure(std::string error) { return {{}, {}, std::move(error)}; }

// Why the program or the folder cannot be used as written; empty when they can.
std::string placeError(const DesktopCommand &command)
{
    // This test comes first because front() below needs a word; "Exec=%f" ends here.
    if (command.words.empty())
        return QT_TRANSLATE_NOOP("quill::checks", "its Exec= line names no program");
    if (isRelativeWithFolder(command.words.front()))
        return "its Exec= line names its program, " + command.words.front()
            + ", by a relative path; give the full path or the name alone";
    if (!command.folder.empty() && !command.folder.starts_with('/'))
        return "its Path= folder, " + command.folder + ", is not a full path";
    return {};
}

}  // namespace

DesktopCommand parseDesktopExec(std::string_view content)
{
    const auto value = entryValue(content, "Exec");
    if (!value || value->empty())
        return failure(QT_TRANSLATE_NOOP("quill::checks", "it has no Exec= line in its [Desktop Entry] group"));
    // Escapes are undone before the split, so a `\s` reaches the splitter as a plain blank.
    const auto words = splitShellWords(unescaped(*value));
    if (!words)
        return failure(QT_TRANSLATE_NOOP("quill::checks", "its Exec= line has a quote that is not closed"));
    DesktopCommand command;
    for (const std::string &word : *words)
        if (auto kept = withoutFieldCodes(word))
            command.words.push_back(std::move(*kept));
    // A missing Path= gives an empty folder, which placeError accepts. The value is neither split
    // nor stripped of field codes.
    command.folder = unescaped(entryValue(content, "Path").value_or(""));
    if (std::string error = placeError(command); !error.empty())
        return failure(std::move(error));
    return command;
}

DesktopCommand readDesktopExec(const std::string &file)
{
    const FileStart start = readRegularFile(file, kDesktopFileLimit);
    if (!start.error.empty())
        return failure(start.error);
    // A file read only in part is refused, since the cut could fall inside the Exec= line or
    // before it.
    if (!start.whole)
        return failure(QT_TRANSLATE_NOOP("quill::checks", "it is larger than 1 MiB, far more than a .desktop file holds"));
    return parseDesktopExec(start.bytes);
}

}  // namespace quill
