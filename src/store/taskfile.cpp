#include "store/taskfile.h"

#include "platform/profile.h"

#include <algorithm>
#include <charconv>

namespace quill {

int taskCountIn(const IniDocument &doc)
{
    const int declared = profileInt(doc, kGeneral, "NoTasks", 0);
    return static_cast<int>(std::min<long long>(declared, static_cast<long long>(doc.keyCount(kGeneral))));
}

std::optional<int> toInteger(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    const auto last = text.find_last_not_of(' ');
    const std::string_view digits = text.substr(first, last - first + 1);
    if (digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

}  // namespace quill
