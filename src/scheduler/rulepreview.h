#pragma once
// What the editor shows below its fields while the user types: the next starts of the rule as
// the fields stand, or why it would never start. The rule is made as a save and a reload
// would make it (the rule text of its line read back, as the tick reads it) and its starts
// come from the next-start calculation, so the preview shows the starts the tick will make.

#include "platform/time/clock.h"
#include "store/tasksave.h"

#include <string>
#include <vector>

namespace quill {

struct RulePreview {
    std::vector<LocalTime> starts;  // the next few, earliest first; empty when there is none
    std::string never;              // then why, e.g. "never: February has no day 31"
};

// The next `count` starts of the time and rule in `form`, from the first minute not before the
// clock's now (as the task list's next starts are counted).
RulePreview previewRule(const TaskForm &form, int americanDates, const Clock &clock, int count = 3);

}  // namespace quill
