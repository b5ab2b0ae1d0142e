#include "app/run/taskwindowopener.h"

#include "app/windowturn.h"

#include <chrono>
#include <filesystem>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace quill {
namespace {

using namespace std::chrono_literals;

// A windowed copy that was just started gets this long to open its socket.
constexpr auto kStartingTime = 10s;
constexpr auto kAskAgain = 200ms;

}  // namespace

TaskWindowOpener::TaskWindowOpener(std::string settingsFile)
    : settingsFile_(std::move(settingsFile))
{
    std::error_code error;
    program_ = std::filesystem::read_symlink("/proc/self/exe", error).string();
}

TaskWindowOpener::~TaskWindowOpener()
{
    if (worker_.joinable()) {
        worker_.request_stop();
        worker_.join();
    }
}

void TaskWindowOpener::show(int taskNo)
{
    if (busy_.exchange(true))
        return;
    if (worker_.joinable())
        worker_.join();  // it has finished: busy_ was clear
    worker_ = std::jthread([this, taskNo](std::stop_token stop) {
        showNow(taskNo, stop);
        busy_ = false;
    });
}

void TaskWindowOpener::finish()
{
    if (worker_.joinable())
        worker_.join();
}

void TaskWindowOpener::showNow(int taskNo, std::stop_token stop)
{
    if (askWindowToShowTask(settingsFile_, taskNo) || program_.empty()
        || !startDetached(program_, settingsFile_))
        return;
    const auto deadline = std::chrono::steady_clock::now() + kStartingTime;
    while (!stop.stop_requested() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kAskAgain);
        if (askWindowToShowTask(settingsFile_, taskNo))
            return;
    }
}

// Forked twice: the middle process ends at once and is collected here, so the program's
// parent becomes the system's reaper. Between fork and exec only async-signal-safe calls.
bool startDetached(const std::string &program, const std::string &settingsFile)
{
    std::vector<char *> argv{const_cast<char *>(program.c_str()), const_cast<char *>("--settings"),
                             const_cast<char *>(settingsFile.c_str()), nullptr};
    const pid_t middle = ::fork();
    if (middle < 0)
        return false;
    if (middle == 0) {
        if (::fork() != 0)
            ::_exit(0);
        ::setsid();
        const int input = ::open("/dev/null", O_RDONLY);
        if (input >= 0)
            ::dup2(input, STDIN_FILENO);
        ::syscall(SYS_close_range, 3U, ~0U, 0U);
        ::execve(argv[0], argv.data(), environ);
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace quill
