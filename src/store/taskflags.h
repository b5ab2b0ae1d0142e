#pragma once
// Keys a task's own section may hold beyond its rule and program: Paused=1 keeps the tick
// from starting it (Run Task still does), CatchUp=1 makes up one start that was missed. Only 1
// turns a flag on; any other value, or none, leaves it off.

#include "platform/ini/inidocument.h"
#include "platform/ini/profile.h"

#include <optional>
#include <string>
#include <string_view>

namespace quill {

inline constexpr const char *kPausedKey = "Paused";
inline constexpr const char *kCatchUpKey = "CatchUp";

bool taskFlag(const IniDocument &doc, std::string_view taskName, std::string_view key);

// The number of the task named `name` in [General] (names compared as the file compares
// them), or nothing.
std::optional<int> taskNumberNamed(const IniDocument &doc, std::string_view name);

// Writes `key`=1 or 0 into the section of the task named `name`, under the file's lock. Fails,
// writing nothing, when the file names no such task.
ProfileStatus setTaskFlag(const std::string &settingsFile, std::string_view name,
                          std::string_view key, bool on);

}  // namespace quill
