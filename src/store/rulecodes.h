#pragma once
// The codes a task's date rule is stored in, named once for the loader, the saver, the checks,
// the editor and the rule tests. The settings file and the task table hold the numbers.

namespace quill {

// A task's Type: which rule it follows. The task table holds 0 for a task whose Type is
// missing (never due).
enum TaskTypeCode : int {
    kOnceType = 1,       // once, on the date DateDay, DateMonth, DateYear
    kRecurringType = 2,  // on the days of the recurrence code Every, in the months of In
    kDayNumberType = 3,  // every month on the day DayNo
};

// The recurrence code Every, 1 to 38: every day; one weekday (Sunday first); Monday to Friday;
// Saturday and Sunday; then one weekday in one week of the month, in four groups of seven
// (the 1st week is days 1 to 7, the 4th days 22 to 28), Sunday first in each group.
inline constexpr int kEveryDay = 1;
inline constexpr int kFirstOneWeekday = 2;  // 2 to 8: the weekday numbered code - 1
inline constexpr int kEveryWeekday = 9;
inline constexpr int kEveryWeekendDay = 10;
inline constexpr int kFirstWeekOfMonth = 11;  // 11 to 38: the 1st Sunday to the 4th Saturday
inline constexpr int kRecurrenceCodes = 38;

// The month code In, 1 to 13: every month, then January to December (the month numbered
// code - 1).
inline constexpr int kEveryMonth = 1;
inline constexpr int kMonthCodes = 13;

// The day number DayNo, 1 to 31.
inline constexpr int kLastDayNo = 31;

constexpr bool isTaskType(int type) { return type >= kOnceType && type <= kDayNumberType; }
constexpr bool isRecurrenceCode(int every) { return every >= 1 && every <= kRecurrenceCodes; }
constexpr bool isMonthCode(int in) { return in >= 1 && in <= kMonthCodes; }
constexpr bool isDayNo(int dayNo) { return dayNo >= 1 && dayNo <= kLastDayNo; }

}  // namespace quill
