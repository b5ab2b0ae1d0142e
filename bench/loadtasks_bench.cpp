// LoadTasks of 100 tasks against one plain read and parse of the same file, and the next
// starts of the same tasks against both.
#include "platform/ini/profile.h"
#include "scheduler/nextstart.h"
#include "store/loadtasks.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using namespace quill;

// A folder holding a settings file of 100 tasks of all three types, as the editor writes them.
class HundredTasks {
public:
    HundredTasks()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quill-bench-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
        std::string general = "[General]\nNoTasks=100\n";
        std::string sections;
        for (int i = 1; i <= 100; ++i) {
            const std::string name = "Task number " + std::to_string(i);
            general += "Task" + std::to_string(i) + "=" + name + "\n";
            sections += "\n[" + name + "]\n" + ruleKeys(i) + "Time=" + (i % 24 < 10 ? "0" : "")
                + std::to_string(i % 24) + ":30\nPath=/usr/local/bin/job" + std::to_string(i)
                + "\nCmdLine=--quiet --log /var/tmp/job.log\nWinStyle=1\n";
        }
        std::ofstream(file()) << general << sections;
    }
    ~HundredTasks() { std::filesystem::remove_all(dir_); }
    std::string appDir() const { return dir_.string() + "/"; }
    std::string file() const { return appDir() + kSettingsFileName; }

private:
    static std::string ruleKeys(int i)
    {
        switch (i % 3) {
        case 0: return "Type=1\nDateDay=5\nDateMonth=3\nDateYear=2027\n";
        case 1: return "Type=2\nEvery=" + std::to_string(1 + i % 38) + "\nIn=1\n";
        default: return "Type=3\nDayNo=" + std::to_string(1 + i % 31) + "\n";
        }
    }
    std::filesystem::path dir_;
};

void BM_PlainReadAndParse(benchmark::State &s)
{
    const HundredTasks tasks;
    for (auto _ : s)
        benchmark::DoNotOptimize(readProfile(tasks.file()));
}
BENCHMARK(BM_PlainReadAndParse);

void BM_LoadTasks(benchmark::State &s)
{
    const HundredTasks tasks;
    AppState state;
    state.AppDir = tasks.appDir();
    state.settings.file = tasks.appDir() + "QUILLMO.INI";
    PlainTaskList list;
    for (auto _ : s)
        benchmark::DoNotOptimize(LoadTasks(state, list));
}
BENCHMARK(BM_LoadTasks);

// The hundred tasks as LoadTasks leaves them.
struct LoadedTasks {
    LoadedTasks()
    {
        state.AppDir = tasks.appDir();
        state.settings.file = tasks.appDir() + "QUILLMO.INI";
        LoadTasks(state, list);
    }
    HundredTasks tasks;
    AppState state;
    PlainTaskList list;
    SystemClock clock;
};

// The next starts of the loaded tasks, with the recurring codes from a snapshot already read.
void BM_NextStarts(benchmark::State &s)
{
    const LoadedTasks loaded;
    const IniDocument settings = readProfile(loaded.tasks.file());
    for (auto _ : s)
        benchmark::DoNotOptimize(nextStarts(loaded.state, settings, loaded.list.taskCount(), loaded.clock));
}
BENCHMARK(BM_NextStarts);

// The same with the read of the snapshot, as the list and the tooltips do it.
void BM_ReadAndNextStarts(benchmark::State &s)
{
    const LoadedTasks loaded;
    for (auto _ : s)
        benchmark::DoNotOptimize(nextStarts(loaded.state, readProfile(loaded.tasks.file()),
                                            loaded.list.taskCount(), loaded.clock));
}
BENCHMARK(BM_ReadAndNextStarts);

}  // namespace

BENCHMARK_MAIN();
