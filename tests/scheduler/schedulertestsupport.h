#pragma once
// What the scheduler's tests share: a launcher that records, civil-time stepping for a fake
// clock, and a guard for the current folder (where QUILLMO.LOG goes).

#include "platform/clock.h"
#include "platform/launcher.h"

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

struct Launch {
    LaunchRequest request;
    LocalTime at;
};

// Records every request with the clock's time, and fails for the programs in `failing`.
class RecordingLauncher : public Launcher {
public:
    explicit RecordingLauncher(const Clock &clock) : clock_(clock) {}

    LaunchResult launch(const LaunchRequest &request) override
    {
        launches.push_back({request, clock_.now()});
        if (onLaunch)
            onLaunch(request);
        if (failing.count(request.program))
            return {false, 0, "it was told to fail"};
        return {true, 4242, {}};
    }
    void reapFinished() override { ++reaps; }

    std::vector<std::string> programs() const
    {
        std::vector<std::string> out;
        for (const Launch &l : launches)
            out.push_back(l.request.program);
        return out;
    }

    std::vector<Launch> launches;
    std::set<std::string> failing;
    std::function<void(const LaunchRequest &)> onLaunch;
    int reaps = 0;

private:
    const Clock &clock_;
};

class CurrentDirectoryGuard {
public:
    explicit CurrentDirectoryGuard(const std::filesystem::path &dir)
        : saved_(std::filesystem::current_path())
    {
        std::filesystem::current_path(dir);
    }
    ~CurrentDirectoryGuard() { std::filesystem::current_path(saved_); }
    CurrentDirectoryGuard(const CurrentDirectoryGuard &) = delete;
    CurrentDirectoryGuard &operator=(const CurrentDirectoryGuard &) = delete;

private:
    std::filesystem::path saved_;
};

}  // namespace quill::test
