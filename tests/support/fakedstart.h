#pragma once
// libfaketime's FAKETIME for a wall clock that reads a given local time as the program starts.
// It is an offset from the real clock, not a start time ("@..."): every process started with
// a start time starts its own clock there, so the starters and programs the program spawns
// seconds later would read a clock seconds behind its own. With an offset they all read one.

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>

namespace quill::test {

// `when` as "YYYY-MM-DD hh:mm:ss" in the local zone. Waits for the next second of the real
// clock first, so that the fake clock too starts on a whole second.
inline std::string fakeTimeAt(const char *when)
{
    std::tm parts{};
    std::sscanf(when, "%d-%d-%d %d:%d:%d", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                &parts.tm_hour, &parts.tm_min, &parts.tm_sec);
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    parts.tm_isdst = -1;
    const auto next = std::chrono::ceil<std::chrono::seconds>(std::chrono::system_clock::now());
    std::this_thread::sleep_until(next);
    const long long offset = static_cast<long long>(std::mktime(&parts))
        - std::chrono::duration_cast<std::chrono::seconds>(next.time_since_epoch()).count();
    char text[40];
    std::snprintf(text, sizeof text, "FAKETIME=%+llds", offset);
    return text;
}

}  // namespace quill::test
