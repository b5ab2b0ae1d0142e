#pragma once
// The texts of the recurrence codes (Every, 1 to 38), the month codes (In, 1 to 13) and the
// window styles (WinStyle, 1 to 5), in code order: entry k - 1 is the text of code k. They are
// also the entries of the editor's lists.

#include "store/rulecodes.h"

#include <array>
#include <string>
#include <string_view>

namespace quill {

inline constexpr int kWindowStyles = 5;

const std::array<std::string, kRecurrenceCodes> &recurrenceTexts();
const std::array<std::string, kMonthCodes> &monthTexts();
const std::array<std::string, kWindowStyles> &windowStyleTexts();

// The decimal text of `value` with "0" put in front when it is one character long.
std::string twoDigits(int value);

// The description of each task type; an out-of-range code gives an empty text.
std::string onceDescription(int day, int month, int year, int americanDates);
std::string recurringDescription(int every, int in);
std::string dayNumberDescription(int dayNo);

}  // namespace quill
