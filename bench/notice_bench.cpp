// What a notice of a failed task costs the scheduling copy's thread: DesktopNotices::failed()
// reads Notify= from a settings file of 100 tasks and sends the Notify call without waiting for
// its answer, on a session bus of the benchmark's own (a dbus-daemon it starts); the answers
// are taken by the event loop between the iterations, outside the timing.

#include "app/notices/desktopnotices.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDBusConnection>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct OwnBus {
    OwnBus()
    {
        FILE *daemon = ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
        char line[512];
        if (daemon && std::fgets(line, sizeof line, daemon))
            address = QString::fromUtf8(line).trimmed();
        if (daemon && std::fgets(line, sizeof line, daemon))
            pid = std::atoi(line);
        if (daemon)
            ::pclose(daemon);
    }
    ~OwnBus()
    {
        if (pid > 0)
            ::kill(pid, SIGTERM);
    }
    QString address;
    int pid = 0;
};

fs::path settingsOf100Tasks()
{
    const fs::path file = fs::temp_directory_path() / ("quill-notice-bench-" + std::to_string(::getpid()) + ".ini");
    std::ofstream ini(file);
    ini << "[General]\nNoTasks=100\n";
    for (int i = 1; i <= 100; ++i)
        ini << "Task" << i << "=Task " << i << "\n";
    for (int i = 1; i <= 100; ++i)
        ini << "\n[Task " << i << "]\nType=2\nTime=03:33\nPath=/bin/false\n";
    return file;
}

void BM_NoticeOfAFailure(benchmark::State &state)
{
    int argc = 1;
    char name[] = "bench_notice";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    OwnBus bus;
    if (bus.address.isEmpty()) {
        state.SkipWithError("dbus-daemon could not be started");
        return;
    }
    const fs::path settings = settingsOf100Tasks();
    {
        quill::DesktopNotices notices(QDBusConnection::connectToBus(bus.address, "bench"),
                                      settings.string(), {});
        int i = 0;
        for (auto _ : state) {
            notices.failed({1 + i++ % 100, "Task " + std::to_string(1 + i % 100), "exit 3", {}});
            state.PauseTiming();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
    }
    QDBusConnection::disconnectFromBus("bench");
    fs::remove(settings);
}

}  // namespace

BENCHMARK(BM_NoticeOfAFailure)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
