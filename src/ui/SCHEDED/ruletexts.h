#pragma once
// The store's texts in the user's language: the editor's list entries, the rule's description
// on a task's line and the messages of the checks. The store keeps them as written, for the settings file's
// readers.

#include "store/scheduleoptions.h"

#include <QString>

#include <string>

namespace quill {

// A text of recurrenceTexts(), monthTexts() or windowStyleTexts().
QString listText(const std::string &text);

// A description as the store writes it ("The 1st Monday in March", "Day Number: 05", a date),
// translated; one it does not know is shown as written.
QString ruleDescription(const std::string &description);

// What the schedule options add to a task's line ("every 15 min until 17:00, on Mon Wed Fri"),
// in the words of the store's suffix, translated; empty when no option is set.
QString scheduleOptionsText(const ScheduleOptions &options);

// A message of the editor's checks or of why a program cannot start, translated as far as its
// parts are (platform/text/translation.h).
QString checkMessage(const std::string &message);

// How a start went, as the history and --list word it ("exit 0", "signal 9", "running",
// "missed", "could not start: <reason>"), in the user's language; the history keeps its words.
QString startResult(const std::string &result);

}  // namespace quill
