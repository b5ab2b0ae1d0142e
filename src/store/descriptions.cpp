/*
 * Builds the English texts for scheduled tasks from numeric codes and date parts. Three fixed
 * tables hold the words, and the description functions either pick from them by code or format
 * plain numbers through twoDigits. The tables are created on first use and shared by reference
 * afterwards, so callers need no set-up and must not expect a copy of their own. Nothing here
 * translates: the texts come out as written, and a caller that shows them has to look up the
 * translation itself.
 */
#include "store/descriptions.h"

#include "platform/text/translation.h"

namespace quill {

// Pads but never cuts: 7 gives "07", 0 gives "00" and 2024 stays "2024", which is why a year can
// go through it too.
std::string twoDigits(int value)
{
    std::string text = std::to_string(value);
    return text.size() == 1 ? "0" + text : text;
}

// Marked for translation: the editor's lists show them in the user's language, while the
// settings file's readers (--list) keep them as written.
const std::array<std::string, kRecurrenceCodes> &recurrenceTexts()
{
    // Position is meaning here: inserting or reordering an entry changes what stored codes say.
    // After the ten general entries come four weeks of seven days from Sunday, so the 3rd
    // Wednesday is code 11 + 2 * 7 + 3 = 28, at index 27. An entry too few would still compile and
    // leave an empty text at the end.
    static const std::array<std::string, kRecurrenceCodes> texts = {
        QT_TRANSLATE_NOOP("quill::descriptions", "Every Day"),
        QT_TRANSLATE_NOOP("quill::descriptions", "Every Sunday"),
        QT_TRANSLATE_NOOP("quill::descriptions", "Every Monday"),
        QT_TRANSLATE_NOOP("quill::descriptions", "Every Tuesday"),
        QT_TRANSLATE_NOOP("quill::descriptions", "Every Wednesday"),
        QT_TRANSLATE_NOOP("quill::descriptions", "Every Thursday"),
        QT_TRANSLATE_NOOP("quill::descriptions", "Every Friday"),
        QT_TRANSLATE_NOOP("quill::descriptions", "Every Saturday"),
        QT_TRANSLATE_NOOP("quill::descriptions", "Every Weekday"),
        QT_TRANSLATE_NOOP("quill::descriptions", "Every Weekend Day"),
        QT_TRANSLATE_NOOP("quill::descriptions", "The 1st Sunday"),
        QT_TRANSLATE_NOOP("quill::descriptions", "The 1st Monday"),
        QT_TRANSLATE_NOOP("quill::descriptions", "The 1st Tuesday"),
        QT_TRANSLATE_NOOP("quill::descriptions", "The 1st Wednesday"),
        QT_TRANSLATE_NOOP("quill::descriptions", "The 1st Thursday"),
        QT_TRANSLATE_NOOP("quill::descriptions", "The 1st Friday"),
        QT_TRANSLATE_NOOP("quill::descriptions", "The 1st Saturday"),
        QT_TRANSLATE_NOOP("quill::descriptions", "The 2nd Sunday"),
        QT_TRANSLATE_NOOP("quill::descriptions", "The 2nd Monday"),
        QT_TRANSLATE_NOOP("quill::descriptions", "The 2nd Tuesday"),
        QT_TRANSLATE_NOOP("quill::descriptions", "The 2nd Wednesday"),
        QT_TRANSLATE_NOOP("quill::descriptions", "The 2nd Thursday"),
        QT_TRANSLATE_NOOP("quill::descriptions", "The 2nd Friday"),
        QT_TRANSLATE_NOOP("quill::descriptions", "The 2nd Saturday"),
        QT_TRANSLATE_NOOP("quill::descriptions", "The 3rd Sunday"),
        QT_TRANSLATE_NOOP("quill::descriptions", "The 3rd Monday"),
        QT_TRANSLATE_NOOP("quill::descriptions", "The 3rd Tuesday"),
        QT_TRANSLATE_NOOP("quill::descriptions", "The 3rd Wednesday"),
        QT_TRANSLATE_NOOP("quill::descriptions", "The 3rd Thursday"),
        QT_TRANSLATE_NOOP("quill::descriptions", "The 3rd Friday"),
        QT_TRANSLATE_NOOP("quill::descriptions", "The 3rd Saturday"),
        QT_TRANSLATE_NOOP("quill::descriptions", "The 4th Sunday"),
        QT_TRANSLATE_NOOP("quill::descriptions", "The 4th Monday"),
        QT_TRANSLATE_NOOP("quill::descriptions", "The 4th Tuesday"),
        QT_TRANSLATE_NOOP("quill::descriptions", "The 4th Wednesday"),
        QT_TRANSLATE_NOOP("quill::descriptions", "The 4th Thursday"),
        QT_TRANSLATE_NOOP("quill::descriptions", "The 4th Friday"),
        QT_TRANSLATE_NOOP("quill::descriptions", "The 4th Saturday"),
    };
    return texts;
}

const std::array<std::string, kMonthCodes> &monthTexts()
{
    // "Every Month" takes code 1, so each month's code is one above its calendar number: March is
    // code 4, at index 3.
    static const std::array<std::string, kMonthCodes> texts = {
        QT_TRANSLATE_NOOP("quill::descriptions", "Every Month"), QT_TRANSLATE_NOOP("quill::descriptions", "January"), QT_TRANSLATE_NOOP("quill::descriptions", "February"), QT_TRANSLATE_NOOP("quill::descriptions", "March"), QT_TRANSLATE_NOOP("quill::descriptions", "April"),
        QT_TRANSLATE_NOOP("quill::descriptions", "May"), QT_TRANSLATE_NOOP("quill::descriptions", "June"), QT_TRANSLATE_NOOP("quill::descriptions", "July"), QT_TRANSLATE_NOOP("quill::descriptions", "August"), QT_TRANSLATE_NOOP("quill::descriptions", "September"),
        QT_TRANSLATE_NOOP("quill::descriptions", "October"), QT_TRANSLATE_NOOP("quill::descriptions", "November"), QT_TRANSLATE_NOOP("quill::descriptions", "December")};
    return texts;
}

const std::array<std::string, kWindowStyles> &windowStyleTexts()
{
    static const std::array<std::string, kWindowStyles> texts = {
        QT_TRANSLATE_NOOP("quill::descriptions", "Normal, with Focus"), QT_TRANSLATE_NOOP("quill::descriptions", "Minimized, with Focus"), QT_TRANSLATE_NOOP("quill::descriptions", "Maximized, with Focus"),
        QT_TRANSLATE_NOOP("quill::descriptions", "Normal, without Focus"), QT_TRANSLATE_NOOP("quill::descriptions", "Minimized, without Focus")};
    return texts;
}

std::string onceDescription(int day, int month, int year, int americanDates)
{
    // Any value other than 1 means day first. For 8 March 2024, 1 gives "03-08-2024" and 0 gives
    // "08-03-2024".
    const bool monthFirst = americanDates == 1;
    return twoDigits(monthFirst ? month : day) + "-" + twoDigits(monthFirst ? day : month) + "-"
        + twoDigits(year);
}

std::string recurringDescription(int every, int in)
{
    // Both codes are checked before either is used as an index, since operator[] on the arrays
    // does no bounds check of its own.
    if (!isRecurrenceCode(every) || !isMonthCode(in))
        return {};
    // Codes 12 and 4 read entries 11 and 3 and give "The 1st Monday in March".
    return recurrenceTexts()[every - 1] + " in " + monthTexts()[in - 1];
}

// The number is padded like a date part, so 5 gives "Day Number: 05"; its range is not checked
// here.
std::string dayNumberDescription(int dayNo) { return "Day Number: " + twoDigits(dayNo); }

}  // namespace quill
