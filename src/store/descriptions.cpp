#include "store/descriptions.h"

namespace quill {

std::string twoDigits(int value)
{
    std::string text = std::to_string(value);
    return text.size() == 1 ? "0" + text : text;
}

const std::array<std::string, kRecurrenceCodes> &recurrenceTexts()
{
    static const auto texts = [] {
        std::array<std::string, kRecurrenceCodes> t;
        const char *days[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                              "Thursday", "Friday", "Saturday"};
        const char *weeks[] = {"The 1st ", "The 2nd ", "The 3rd ", "The 4th "};
        t[0] = "Every Day";
        for (int d = 0; d < 7; ++d)
            t[1 + d] = std::string("Every ") + days[d];
        t[8] = "Every Weekday";
        t[9] = "Every Weekend Day";
        for (int w = 0; w < 4; ++w)
            for (int d = 0; d < 7; ++d)
                t[10 + 7 * w + d] = weeks[w] + std::string(days[d]);
        return t;
    }();
    return texts;
}

const std::array<std::string, kMonthCodes> &monthTexts()
{
    static const std::array<std::string, kMonthCodes> texts = {
        "Every Month", "January", "February", "March",     "April",   "May",      "June",
        "July",        "August",  "September", "October", "November", "December"};
    return texts;
}

const std::array<std::string, kWindowStyles> &windowStyleTexts()
{
    static const std::array<std::string, kWindowStyles> texts = {
        "Normal, with Focus", "Minimized, with Focus", "Maximized, with Focus",
        "Normal, without Focus", "Minimized, without Focus"};
    return texts;
}

std::string onceDescription(int day, int month, int year, int americanDates)
{
    const bool monthFirst = americanDates == 1;
    return twoDigits(monthFirst ? month : day) + "-" + twoDigits(monthFirst ? day : month) + "-"
        + twoDigits(year);
}

std::string recurringDescription(int every, int in)
{
    if (!isRecurrenceCode(every) || !isMonthCode(in))
        return {};
    return recurrenceTexts()[every - 1] + " in " + monthTexts()[in - 1];
}

std::string dayNumberDescription(int dayNo) { return "Day Number: " + twoDigits(dayNo); }

}  // namespace quill
