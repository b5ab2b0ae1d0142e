// What the history window, the start-up catch-up and the editor's preview cost: the newest part
// of a history at its size limit against the whole file, the catch-up check at a start-up of
// 100 CatchUp tasks, and one preview of the rarest rule and of one that never holds.
#include "platform/time/clock.h"
#include "minute/catchup.h"
#include "scheduler/rulepreview.h"
#include "store/historyrows.h"
#include "store/historytail.h"
#include "store/loadtasks.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace quill;

// A folder with 100 daily CatchUp tasks and a history of their starts and ends up to the
// history's size limit (some 11,000 lines).
class FullHistory {
public:
    FullHistory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quill-bench-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
        std::string general = "[General]\nNoTasks=100\n", sections;
        for (int i = 1; i <= 100; ++i) {
            general += "Task" + std::to_string(i) + "=T" + std::to_string(i) + "\n";
            sections += "\n[T" + std::to_string(i) + "]\nType=2\nEvery=1\nIn=1\nTime=0" + std::to_string(i % 10)
                + ":" + std::to_string(10 + i % 50) + "\nPath=/bin/true\nCatchUp=1\n";
        }
        std::ofstream(settings()) << general << sections;
        std::ofstream history(historyFileFor(settings()));
        for (std::size_t size = 0, i = 0; size < kHistoryLimit - 4096; ++i) {
            const HistoryEvent start{HistoryEvent::Kind::Start, "2024-03-08T17:00:00", int(i % 100) + 1,
                                     "T" + std::to_string(i % 100 + 1), int(1000 + i), "/usr/local/bin/job --quiet", 0};
            HistoryEvent end = start;
            end.kind = HistoryEvent::Kind::End;
            end.detail = "exit 0";
            end.seconds = 1.5;
            const std::string lines = historyLine(start) + "\n" + historyLine(end) + "\n";
            history << lines;
            size += lines.size();
        }
    }
    ~FullHistory() { std::filesystem::remove_all(dir_); }
    std::string settings() const { return (dir_ / "QUILLMO.INI").string(); }

private:
    std::filesystem::path dir_;
};

void BM_WholeHistory(benchmark::State &s)
{
    const FullHistory files;
    for (auto _ : s)
        benchmark::DoNotOptimize(HistoryFile(historyFileFor(files.settings())).read());
}
BENCHMARK(BM_WholeHistory)->Unit(benchmark::kMillisecond);

// The same lines as --list and the tooltips read them now: each task's last start, parsed in
// place over one buffer.
void BM_LastStartsOfWholeHistory(benchmark::State &s)
{
    const FullHistory files;
    for (auto _ : s)
        benchmark::DoNotOptimize(readLastStarts(historyFileFor(files.settings()),
                                                [](const HistoryEvent &) { return false; }));
}
BENCHMARK(BM_LastStartsOfWholeHistory)->Unit(benchmark::kMillisecond);

// What the history window reads and shows when it opens.
void BM_HistoryTailAndRows(benchmark::State &s)
{
    const FullHistory files;
    for (auto _ : s)
        benchmark::DoNotOptimize(historyRows(readHistoryTail(historyFileFor(files.settings())).events, ""));
}
BENCHMARK(BM_HistoryTailAndRows)->Unit(benchmark::kMillisecond);

// One look for appended lines by an open window, when there are none.
void BM_FollowUnchanged(benchmark::State &s)
{
    const FullHistory files;
    HistoryTail tail = readHistoryTail(historyFileFor(files.settings()));
    for (auto _ : s)
        benchmark::DoNotOptimize(followHistory(historyFileFor(files.settings()), tail));
}
BENCHMARK(BM_FollowUnchanged)->Unit(benchmark::kMicrosecond);

// A launcher that starts nothing.
class NoLauncher : public Launcher {
public:
    LaunchResult launch(const LaunchRequest &) override { return {true, 1, {}}; }
};

// A start-up a minute after the last one: nothing to make up, but every CatchUp task is looked
// at against the history's tail.
void BM_CatchUpCheckAtStartUp(benchmark::State &s)
{
    const FullHistory files;
    AppState state;
    state.settings.file = files.settings();
    PlainTaskList list;
    LoadTasks(state, list);
    const SystemClock clock;
    NoLauncher launcher;
    HistoryRecorder recorder(launcher, HistoryFile("/dev/null"), clock);
    SchedulingTick tick(state, list, clock, recorder);
    const auto lastHandled = std::chrono::floor<std::chrono::minutes>(std::chrono::system_clock::now())
        - std::chrono::minutes(1);
    for (auto _ : s)
        makeUpAfterStart(std::chrono::sys_seconds(lastHandled.time_since_epoch()), tick, state,
                         list.taskCount(), clock, recorder);
}
BENCHMARK(BM_CatchUpCheckAtStartUp)->Unit(benchmark::kMillisecond);

void BM_PreviewRarestRule(benchmark::State &s)
{
    TaskForm form;
    form.hour = "08";
    form.minute = "00";
    form.rule = 2;
    form.every = 38;  // the 4th Saturday
    form.in = 3;      // of February
    const SystemClock clock;
    for (auto _ : s)
        benchmark::DoNotOptimize(previewRule(form, 0, clock));
}
BENCHMARK(BM_PreviewRarestRule)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
