/*
 * Reads, checks and writes the run policy keys of a task's section, all driven by one table that
 * ties each key to its range and its RunPolicy member. Reading turns unusable values into unset
 * ones, while checking a value explains the refusal. Writing compares two policies to find which
 * keys to set or empty.
 */
#include "store/runpolicy.h"

#include <algorithm>
#include <charconv>

namespace quill {
namespace {

// A key, the lowest and highest number it takes, both included, and the member that holds it.
struct KeyRange {
    std::string_view key;
    int low;
    int high;
    std::optional<int> RunPolicy::*field;
};

// A key needs a row here to be read, checked or written, and writes follow the order of the rows.
constexpr KeyRange kRanges[] = {
    {kIfRunningKey, 0, 2, &RunPolicy::ifRunning},
    {kStopAfterKey, 1, 10080, &RunPolicy::stopAfter},
    {kRetryKey, 1, 10, &RunPolicy::retry},
    {kRetryEveryKey, 1, 1440, &RunPolicy::retryEvery},
    {kKeepAwakeKey, 1, 1, &RunPolicy::keepAwake},
    {kCatchUpWithinKey, 1, 744, &RunPolicy::catchUpWithin},
};

const KeyRange *rangeOf(std::string_view key)
{
    const auto found = std::find_if(std::begin(kRanges), std::end(kRanges), [&](const KeyRange &r) {
        return IniDocument::sameName(r.key, key);
    });
    // The pointer leads into the constant table, so it stays valid; null means an unknown key.
    return found == std::end(kRanges) ? nullptr : found;
}

std::optional<int> numberIn(std::string_view text, const KeyRange &range)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "15 " stops before the blank and fails, as do empty
    // text and a number too large for int.
    if (error != std::errc() || end != text.data() + text.size() || value < range.low
        || value > range.high)
        return std::nullopt;
    return value;
}

std::string rangeWords(const KeyRange &range)
{
    if (range.key == kIfRunningKey)
        return "IfRunning must be 0, 1 or 2";
    // A range of one value, as for KeepAwake, reads better as "must be 1".
    if (range.low == range.high)
        return std::string(range.key) + " must be " + std::to_string(range.low);
    return std::string(range.key) + " must be a whole number from " + std::to_string(range.low)
        + " to " + std::to_string(range.high);
}

}  // namespace

RunPolicy readRunPolicy(const IniDocument &doc, std::string_view section)
{
    RunPolicy policy;
    if (section.empty())
        return policy;
    // A value that fails numberIn leaves its member unset, just like a missing key.
    for (const KeyRange &range : kRanges)
        if (const auto value = doc.value(section, range.key))
            policy.*range.field = numberIn(*value, range);
    return policy;
}

RunPolicyCheck checkRunPolicyValue(std::string_view key, std::string_view value)
{
    const KeyRange *range = rangeOf(key);
    if (!range)
        return {"unknown key '" + std::string(key) + "'"};
    if (value.empty() || numberIn(value, *range))
        return {};
    return {rangeWords(*range)};
}

bool isRunPolicyKey(std::string_view key) { return rangeOf(key) != nullptr; }

std::vector<std::pair<std::string, std::string>> runPolicyWrites(const RunPolicy &policy,
                                                                 const RunPolicy &current)
{
    std::vector<std::pair<std::string, std::string>> writes;
    for (const KeyRange &range : kRanges) {
        // If current has retry 3 and policy has none, the write is Retry with an empty value. A
        // key set in policy is written even when its value is unchanged.
        const std::optional<int> &value = policy.*range.field;
        if (value)
            writes.emplace_back(range.key, std::to_string(*value));
        else if (current.*range.field)
            writes.emplace_back(range.key, "");
    }
    return writes;
}

}  // namespace quill
