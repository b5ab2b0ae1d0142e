// What the history window holds when it pages back through a history far past its size limit
// (one that no compaction could keep in bounds): its resident memory and the time of each
// "Show older", from the window's opening to the bound on what it keeps.
//
// Usage: bench_historywindow [history size in MB, default 200] [clicks, default 20]
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "store/history.h"
#include "ui/SCHED/historywindow.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Resident set and its peak so far, in MB, from /proc/self/status.
std::pair<long, long> residentMegabytes()
{
    std::ifstream status("/proc/self/status");
    long now = 0, peak = 0;
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:"))
            now = std::atol(line.c_str() + 6) / 1024;
        else if (line.starts_with("VmHWM:"))
            peak = std::atol(line.c_str() + 6) / 1024;
    }
    return {now, peak};
}

// A history of 100 tasks' starts and ends, written over and over up to the size.
void writeHistory(const std::string &path, long megabytes)
{
    std::string block;
    for (int n = 0; block.size() < (1 << 20); ++n) {
        const int task = n % 100 + 1;
        quill::HistoryEvent start{quill::HistoryEvent::Kind::Start, "2024-03-08T17:00:00", task,
                                  "Task " + std::to_string(task), 10000 + n, "/bin/true --option", 0};
        quill::HistoryEvent end = start;
        end.kind = quill::HistoryEvent::Kind::End;
        end.time = "2024-03-08T17:00:01";
        end.detail = "exit 0";
        end.seconds = 1;
        block += quill::historyLine(start) + "\n" + quill::historyLine(end) + "\n";
    }
    std::ofstream file(path);
    for (long i = 0; i < megabytes; ++i)
        file << block;
}

}  // namespace

int main(int argc, char **argv)
{
    const long megabytes = argc > 1 ? std::atol(argv[1]) : 200;
    const int clicks = argc > 2 ? std::atoi(argv[2]) : 20;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    std::string pattern = (std::filesystem::temp_directory_path() / "quill-bench-XXXXXX").string();
    const std::filesystem::path dir = ::mkdtemp(pattern.data());
    const std::string history = (dir / "QUILLMO.HISTORY").string();
    writeHistory(history, megabytes);

    using Clock = std::chrono::steady_clock;
    const auto opened = Clock::now();
    quill::HistoryWindow window(history);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.showTask("");
    window.show();
    auto [now, peak] = residentMegabytes();
    std::printf("history %ld MB; opened in %.3f s: %d rows, %ld MB resident (peak %ld MB)\n", megabytes,
                std::chrono::duration<double>(Clock::now() - opened).count(), window.rows()->rowCount(), now, peak);
    for (int i = 1; i <= clicks && window.olderButton()->isEnabled(); ++i) {
        const auto clicked = Clock::now();
        window.olderButton()->click();
        std::tie(now, peak) = residentMegabytes();
        std::printf("Show older %2d: %.3f s, %d rows, %ld MB resident (peak %ld MB)\n", i,
                    std::chrono::duration<double>(Clock::now() - clicked).count(), window.rows()->rowCount(),
                    now, peak);
    }
    std::printf("Show older %s\n", window.olderButton()->isEnabled() ? "still offered" : "no longer offered");
    std::filesystem::remove_all(dir);
}
