#pragma once
// Names of the settings file's sections and keys, and the text-to-integer rule of its fields.

#include "platform/ini/inidocument.h"

#include <optional>
#include <string>
#include <string_view>

namespace quill {

inline constexpr const char *kGeneral = "General";
// Text values are read into a buffer of this size, so at most 249 characters are used.
inline constexpr std::size_t kTextCapacity = 250;
inline constexpr int kConversionError = 13;
// The most lines a list can get from a hand-edited file, whatever task numbers it names.
inline constexpr int kMaxListedTasks = 10000;  // the code logged for text that is not a number

// "Task" and the task number: Task1 ... Task100.
inline std::string taskKey(int number) { return "Task" + std::to_string(number); }

// The number of tasks, and so of lines in the task list: NoTasks as `doc` holds it (0 when
// below 0). Task names missing below it make damaged lines, not a shorter list. A NoTasks above
// the program's limit of 100 can only come from a hand-edited or damaged file; it is trusted
// only as far as [General] names tasks: the count is the highest N up to NoTasks whose TaskN
// holds a name, so no named task is dropped and a count of billions costs nothing. Only a name
// beyond kMaxListedTasks, far past any list a person keeps, is left out.
int taskCountIn(const IniDocument &doc);

// N of a [General] key that reads as "Task" and N (letter case aside, no leading zero), else
// nothing.
std::optional<int> taskNumberOfKey(std::string_view key);

// The highest N up to `limit` whose TaskN in [General] holds a name; 0 when there is none.
int highestNamedTask(const IniDocument &doc, int limit);

// Digits with optional blanks around them give their value; empty text, a sign, a fraction,
// letters or a value beyond the int range give nothing (conversion error 13).
std::optional<int> toInteger(std::string_view text);

}  // namespace quill
