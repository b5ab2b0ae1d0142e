#pragma once
// A task's rule written as its list line shows it, read back into the editor's fields: a date
// in the file's date order ("05-03-2027"), a recurring rule as its list texts ("Every
// Weekday", "The 2nd Friday", "Every Monday in March", "The 1st Monday in Every Month") or a
// day number ("Day Number: 15"). Words are matched without regard to ASCII letter case. Only
// the form is read here; the values are left to the editor's checks (a day 31 in April is a
// date in form and fails there with the editor's message).

#include <array>
#include <string>
#include <string_view>

namespace quill {

struct RuleFields {
    int rule = 0;                     // 1 once, 2 recurring, 3 day number; 0 when not read
    std::array<std::string, 3> date;  // for 1: the three fields in the order written
    int every = 1;                    // for 2: the recurrence code
    int in = 1;                       // for 2: the month code (1, every month, when not given)
    std::string dayNo;                // for 3: the number as written
    std::string error;                // why the text is no rule; empty when it was read
    explicit operator bool() const { return error.empty(); }
};

RuleFields readRuleText(std::string_view text, int americanDates);

}  // namespace quill
