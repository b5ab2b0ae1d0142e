/*
 * Converts a task's schedule options between the section's texts, checked values and a short
 * description. Reading first copies the texts, then passes them through a Reader that collects
 * every fault it finds and hands out options only if there are none. Writing goes the other way
 * through textsOf, which leaves an option that is off without a text, so that its key is removed.
 * Dates and times have a strict fixed-width form, shared by both directions.
 */
#include "store/scheduleoptions.h"

#include "platform/text/translation.h"
#include "store/taskfile.h"

#include <chrono>
#include <cstdio>

namespace quill {
namespace {

// Sunday first, so weekday number n is at index n - 1.
constexpr const char *kWeekdayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

bool isDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<int> numberIn(const std::string &text, int low, int high)
{
    const auto value = toInteger(text);
    // Both bounds are allowed; unreadable text and a number out of range give the same empty
    // result.
    return value && *value >= low && *value <= high ? value : std::nullopt;
}

// "1,3,5" (blanks around a number allowed) as a set of weekdays; nothing for a list with
// anything else in it, or with no weekday at all.
std::optional<std::uint8_t> weekdaySet(std::string_view text)
{
    // Weekday n is bit n - 1, so "1,3,5" gives 1 + 4 + 16 = 21. A weekday given twice sets the
    // same bit again.
    std::uint8_t set = 0;
    // The bound includes the text's size so that what follows a trailing comma is also read as an
    // item. After the last item, start is one past the size and the loop ends.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const auto day = toInteger(text.substr(start, comma - start));
        if (!day || *day < 1 || *day > 7)
            return std::nullopt;
        set |= std::uint8_t(1u << (*day - 1));
        start = comma + 1;
    }
    return set;
}

// Gathers options and faults over one pass, with a method for each option or related group. A
// missing text leaves its option at the default without a fault. Faults are listed in the order of
// the calls, and take comes last because it moves the result out.
class Reader {
public:
    explicit Reader(std::optional<int> taskMinute) : taskMinute_(taskMinute) {}

    void repeat(const std::optional<std::string> &text)
    {
        if (!text)
            return;
        if (const auto value = numberIn(*text, 1, kMaxRepeat))
            read_.options.repeat = *value;
        else
            fault(kRepeatKey, QT_TRANSLATE_NOOP("quill::checks", "Invalid Repeat: give the minutes between starts, from 1 to 720"));
    }
    void repeatUntil(const std::optional<std::string> &text)
    {
        if (!text)
            return;
        const auto value = minuteOfDay(*text);
        // The task's own minute is allowed: for a task at 09:00 (540), 08:59 (539) is refused and
        // 09:00 accepted. Without a known task time this comparison is skipped.
        if (!value)
            fault(kRepeatUntilKey, QT_TRANSLATE_NOOP("quill::checks", "Invalid time given for Repeat Until (HH:MM, 00:00 to 23:59)"));
        else if (taskMinute_ && *value < *taskMinute_)
            fault(kRepeatUntilKey, QT_TRANSLATE_NOOP("quill::checks", "Repeat Until must not be before the task's time"));
        else
            read_.options.repeatUntil = value;
    }
    void weekdays(const std::optional<std::string> &text)
    {
        if (!text)
            return;
        // Text that is empty or holds only blanks and commas gets its own message, as nothing was
        // selected rather than mistyped.
        if (text->find_first_not_of(" ,") == std::string::npos)
            fault(kWeekdaysKey, QT_TRANSLATE_NOOP("quill::checks", "No weekday selected"));
        else if (const auto set = weekdaySet(*text))
            read_.options.weekdays = *set;
        else
            fault(kWeekdaysKey, QT_TRANSLATE_NOOP("quill::checks", "Invalid Weekdays: give weekday numbers from 1 "
                                                                   "(Sunday) to 7 (Saturday), separated by commas"));
    }
    void orLastDay(const std::optional<std::string> &text)
    {
        // The match is exact, so " 1" is a fault. A missing text and "0" both turn the option off.
        if (text && *text != "0" && *text != "1")
            fault(kOrLastDayKey, QT_TRANSLATE_NOOP("quill::checks", "Invalid Or Last Day: it must be 1 (or 0 for off)"));
        else
            read_.options.orLastDay = text && *text == "1";
    }
    // The message is whole, as the user's language words it.
    std::optional<CalendarDate> date(const char *key, const char *invalid, const std::optional<std::string> &text)
    {
        if (!text)
            return std::nullopt;
        const auto value = isoDate(*text);
        if (!value)
            fault(key, invalid);
        return value;
    }
    void span(const ScheduleOptionTexts &texts)
    {
        read_.options.from = date(
            kFromKey, QT_TRANSLATE_NOOP("quill::checks", "Invalid From date (YYYY-MM-DD, a day of the calendar)"),
            texts.from);
        read_.options.until = date(
            kUntilKey, QT_TRANSLATE_NOOP("quill::checks", "Invalid Until date (YYYY-MM-DD, a day of the calendar)"),
            texts.until);
        const ScheduleOptions &options = read_.options;
        // The order is tested only when both dates were read, so a bad date brings just its own
        // fault. The same day for both is allowed.
        if (options.from && options.until && *options.until < *options.from)
            fault(kUntilKey, QT_TRANSLATE_NOOP("quill::checks", "The Until date must not be before the From date"));
    }
    void everyWeeks(const ScheduleOptionTexts &texts)
    {
        if (!texts.everyWeeks)
            return;
        if (const auto value = numberIn(*texts.everyWeeks, kMinEveryWeeks, kMaxEveryWeeks))
            read_.options.everyWeeks = *value;
        else
            fault(kEveryWeeksKey, QT_TRANSLATE_NOOP("quill::checks", "Invalid Every Weeks number: give one from 2 to 52"));
        // This looks at the From text, not the parsed date: an unreadable From already has its
        // fault and shouldn't be reported as missing too. An invalid week number doesn't get this
        // second fault either.
        if (!texts.from && read_.options.everyWeeks)
            fault(kEveryWeeksKey, QT_TRANSLATE_NOOP("quill::checks", "Every Weeks needs a From date to count the weeks from"));
    }

    ScheduleOptionsRead take()
    {
        // One fault drops all the options, so a caller never gets a half-read set.
        if (!read_.faults.empty())
            read_.options = {};
        return std::move(read_);
    }

private:
    void fault(std::string_view key, std::string message) { read_.faults.push_back({key, std::move(message)}); }

    std::optional<int> taskMinute_;
    ScheduleOptionsRead read_;
};

// A key that is there with an empty value gives an empty string, not an unset one, so the Reader
// still checks it.
std::optional<std::string> stored(const IniDocument &doc, std::string_view section, std::string_view key)
{
    const auto value = doc.value(section, key);
    return value ? std::optional<std::string>(std::string(*value)) : std::nullopt;
}

}  // namespace

std::vector<std::string_view> scheduleOptionKeys()
{
    // writeScheduleOptions pairs these keys with its values by index; a change of order or a new
    // key must be made in both places.
    return {kRepeatKey, kRepeatUntilKey, kWeekdaysKey, kOrLastDayKey, kFromKey, kUntilKey, kEveryWeeksKey};
}

std::optional<CalendarDate> isoDate(std::string_view text)
{
    // The length test comes first to keep the fixed positions within the text. The digit tests
    // make sure the parts hold no sign or blank before they are converted.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !isDigits(text.substr(0, 4))
        || !isDigits(text.substr(5, 2)) || !isDigits(text.substr(8, 2)))
        return std::nullopt;
    const CalendarDate date{*toInteger(text.substr(0, 4)), *toInteger(text.substr(5, 2)),
                            *toInteger(text.substr(8, 2))};
    using namespace std::chrono;
    // "2027-02-30" has the right form but is refused here, since the calendar has no such day.
    // Years below 1000 are refused too.
    if (date.year < 1000 || !year_month_day(year(date.year), month(unsigned(date.month)), day(unsigned(date.day))).ok())
        return std::nullopt;
    return date;
}

std::string isoText(const CalendarDate &date)
{
    char text[16];
    // Padding with zeros gives the ten characters isoDate asks for, such as "2027-03-05".
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::optional<int> minuteOfDay(std::string_view text)
{
    if (text.size() != 5 || text[2] != ':' || !isDigits(text.substr(0, 2)) || !isDigits(text.substr(3, 2)))
        return std::nullopt;
    const int hour = *toInteger(text.substr(0, 2));
    const int minute = *toInteger(text.substr(3, 2));
    // The last minute accepted is 23:59, or 1439; "24:00" is refused.
    if (hour > 23 || minute > 59)
        return std::nullopt;
    // "09:30" gives 9 * 60 + 30 = 570.
    return hour * 60 + minute;
}

std::string clockText(int minuteOfDay)
{
    char text[8];
    // The remainder by 100 keeps the hours to two digits, so the text fits the buffer; 570 gives
    // "09:30".
    std::snprintf(text, sizeof text, "%02d:%02d", minuteOfDay / 60 % 100, minuteOfDay % 60);
    return text;
}

ScheduleOptionTexts scheduleOptionTexts(const IniDocument &doc, std::string_view section)
{
    // The texts are matched to the members by position, so the order here must follow their
    // declaration.
    return {stored(doc, section, kRepeatKey), stored(doc, section, kRepeatUntilKey),
            stored(doc, section, kWeekdaysKey), stored(doc, section, kOrLastDayKey),
            stored(doc, section, kFromKey), stored(doc, section, kUntilKey),
            stored(doc, section, kEveryWeeksKey)};
}

ScheduleOptionsRead parseScheduleOptions(const ScheduleOptionTexts &texts, std::optional<int> taskMinute)
{
    Reader reader(taskMinute);
    reader.repeat(texts.repeat);
    reader.repeatUntil(texts.repeatUntil);
    reader.weekdays(texts.weekdays);
    reader.orLastDay(texts.orLastDay);
    reader.span(texts);
    reader.everyWeeks(texts);
    return reader.take();
}

ScheduleOptionsRead readScheduleOptions(const IniDocument &doc, std::string_view section,
                                        std::optional<int> taskMinute)
{
    return parseScheduleOptions(scheduleOptionTexts(doc, section), taskMinute);
}

// The reverse of parseScheduleOptions: zero, false or empty options leave their text unset.
ScheduleOptionTexts textsOf(const ScheduleOptions &options)
{
    ScheduleOptionTexts texts;
    if (options.repeat)
        texts.repeat = std::to_string(options.repeat);
    if (options.repeatUntil)
        texts.repeatUntil = clockText(*options.repeatUntil);
    if (options.weekdays) {
        std::string list;
        // Going from 1 to 7 lists the weekdays in ascending order, as "1,3,5", whatever order they
        // were typed in.
        for (int day = 1; day <= 7; ++day)
            if (options.onWeekday(day))
                list += (list.empty() ? "" : ",") + std::to_string(day);
        texts.weekdays = list;
    }
    if (options.orLastDay)
        texts.orLastDay = "1";
    if (options.from)
        texts.from = isoText(*options.from);
    if (options.until)
        texts.until = isoText(*options.until);
    if (options.everyWeeks)
        texts.everyWeeks = std::to_string(options.everyWeeks);
    return texts;
}

bool writeScheduleOptions(IniDocument &doc, std::string_view section, const ScheduleOptions &options)
{
    const ScheduleOptionTexts texts = textsOf(options);
    // Pointers let the loop handle the seven texts by index without copying them.
    const std::optional<std::string> *values[] = {&texts.repeat, &texts.repeatUntil, &texts.weekdays,
                                                  &texts.orLastDay, &texts.from, &texts.until,
                                                  &texts.everyWeeks};
    const std::vector<std::string_view> keys = scheduleOptionKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // An option that is off loses its key instead of getting an empty value, which the next
        // read would check and could fault.
        if (!*values[i])
            doc.remove(section, keys[i]);
        else if (!doc.set(section, keys[i], **values[i]))
            return false;
    }
    return true;
}

std::string scheduleOptionsSuffix(const ScheduleOptions &options)
{
    std::vector<std::string> parts;
    // The end time is shown only along with a repeat. A repeat of 15 until minute 1080 gives
    // "every 15 min until 18:00".
    if (options.repeat)
        parts.push_back("every " + std::to_string(options.repeat) + " min"
                        + (options.repeatUntil ? " until " + clockText(*options.repeatUntil) : ""));
    if (options.weekdays) {
        std::string days = "on";
        for (int day = 1; day <= 7; ++day)
            if (options.onWeekday(day))
                days += std::string(" ") + kWeekdayNames[day - 1];
        parts.push_back(days);
    }
    if (options.orLastDay)
        parts.push_back("or the last day");
    if (options.everyWeeks)
        parts.push_back("every " + std::to_string(options.everyWeeks) + " weeks");
    if (options.from)
        parts.push_back("from " + isoText(*options.from));
    if (options.until)
        parts.push_back("until " + isoText(*options.until));
    // Joins the parts with commas; without any part the suffix stays empty.
    std::string suffix;
    for (const std::string &part : parts)
        suffix += (suffix.empty() ? "" : ", ") + part;
    return suffix;
}

}  // namespace quill
