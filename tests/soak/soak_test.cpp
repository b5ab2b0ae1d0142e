// The real windowless program for several minutes under full load on every core, with 100 tasks
// due in each minute: every task starts exactly once, inside its own minute. It prints how long
// after the minute's boundary the started programs began (worst and median).
//
// The length of the window in minutes comes from QUILL_SOAK_MINUTES (3 unless set). A task
// has one time of day, so "100 tasks due every minute" is 100 every-day tasks at each minute
// of the window; the table holds 100 times the minutes.

#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sched.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char **environ;

namespace quill {
namespace {

using namespace std::chrono;
using WallTime = system_clock::time_point;

constexpr int kTasksPerMinute = 100;
// The program must be running before the first minute of the window begins.
constexpr seconds kStartUpMargin{20};

int soakMinutes()
{
    const char *value = std::getenv("QUILL_SOAK_MINUTES");
    const int minutes = value ? std::atoi(value) : 0;
    return minutes > 0 ? minutes : 3;
}

// The next whole minute, or the one after when the next begins too soon.
WallTime firstMinuteAfter(WallTime now)
{
    const WallTime next = floor<minutes>(now) + minutes(1);
    return next - now < kStartUpMargin ? next + minutes(1) : next;
}

std::string clockTimeOf(WallTime minute)
{
    const std::time_t seconds = system_clock::to_time_t(minute);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", local.tm_hour, local.tm_min);
    return text;
}

// Task n (1-based) is due in minute (n - 1) / 100 of the window and passes n as its id.
std::string settingsFor(WallTime first, int minuteCount, const std::string &stampFile)
{
    const int count = minuteCount * kTasksPerMinute;
    std::ostringstream ini;
    ini << "[General]\r\nNoTasks=" << count << "\r\n";
    for (int n = 1; n <= count; ++n)
        ini << "Task" << n << "=Soak " << n << "\r\n";
    for (int n = 1; n <= count; ++n)
        ini << "\r\n[Soak " << n << "]\r\nType=2\r\nEvery=1\r\nIn=1\r\nTime="
            << clockTimeOf(first + minutes((n - 1) / kTasksPerMinute)) << "\r\nPath=" << START_STAMP
            << "\r\nCmdLine=" << n << " " << stampFile << "\r\nWinStyle=1\r\n";
    return ini.str();
}

// The cores this process may run on, as nproc counts them.
int usableCores()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    return ::sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 1;
}

// One spinning thread per usable core, at normal priority, for as long as the object lives.
class FullLoad {
public:
    FullLoad()
    {
        for (int i = 0; i < usableCores(); ++i)
            spinners_.emplace_back([](std::stop_token stop) {
                while (!stop.stop_requested()) {
                }
            });
    }
    std::size_t threads() const { return spinners_.size(); }

private:
    std::vector<std::jthread> spinners_;
};

// The copy of the program in `dir`, started windowless with `dir` as its current directory.
pid_t startProgram(const test::TempDir &dir)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.path().c_str());
    const std::string program = dir.file("quillmorrow");
    char *argv[] = {const_cast<char *>(program.c_str()), const_cast<char *>("invisible"), nullptr};
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

int stopProgram(pid_t pid)
{
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Every start time written, by task id.
std::map<int, std::vector<long long>> readStamps(const std::string &file)
{
    std::map<int, std::vector<long long>> starts;
    std::ifstream in(file);
    int id = 0;
    long long nanoseconds = 0;
    while (in >> id >> nanoseconds)
        starts[id].push_back(nanoseconds);
    return starts;
}

struct Verdict {
    std::vector<int> missing, repeated, outsideMinute;
    std::vector<double> delaysMs;  // of the starts inside their minute
};

Verdict judge(const std::map<int, std::vector<long long>> &starts, WallTime first, int count)
{
    Verdict verdict;
    for (int n = 1; n <= count; ++n) {
        const auto found = starts.find(n);
        if (found == starts.end()) {
            verdict.missing.push_back(n);
            continue;
        }
        if (found->second.size() > 1)
            verdict.repeated.push_back(n);
        const WallTime minute = first + minutes((n - 1) / kTasksPerMinute);
        const long long boundary = duration_cast<nanoseconds>(minute.time_since_epoch()).count();
        for (long long start : found->second) {
            const long long delay = start - boundary;
            if (delay < 0 || delay >= 60'000'000'000LL)
                verdict.outsideMinute.push_back(n);
            else
                verdict.delaysMs.push_back(delay / 1e6);
        }
    }
    return verdict;
}

std::string listed(const std::vector<int> &ids)
{
    std::string text;
    for (std::size_t i = 0; i < ids.size() && i < 20; ++i)
        text += (i ? ", " : "") + std::to_string(ids[i]);
    return ids.size() > 20 ? text + ", ..." : text;
}

void printFigures(std::vector<double> delays, int minuteCount, std::size_t threads)
{
    if (delays.empty())
        return;
    std::sort(delays.begin(), delays.end());
    std::printf("soak: %d minutes x %d tasks under %zu spinning threads: %zu starts; delay after "
                "the minute's boundary: median %.1f ms, worst %.1f ms, best %.1f ms\n",
                minuteCount, kTasksPerMinute, threads, delays.size(), delays[delays.size() / 2],
                delays.back(), delays.front());
}

TEST(Soak, EveryTaskStartsOnceInItsMinuteUnderFullLoad)
{
    const int minuteCount = soakMinutes();
    const int count = minuteCount * kTasksPerMinute;
    test::TempDir dir;
    const std::string stampFile = dir.file("starts.txt");
    const WallTime first = firstMinuteAfter(system_clock::now());
    std::filesystem::copy_file(QUILLMORROW_BINARY, dir.file("quillmorrow"));
    std::filesystem::copy_file(std::filesystem::path(QUILLMORROW_BINARY).parent_path() / "quillmorrow-starter",
                               dir.file("quillmorrow-starter"));
    dir.write("QUILLMO.INI", settingsFor(first, minuteCount, stampFile));

    const pid_t program = startProgram(dir);
    ASSERT_GT(program, 0);
    std::this_thread::sleep_until(first - seconds(2));
    std::size_t threads = 0;
    {
        const FullLoad load;
        threads = load.threads();
        std::this_thread::sleep_until(first + minutes(minuteCount) + seconds(3));
    }
    EXPECT_EQ(stopProgram(program), 0);

    const Verdict verdict = judge(readStamps(stampFile), first, count);
    printFigures(verdict.delaysMs, minuteCount, threads);
    EXPECT_TRUE(verdict.missing.empty()) << "never started: " << listed(verdict.missing);
    EXPECT_TRUE(verdict.repeated.empty()) << "started more than once: " << listed(verdict.repeated);
    EXPECT_TRUE(verdict.outsideMinute.empty())
        << "started outside their minute: " << listed(verdict.outsideMinute);
    EXPECT_EQ(dir.read("QUILLMO.LOG"), "");
}

}  // namespace
}  // namespace quill
