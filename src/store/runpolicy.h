#pragma once
// What a task's section may say about its runs beyond when they start: whether a start waits
// for, skips or replaces a run that still goes (IfRunning), how long a run may last
// (StopAfter), how often a failed run is tried again (Retry, RetryEvery), whether the machine
// is kept from sleeping while it runs (KeepAwake), and how far back a made-up start may reach
// (CatchUpWithin). A key that is missing, empty or out of its range is not set.

#include "platform/ini/inidocument.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quill {

inline constexpr const char *kIfRunningKey = "IfRunning";
inline constexpr const char *kStopAfterKey = "StopAfter";
inline constexpr const char *kRetryKey = "Retry";
inline constexpr const char *kRetryEveryKey = "RetryEvery";
inline constexpr const char *kKeepAwakeKey = "KeepAwake";
inline constexpr const char *kCatchUpWithinKey = "CatchUpWithin";

inline constexpr std::array<std::string_view, 6> kRunPolicyKeys = {
    kIfRunningKey, kStopAfterKey, kRetryKey, kRetryEveryKey, kKeepAwakeKey, kCatchUpWithinKey};

// IfRunning: what a start does while the task's previous start still runs.
enum class IfRunning {
    StartAnother = 0,
    Skip = 1,
    StopAndStart = 2
};

inline constexpr int kDefaultRetryEvery = 5;  // minutes

struct RunPolicy {
    std::optional<int> ifRunning = {};      // 0, 1 or 2
    std::optional<int> stopAfter = {};      // minutes, 1 to 10080
    std::optional<int> retry = {};          // tries after a failure, 1 to 10
    std::optional<int> retryEvery = {};     // minutes between them, 1 to 1440
    std::optional<int> keepAwake = {};      // 1
    std::optional<int> catchUpWithin = {};  // hours, 1 to 744

    IfRunning whenRunning() const { return IfRunning(ifRunning.value_or(0)); }
    int retryMinutes() const { return retryEvery.value_or(kDefaultRetryEvery); }
    bool keepsAwake() const { return keepAwake == 1; }
    bool operator==(const RunPolicy &) const = default;
};

// The policy of the task whose section is `section`.
RunPolicy readRunPolicy(const IniDocument &doc, std::string_view section);

// Whether `value` is one `key` takes; the message names the key and its range. An empty value
// leaves the key unset, which is how a save turns it off.
struct RunPolicyCheck {
    std::string error;
    explicit operator bool() const { return error.empty(); }
};
RunPolicyCheck checkRunPolicyValue(std::string_view key, std::string_view value);
bool isRunPolicyKey(std::string_view key);

// The keys a save writes for `policy` into a section that holds `current`: every key set, and
// an empty value for a key that was set and is no more. Keys never set are not written, so a
// task that uses none keeps a section every reader knows.
std::vector<std::pair<std::string, std::string>> runPolicyWrites(const RunPolicy &policy,
                                                                 const RunPolicy &current);

}  // namespace quill
