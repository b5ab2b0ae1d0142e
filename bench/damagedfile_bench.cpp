// Memory and time of one start-up load (LoadTasks, as the program runs it) of damaged or
// hostile settings files up to the size cap. Each load runs in a child of its own, so that its
// peak resident memory (ru_maxrss, less the child's before the load) is the load's alone.
#include "store/loadtasks.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace quill;

constexpr std::size_t kMiB = 1024 * 1024;

std::string repeated(const std::string &line, std::size_t bytes)
{
    std::string text;
    text.reserve(bytes + line.size());
    while (text.size() + line.size() <= bytes)
        text += line;
    return text;
}

std::string numberedKeys(std::size_t bytes)
{
    std::string text = "[General]\n";
    for (std::size_t i = 0; text.size() < bytes - 16; ++i)
        text += "k" + std::to_string(i) + "=\n";
    return text;
}

std::string fileFor(int which)
{
    switch (which) {
    case 0: return repeated("\n", 64 * kMiB);                                       // blank lines
    case 1: return "[General]\nNoTasks=2000000000\n" + repeated("a=\n", 3 * kMiB);  // one key, a million times
    case 2: return numberedKeys(64 * kMiB);                                         // distinct keys
    case 3: return repeated("=\n", 64 * kMiB - 4).insert(0, "[G]\n");               // the shortest key lines
    case 4: return repeated("[\n", 64 * kMiB);                                      // sections without a name
    default: return repeated("[a\n", 64 * kMiB);                                    // the shortest named sections
    }
}

long peakKiB()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Measured {
    double seconds;
    long extraKiB;
};

// Loads the file in a child and reports the load's time and added peak memory.
Measured loadInChild(const std::string &appDir)
{
    int fds[2];
    if (::pipe(fds) != 0)
        std::abort();
    const pid_t child = ::fork();
    if (child == 0) {
        AppState state;
        state.AppDir = appDir;
        state.settings.file = appDir + "QUILLMO.INI";
        PlainTaskList list;
        const long before = peakKiB();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(LoadTasks(state, list));
        const Measured m{std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                         peakKiB() - before};
        [[maybe_unused]] const ssize_t n = ::write(fds[1], &m, sizeof m);
        ::_exit(0);
    }
    Measured m{};
    [[maybe_unused]] const ssize_t n = ::read(fds[0], &m, sizeof m);
    ::waitpid(child, nullptr, 0);
    ::close(fds[0]);
    ::close(fds[1]);
    return m;
}

void BM_LoadDamagedFile(benchmark::State &s)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quill-bench-XXXXXX").string();
    const std::filesystem::path dir = ::mkdtemp(pattern.data());
    const std::string text = fileFor(static_cast<int>(s.range(0)));
    std::ofstream(dir / kSettingsFileName, std::ios::binary) << text;
    Measured m{};
    for (auto _ : s) {
        m = loadInChild(dir.string() + "/");
        s.SetIterationTime(m.seconds);
    }
    std::filesystem::remove_all(dir);
    s.counters["file_MiB"] = static_cast<double>(text.size()) / kMiB;
    s.counters["peak_MiB"] = static_cast<double>(m.extraKiB) / 1024;
    s.counters["peak_per_file_byte"] = static_cast<double>(m.extraKiB) * 1024 / static_cast<double>(text.size());
}
BENCHMARK(BM_LoadDamagedFile)
    ->ArgName("file")
    ->DenseRange(0, 5)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
