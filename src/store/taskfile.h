#pragma once
// Names of the settings file's sections and keys, and the text-to-integer rule of its fields.

#include "platform/inidocument.h"

#include <optional>
#include <string>
#include <string_view>

namespace quill {

inline constexpr const char *kGeneral = "General";
// Text values are read into a buffer of this size, so at most 249 characters are used.
inline constexpr std::size_t kTextCapacity = 250;
inline constexpr int kConversionError = 13;  // the code logged for text that is not a number

// "Task" and the task number: Task1 ... Task100.
inline std::string taskKey(int number) { return "Task" + std::to_string(number); }

// NoTasks as `doc` holds it, cut to the number of keys of [General]: names above that cannot
// exist, and a hand-edited count of billions would otherwise mean billions of lines.
int taskCountIn(const IniDocument &doc);

// Digits with optional blanks around them give their value; empty text, a sign, a fraction,
// letters or a value beyond the int range give nothing (conversion error 13).
std::optional<int> toInteger(std::string_view text);

}  // namespace quill
