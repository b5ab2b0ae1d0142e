// Any bytes as the settings file: reads never crash or hang, a reader's document reads as the
// whole text's, a write followed by a read gives back what was written, and every line the
// write did not touch is still there byte for byte.
#include "platform/ini/profile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace quill;

std::string trimmedBlanks(const std::string &s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The bytes that differ between the two texts lie within one line of the old text (a value
// replaced in place) or nowhere (lines added).
bool onlyOneLineChanged(const std::string &before, const std::string &after)
{
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix
           && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const std::string removed = before.substr(prefix, before.size() - prefix - suffix);
    return removed.find('\n') == std::string::npos;
}

const std::string &fuzzFile()
{
    static const std::string file = [] {
        char pattern[] = "/dev/shm/quill-fuzz-XXXXXX";
        const char *dir = ::mkdtemp(pattern);
        return std::string(dir ? dir : "/tmp") + "/QUILLMO.INI";
    }();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string section = input.ConsumeRandomLengthString(24);
    const std::string key = input.ConsumeRandomLengthString(24);
    const std::string value = input.ConsumeRandomLengthString(64);
    const std::string text = input.ConsumeRemainingBytesAsString();

    const IniDocument doc(text);
    (void)doc.value(section, key);
    for (const std::string_view name : doc.keyNames(section))
        if (!doc.value(section, name))  // every name given is found again
            std::abort();
    (void)profileInt(doc, section, key, 0);
    (void)profileString(doc, section, key, "", 250);

    // A reader's document, gathered in pieces of any size, reads a valid key as the whole one.
    IniReadableText gathered(text.size());
    const std::size_t piece = 1 + static_cast<unsigned char>(value.empty() ? 0 : value[0]) % 16;
    for (std::size_t at = 0; at < text.size(); at += piece)
        gathered.add(std::string_view(text).substr(at, piece));
    const IniDocument readable = gathered.finish();
    if (IniDocument::isValidKey(key) && readable.value(section, key) != doc.value(section, key))
        std::abort();
    std::vector<std::string_view> validNames = doc.keyNames(section);
    std::erase_if(validNames, [](std::string_view name) { return !IniDocument::isValidKey(name); });
    if (readable.keyNames(section) != validNames)
        std::abort();

    IniDocument edited = doc;
    const bool valid = IniDocument::isValidSection(section) && IniDocument::isValidKey(key)
        && IniDocument::isValidValue(value);
    if (edited.set(section, key, value) != valid)
        std::abort();
    if (!valid) {
        if (edited.text() != text)
            std::abort();
        return 0;
    }
    if (edited.value(section, key) != std::optional<std::string_view>(trimmedBlanks(value)))
        std::abort();
    if (!onlyOneLineChanged(text, edited.text()))
        std::abort();

    // The same through the file functions.
    std::ofstream(fuzzFile(), std::ios::binary | std::ios::trunc) << text;
    if (!WritePrivateProfileString(section, key, value, fuzzFile()))
        std::abort();
    if (GetPrivateProfileString(section, key, "", value.size() + 1, fuzzFile()) != trimmedBlanks(value))
        std::abort();
    return 0;
}
