/*
 * Turns key names and values of the settings file into numbers, and takes the task count from
 * NoTasks alone unless it exceeds kMaxTasks, when the [General] keys are walked for the highest
 * named task.
 */
#include "store/taskfile.h"

#include "platform/ini/profile.h"
#include "store/tasktable.h"

#include <algorithm>
#include <charconv>

namespace quill {

std::optional<int> taskNumberOfKey(std::string_view key)
{
    constexpr std::string_view kPrefix = "task";
    if (key.size() <= kPrefix.size() || !IniDocument::sameName(key.substr(0, kPrefix.size()), kPrefix))
        return std::nullopt;
    const std::string_view digits = key.substr(kPrefix.size());
    const auto number = toInteger(digits);
    // toInteger drops outer blanks and reads leading zeros, so without these tests "Task05" and
    // "Task 5" would pass for the key taskKey spells "Task5".
    if (!number || *number < 1 || digits.front() == '0' || digits.front() == ' '
        || digits.back() == ' ')
        return std::nullopt;
    return number;
}

int highestNamedTask(const IniDocument &doc, int limit)
{
    int highest = 0;
    for (const std::string_view key : doc.keyNames(kGeneral)) {
        const auto number = taskNumberOfKey(key);
        if (number && *number <= limit && *number > highest && !doc.value(kGeneral, key)->empty())
            highest = *number;
    }
    return highest;
}

int taskCountIn(const IniDocument &doc)
{
    const int declared = std::max(profileInt(doc, kGeneral, "NoTasks", 0), 0);
    // NoTasks=5000 with Task3 and Task120 named gives 120; NoTasks=50 gives 50 whatever is named.
    return declared <= kMaxTasks ? declared : std::min(highestNamedTask(doc, declared), kMaxListedTasks);
}

std::optional<int> toInteger(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    const auto last = text.find_last_not_of(' ');
    const std::string_view digits = text.substr(first, last - first + 1);
    // from_chars would accept a leading minus, so only digits may reach it; a value too large for
    // int makes it return an error.
    if (digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

}  // namespace quill
