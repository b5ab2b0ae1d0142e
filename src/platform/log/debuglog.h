#pragma once
// Debug lines of a named category ("quillmorrow.minute"), off unless the user turns them on as
// for any Qt program: QT_LOGGING_RULES="quillmorrow.*.debug=true". They go to standard error,
// which a user service's journal keeps, as "<category>: <line>", each line shown (shown.h), so
// a task's name cannot play tricks on the terminal. No Qt: the windowless run reads the rules
// itself.

#include <functional>
#include <string_view>

namespace quill {

// Takes one line of a category's debug log; an empty function when the category is off, so a
// caller builds no line then.
using DebugLine = std::function<void(std::string_view line)>;

// Whether `rules`, as QT_LOGGING_RULES holds them, turn on the debug lines of `category`. Rules
// are separated by ";" or line ends, each "<pattern>[.debug]=true|false" ("quillmorrow.*.debug",
// "quillmorrow.minute.debug", "*.debug", "quillmorrow.*"); a pattern is a category, or one with
// "*" at its start, its end or both; blanks around the parts are ignored, as are rules for
// other message types (".info", ".warning", ".critical") and lines that are no rule. The last
// rule that matches wins; with none, debug lines are off.
bool debugRulesTurnOn(std::string_view rules, std::string_view category);

// The debug log of `category` as this process's QT_LOGGING_RULES set it: lines to standard
// error, or an empty function when they are off.
DebugLine debugLineFor(std::string_view category);

}  // namespace quill
