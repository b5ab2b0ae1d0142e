#pragma once
// Choices of a task beyond its date rule, kept in keys of its own section that older readers
// pass over, so a file without them means what it always meant, and a file with them still
// reads everywhere as the date rule alone:
//   Repeat=15         after the task's Time, start again every 15 minutes (1 to 720)
//   RepeatUntil=17:00 the last time of day a repeat may fall on (without it, 23:59)
//   Weekdays=2,4,6    the rule holds only on these weekdays (Sunday = 1)
//   OrLastDay=1       a day number past the month's end means the month's last day
//   From=2027-01-04   the rule holds only on and after this date,
//   Until=2027-06-30  and only on and before this one
//   EveryWeeks=2      only in every second week (Monday to Sunday), counted from From's
// A section whose keys cannot mean anything keeps its date rule alone: all of these are then
// left unread, and each key at fault is said.

#include "platform/ini/inidocument.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

inline constexpr const char *kRepeatKey = "Repeat";
inline constexpr const char *kRepeatUntilKey = "RepeatUntil";
inline constexpr const char *kWeekdaysKey = "Weekdays";
inline constexpr const char *kOrLastDayKey = "OrLastDay";
inline constexpr const char *kFromKey = "From";
inline constexpr const char *kUntilKey = "Until";
inline constexpr const char *kEveryWeeksKey = "EveryWeeks";
inline constexpr int kMaxRepeat = 720;
inline constexpr int kMinEveryWeeks = 2;
inline constexpr int kMaxEveryWeeks = 52;
inline constexpr int kLastMinuteOfDay = 23 * 60 + 59;

// The keys in the order a save writes them.
std::vector<std::string_view> scheduleOptionKeys();

struct CalendarDate {
    int year = 0, month = 0, day = 0;
    auto operator<=>(const CalendarDate &) const = default;
};

struct ScheduleOptions {
    int repeat = 0;                  // minutes between starts; 0: one start a day
    std::optional<int> repeatUntil;  // minute of the day of the last repeat
    std::uint8_t weekdays = 0;       // bit d - 1 for weekday d (Sunday = 1); 0: no weekday set
    bool orLastDay = false;
    std::optional<CalendarDate> from, until;
    int everyWeeks = 0;  // 0: every week

    bool any() const { return *this != ScheduleOptions{}; }
    bool onWeekday(int weekday) const
    {
        return weekdays == 0 || (weekday >= 1 && weekday <= 7 && (weekdays >> (weekday - 1)) & 1);
    }
    // The minute of the day of the last start a series may make.
    int lastMinute() const { return repeatUntil.value_or(kLastMinuteOfDay); }
    bool operator==(const ScheduleOptions &) const = default;
};

// The keys' values as they stand (in the file or typed); nothing for a key not set.
struct ScheduleOptionTexts {
    std::optional<std::string> repeat = {}, repeatUntil = {}, weekdays = {}, orLastDay = {}, from = {},
                               until = {}, everyWeeks = {};
};
ScheduleOptionTexts scheduleOptionTexts(const IniDocument &doc, std::string_view section);

struct ScheduleOptionFault {
    std::string_view key;
    std::string message;  // in the words of the editor's checks
};

struct ScheduleOptionsRead {
    ScheduleOptions options;  // all of them, or none when one is at fault
    std::vector<ScheduleOptionFault> faults;
    explicit operator bool() const { return faults.empty(); }
};

// The options the texts give, with what cannot mean anything, in the order of the keys:
// Repeat 1 to 720, RepeatUntil a time of day not before the task's own (`taskMinute`, when it
// is known), Weekdays numbers 1 to 7 (at least one), OrLastDay 1 or 0, From and Until dates of
// the calendar with Until not before From, EveryWeeks 2 to 52 and only with From.
ScheduleOptionsRead parseScheduleOptions(const ScheduleOptionTexts &texts,
                                         std::optional<int> taskMinute);

// The options of the task section `section`.
ScheduleOptionsRead readScheduleOptions(const IniDocument &doc, std::string_view section,
                                        std::optional<int> taskMinute);

// The keys' texts as a save writes them; nothing for an option not set.
ScheduleOptionTexts textsOf(const ScheduleOptions &options);

// Writes the options into `section`: the keys set, and removes those not set. False when the
// document refused a value.
bool writeScheduleOptions(IniDocument &doc, std::string_view section, const ScheduleOptions &options);

// The few words the list and --list add to a task's rule text ("every 15 min until 17:00, on
// Mon Wed Fri"); empty when no option is set.
std::string scheduleOptionsSuffix(const ScheduleOptions &options);

// An ISO date (YYYY-MM-DD) or a time of day (HH:MM) as the keys hold them.
std::optional<CalendarDate> isoDate(std::string_view text);
std::string isoText(const CalendarDate &date);
std::optional<int> minuteOfDay(std::string_view text);
std::string clockText(int minuteOfDay);

}  // namespace quill
