#pragma once
// What the scheduler's tests share: a launcher that records, civil-time stepping for a fake
// clock, a settings file of given tasks, and a guard for the current folder (where QUILLMO.LOG
// goes).

#include "platform/time/clock.h"
#include "support/currentdirectory.h"
#include "support/recordinglauncher.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace quill::test {

// The clock's reading at a point of the civil calendar (seconds since 1970-01-01 00:00).
inline LocalTime localTimeAt(std::chrono::sys_seconds s)
{
    using namespace std::chrono;
    const sys_days days = floor<std::chrono::days>(s);
    const year_month_day ymd(days);
    const hh_mm_ss hms(s - days);
    return {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())),
            int(weekday(days).c_encoding()) + 1, int(hms.hours().count()),
            int(hms.minutes().count()), int(hms.seconds().count())};
}

inline std::chrono::sys_seconds secondsOf(int year, int month, int day, int hour, int minute,
                                          int second)
{
    using namespace std::chrono;
    return sys_days(std::chrono::year(year) / month / day) + hours(hour) + minutes(minute)
        + seconds(second);
}

inline LocalTime localTime(int year, int month, int day, int hour, int minute, int second)
{
    return localTimeAt(secondsOf(year, month, day, hour, minute, second));
}

// One task: its name (also its Path, so that a launch shows which task ran) and the keys of
// its section apart from Path.
struct TaskEntry {
    std::string name;
    std::string keys;
};

inline std::string settingsWith(const std::vector<TaskEntry> &tasks, int american)
{
    std::string text = "[General]\nNoTasks=" + std::to_string(tasks.size()) + "\n";
    if (american)
        text += "American=" + std::to_string(american) + "\n";
    for (std::size_t i = 0; i < tasks.size(); ++i)
        text += "Task" + std::to_string(i + 1) + "=" + tasks[i].name + "\n";
    for (const TaskEntry &t : tasks)
        text += "\n[" + t.name + "]\n" + t.keys + "Path=" + t.name + "\nCmdLine=\nWinStyle=1\n";
    return text;
}

}  // namespace quill::test
