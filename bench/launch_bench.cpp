// How long after the minute's tick the due programs start: the tick with RunTask and the
// POSIX launcher, with the starts spawned at the tick or readied before it (then measured from
// the boundary they were readied for, which they wait for on their own), against bare
// posix_spawn calls of the same program. Each started program
// writes the monotonic time at which its main() began (stamphelper.cpp).

#include "platform/ini/profile.h"
#include "platform/launch/posixlauncher.h"
#include "scheduler/historyrecorder.h"
#include "scheduler/nextstart.h"
#include "scheduler/runpolicylauncher.h"
#include "scheduler/runtask.h"
#include "minute/tick.h"
#include "store/loadtasks.h"
#include "platform/launch/processinfo.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {

namespace fs = std::filesystem;

long long monotonicNow()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

class Folder {
public:
    Folder()
    {
        std::string pattern = (fs::temp_directory_path() / "quill-bench-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~Folder() { fs::remove_all(path_); }
    std::string stamp(int i) const { return (path_ / ("stamp" + std::to_string(i))).string(); }
    const fs::path &path() const { return path_; }

    // The start times that the programs wrote, waiting for each; then the files are removed.
    std::vector<long long> collectStamps(int count) const
    {
        std::vector<long long> stamps;
        for (int i = 1; i <= count; ++i) {
            while (!fs::exists(stamp(i)))
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            std::ifstream(stamp(i)) >> stamps.emplace_back();
            fs::remove(stamp(i));
        }
        return stamps;
    }

private:
    fs::path path_;
};

// `count` recurring tasks, every day at 13:05 (or, `repeating`, from 00:00 every minute, a
// series whose start at 13:05 is its 786th), each starting the helper with its own stamp file
// and with `keys` added to its section.
void writeSettings(const Folder &folder, int count, bool repeating = false, const std::string &keys = {})
{
    const char *time = repeating ? "Time=00:00\nRepeat=1\n" : "Time=13:05\n";
    std::ofstream ini(folder.path() / "QUILLMO.INI");
    ini << "[General]\nNoTasks=" << count << "\n";
    for (int i = 1; i <= count; ++i)
        ini << "Task" << i << "=Task " << i << "\n";
    for (int i = 1; i <= count; ++i)
        ini << "\n[Task " << i << "]\nType=2\nEvery=1\nIn=1\n"
            << time << "Path=" << STAMP_HELPER
            << "\nCmdLine=" << folder.stamp(i) << "\nWinStyle=1\n"
            << keys;
}

void report(benchmark::State &state, const std::vector<long long> &stamps, long long start,
            double &firstTotal, double &lastTotal)
{
    const double first = (stamps.front() - start) / 1e9;
    const double last = (*std::max_element(stamps.begin(), stamps.end()) - start) / 1e9;
    state.SetIterationTime(last);
    firstTotal += first;
    lastTotal += last;
}

void setCounters(benchmark::State &state, double firstTotal, double lastTotal)
{
    const double n = static_cast<double>(state.iterations());
    state.counters["first_ms"] = firstTotal / n * 1e3;
    state.counters["last_ms"] = lastTotal / n * 1e3;
}

// What the tick asks to start at 13:05, as the program readies it: readied starts wait for the
// real wall clock's boundary, so the benchmark readies them for one of its own.
std::vector<quill::LaunchRequest> readiedRequests(const quill::AppState &app, int count)
{
    const quill::IniDocument settings = quill::readProfile(app.settingsFile());
    std::vector<quill::LaunchRequest> requests;
    for (int i = 1; i <= count; ++i)
        requests.push_back(quill::launchRequestOf(settings, i));
    return requests;
}

// The tick's starts, through the launcher alone or through the history recorder in front of
// it, as the program runs (the recorder appends each start to the history file after it);
// spawned at the tick, or readied a moment before it as the program readies them. With
// `capture`, each program writes to a pipe that is drained into a file of its run, as the
// program has it; without, to our own output.
enum class Starts {
    Spawned,
    Recorded,
    Readied,
    ThroughPolicy,
    IfRunningSkips
};

void tickStartsDueTasks(benchmark::State &state, Starts starts, bool capture, bool repeating = false)
{
    const int count = static_cast<int>(state.range(0));
    Folder folder;
    writeSettings(folder, count, repeating, starts == Starts::IfRunningSkips ? "IfRunning=1\n" : "");
    quill::AppState app;
    app.AppDir = folder.path().string() + "/";
    app.settings.file = (folder.path() / "QUILLMO.INI").string();
    quill::PlainTaskList list;
    quill::LoadTasks(app, list);
    quill::PosixLauncher launcher;
    if (starts == Starts::Readied)
        launcher.setStarter(STARTER);
    quill::FixedClock clock;
    quill::HistoryRecorder recorder(launcher, quill::HistoryFile(quill::historyFileFor(app.settingsFile())), clock);
    quill::RunPolicyLauncher policy(recorder, clock, quill::processAgeSeconds);
    policy.setPolicies([&app](const quill::LaunchRequest &r) { return app.table.TaskPolicy[r.taskNo]; });
    launcher.setEndListener([&policy](const quill::ProgramEnd &end) { policy.recordEnd(end); });
    launcher.setOutputFolder(capture ? (folder.path() / "QUILLMO.OUTPUT").string() : std::string());
    launcher.setOutcomeListener([&recorder](const quill::LaunchRequest &r, const quill::LaunchResult &result) {
        recorder.recordOutcome(r, result);
    });
    const bool policed = starts == Starts::ThroughPolicy || starts == Starts::IfRunningSkips;
    quill::Launcher &starter = policed ? static_cast<quill::Launcher &>(policy)
        : starts != Starts::Spawned    ? static_cast<quill::Launcher &>(recorder)
                                       : launcher;
    double firstTotal = 0, lastTotal = 0;
    for (auto _ : state) {
        clock.set({2024, 5, 6, 2, 13, 4, 59});
        quill::SchedulingTick tick(app, list, clock, starter);
        // The program sleeps before a minute, and so do its cores: so do the benchmark's.
        const auto boundary = std::chrono::system_clock::now() + std::chrono::milliseconds(100);
        long long start = monotonicNow() + 100'000'000LL;
        if (starts == Starts::Readied)
            starter.readyStarts(readiedRequests(app, count), boundary);
        std::this_thread::sleep_until(boundary);
        clock.set({2024, 5, 6, 2, 13, 5, 0});
        if (starts != Starts::Readied)
            start = monotonicNow();
        tick.onTimer();
        report(state, folder.collectStamps(count), start, firstTotal, lastTotal);
        while (launcher.readiedCount() > 0 || !launcher.running().empty())
            launcher.reapFinished();
    }
    setCounters(state, firstTotal, lastTotal);
}

void BM_TickStartsDueTasks(benchmark::State &state) { tickStartsDueTasks(state, Starts::Spawned, false); }
void BM_TickStartsAndRecords(benchmark::State &state) { tickStartsDueTasks(state, Starts::Recorded, false); }
void BM_TickStartsReadiedTasks(benchmark::State &state) { tickStartsDueTasks(state, Starts::Readied, false); }
// The same tasks, each due as one start of a series that repeats every minute.
void BM_TickStartsRepeatingTasks(benchmark::State &state)
{
    tickStartsDueTasks(state, Starts::Spawned, false, true);
}
void BM_TickStartsReadiedRepeatingTasks(benchmark::State &state)
{
    tickStartsDueTasks(state, Starts::Readied, false, true);
}
// Through the run policy in front of the recorder, as the program starts them: with no policy
// key, and with IfRunning=1 on every task, which asks the history and /proc what still runs.
void BM_TickStartsThroughPolicy(benchmark::State &state) { tickStartsDueTasks(state, Starts::ThroughPolicy, false); }
void BM_TickStartsIfRunning1(benchmark::State &state) { tickStartsDueTasks(state, Starts::IfRunningSkips, false); }
// The same with the output captured, as the program starts them.
void BM_TickStartsCaptured(benchmark::State &state) { tickStartsDueTasks(state, Starts::Spawned, true); }
void BM_TickStartsReadiedCaptured(benchmark::State &state) { tickStartsDueTasks(state, Starts::Readied, true); }

// What the recorder adds to one start: its append to the history, in front of a launcher that
// starts nothing.
class NoLauncher : public quill::Launcher {
public:
    quill::LaunchResult launch(const quill::LaunchRequest &) override { return {true, 4242, {}}; }
};

void BM_RecordingAlone(benchmark::State &state)
{
    Folder folder;
    NoLauncher nothing;
    quill::FixedClock clock({2024, 5, 6, 2, 13, 5, 0});
    quill::HistoryRecorder recorder(nothing, quill::HistoryFile((folder.path() / "QUILLMO.HISTORY").string()), clock);
    const quill::LaunchRequest request{STAMP_HELPER, "/tmp/stamp", std::string(STAMP_HELPER) + " /tmp/stamp", 1, 7, "Task 7"};
    for (auto _ : state)
        benchmark::DoNotOptimize(recorder.launch(request));
}

// The tick's walk of a minute alone, in front of a launcher that starts nothing, and the next
// starts the tooltips and --list show: 100 single starts against 100 series of one a minute.
void judgeAMinute(benchmark::State &state, bool repeating)
{
    Folder folder;
    writeSettings(folder, 100, repeating);
    quill::AppState app;
    app.AppDir = folder.path().string() + "/";
    app.settings.file = (folder.path() / "QUILLMO.INI").string();
    quill::PlainTaskList list;
    quill::LoadTasks(app, list);
    NoLauncher nothing;
    quill::FixedClock clock;
    for (auto _ : state) {
        clock.set({2024, 5, 6, 2, 13, 4, 59});
        quill::SchedulingTick tick(app, list, clock, nothing);
        tick.readyNext();
        clock.set({2024, 5, 6, 2, 13, 5, 0});
        tick.onTimer();
    }
}
void BM_TickJudgesSingleStarts(benchmark::State &state) { judgeAMinute(state, false); }
void BM_TickJudgesRepeatingTasks(benchmark::State &state) { judgeAMinute(state, true); }

void nextStartsOf100(benchmark::State &state, bool repeating)
{
    Folder folder;
    writeSettings(folder, 100, repeating);
    quill::AppState app;
    app.AppDir = folder.path().string() + "/";
    app.settings.file = (folder.path() / "QUILLMO.INI").string();
    quill::PlainTaskList list;
    quill::LoadTasks(app, list);
    const quill::IniDocument settings = quill::readProfile(app.settingsFile());
    const quill::FixedClock clock({2024, 5, 6, 2, 13, 5, 30});
    for (auto _ : state)
        benchmark::DoNotOptimize(quill::nextStarts(app, settings, 100, clock));
}
void BM_NextStartsOfSingleStarts(benchmark::State &state) { nextStartsOf100(state, false); }
void BM_NextStartsOfRepeatingTasks(benchmark::State &state) { nextStartsOf100(state, true); }

void BM_BarePosixSpawn(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    Folder folder;
    double firstTotal = 0, lastTotal = 0;
    for (auto _ : state) {
        std::vector<pid_t> pids;
        const long long start = monotonicNow();
        for (int i = 1; i <= count; ++i) {
            std::string program = STAMP_HELPER, stamp = folder.stamp(i);
            char *argv[] = {program.data(), stamp.data(), nullptr};
            ::posix_spawn(&pids.emplace_back(), program.c_str(), nullptr, nullptr, argv, environ);
        }
        report(state, folder.collectStamps(count), start, firstTotal, lastTotal);
        for (pid_t pid : pids)
            ::waitpid(pid, nullptr, 0);
    }
    setCounters(state, firstTotal, lastTotal);
}

// What capturing the output adds to one start: the pipe made before the spawn, its write end
// closed after it, the run named and watched, and its end told (the pipe is then empty).
void BM_CaptureOfOneStart(benchmark::State &state)
{
    Folder folder;
    quill::OutputCapture capture;
    capture.setFolder((folder.path() / "QUILLMO.OUTPUT").string());
    int processId = 1;
    for (auto _ : state) {
        const quill::OutputCapture::Pipe pipe = capture.open();
        ::close(pipe.writeEnd);
        capture.started(pipe.id, ++processId, 7, std::chrono::system_clock::now());
        benchmark::DoNotOptimize(capture.ended(processId));
    }
}

// Of that, what comes before the spawn: the pipe alone.
void BM_CapturePipeBeforeTheSpawn(benchmark::State &state)
{
    Folder folder;
    quill::OutputCapture capture;
    capture.setFolder((folder.path() / "QUILLMO.OUTPUT").string());
    for (auto _ : state) {
        const quill::OutputCapture::Pipe pipe = capture.open();
        state.PauseTiming();
        ::close(pipe.writeEnd);
        capture.drop(pipe.id);
        state.ResumeTiming();
    }
}

// The launcher alone, without the tick and the settings file, to tell their costs apart.
void BM_PosixLauncherAlone(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    Folder folder;
    quill::PosixLauncher launcher;
    double firstTotal = 0, lastTotal = 0;
    for (auto _ : state) {
        const long long start = monotonicNow();
        for (int i = 1; i <= count; ++i)
            launcher.launch({STAMP_HELPER, folder.stamp(i), "", 1});
        report(state, folder.collectStamps(count), start, firstTotal, lastTotal);
        while (!launcher.running().empty())
            launcher.reapFinished();
    }
    setCounters(state, firstTotal, lastTotal);
}

BENCHMARK(BM_TickStartsDueTasks)->Arg(1)->Arg(20)->Arg(100)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickStartsAndRecords)->Arg(1)->Arg(20)->Arg(100)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickStartsThroughPolicy)->Arg(100)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickStartsIfRunning1)->Arg(100)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickStartsReadiedTasks)->Arg(1)->Arg(20)->Arg(100)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickStartsRepeatingTasks)->Arg(100)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickStartsReadiedRepeatingTasks)->Arg(100)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickStartsCaptured)->Arg(1)->Arg(20)->Arg(100)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickStartsReadiedCaptured)->Arg(1)->Arg(20)->Arg(100)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PosixLauncherAlone)->Arg(1)->Arg(20)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordingAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickJudgesSingleStarts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickJudgesRepeatingTasks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NextStartsOfSingleStarts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NextStartsOfRepeatingTasks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CaptureOfOneStart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CapturePipeBeforeTheSpawn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarePosixSpawn)->Arg(1)->Arg(20)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
