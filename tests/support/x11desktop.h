#pragma once
// An X server with a real window manager (Xvfb and openbox) for a test, and the window facts
// that xprop reads from it, as a user's tools would see them.

#include "support/tempdir.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace quill::test {

using namespace std::chrono_literals;

template <typename Condition>
bool eventually(Condition condition, std::chrono::milliseconds limit = 10s)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return condition();
}

inline std::string output(const std::string &command)
{
    std::string text;
    if (FILE *pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            text += buffer;
        ::pclose(pipe);
    }
    return text;
}

inline unsigned long activeWindow()
{
    const std::string text = output("xprop -root _NET_ACTIVE_WINDOW");
    const auto hash = text.find("# ");
    return hash == std::string::npos ? 0 : std::strtoul(text.c_str() + hash + 2, nullptr, 16);
}

inline std::string windowState(unsigned long window)
{
    return output("xprop -id " + std::to_string(window) + " _NET_WM_STATE WM_STATE");
}

inline bool isIconic(unsigned long window) { return windowState(window).find("Iconic") != std::string::npos; }

inline bool isMaximized(unsigned long window)
{
    const std::string state = windowState(window);
    return state.find("_NET_WM_STATE_MAXIMIZED_VERT") != std::string::npos
        && state.find("_NET_WM_STATE_MAXIMIZED_HORZ") != std::string::npos;
}

// Starts a program found along PATH, with `environment` (ours when empty) and, when
// displayPipe is given, that descriptor as its descriptor 3.
inline pid_t spawnProgram(std::vector<std::string> words, int displayPipe = -1,
                          std::vector<std::string> environment = {})
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (displayPipe >= 0)
        posix_spawn_file_actions_adddup2(&actions, displayPipe, 3);
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (std::string &variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(),
                                     environment.empty() ? environ : envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : 0;
}

inline void stop(pid_t pid)
{
    if (pid > 0) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
}

// What the test window wrote once its window was mapped.
struct TestWindow {
    unsigned long window = 0;
    int processId = 0;
};

inline TestWindow readTestWindow(const TempDir &dir, const std::string &name)
{
    TestWindow opened;
    std::istringstream(dir.read(name)) >> std::hex >> opened.window >> std::dec >> opened.processId;
    return opened;
}

// Whether the manager has a window whose _NET_WM_PID is `processId`.
inline bool hasWindowOf(int processId)
{
    std::istringstream list(output("xprop -root _NET_CLIENT_LIST"));
    std::string word;
    while (list >> word)
        if (word.starts_with("0x")
            && output("xprop -id " + word + " _NET_WM_PID").find("= " + std::to_string(processId))
                != std::string::npos)
            return true;
    return false;
}

// One display with a window manager; $DISPLAY names it while it lives. `testWindow` is the
// program of x11testwindow.cpp, used to see that the manager is ready.
class Desktop {
public:
    explicit Desktop(std::string testWindow) : testWindow_(std::move(testWindow))
    {
        int ends[2];
        if (::pipe(ends) != 0)
            return;
        server_ = spawnProgram({"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-noreset",
                                "-screen", "0", "1024x768x24"},
                               ends[1]);
        ::close(ends[1]);
        std::string number;
        for (char c; ::read(ends[0], &c, 1) == 1 && c != '\n';)
            number += c;
        ::close(ends[0]);
        if (server_ == 0 || number.empty())
            return;
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
        manager_ = spawnProgram({"openbox", "--sm-disable"});
        ready_ = manager_ != 0 && eventually([this] { return managesAWindow(); });
    }
    ~Desktop()
    {
        stop(manager_);
        stop(server_);
        ::unsetenv("DISPLAY");
    }
    bool ready() const { return ready_; }

private:
    // The manager announces itself before it is ready to take windows; a window it maps and
    // activates shows that it is. That window is gone again once the manager lists none.
    bool managesAWindow() const
    {
        const TempDir dir;
        const pid_t probe = spawnProgram({testWindow_, dir.file("probe")});
        const bool managed = eventually([&] {
            return dir.exists("probe") && activeWindow() == readTestWindow(dir, "probe").window;
        },
                                        1s);
        ::kill(probe, SIGKILL);
        ::waitpid(probe, nullptr, 0);
        return managed && eventually([] {
                   return output("xprop -root _NET_CLIENT_LIST").find("0x") == std::string::npos;
               });
    }

    std::string testWindow_;
    pid_t server_ = 0;
    pid_t manager_ = 0;
    bool ready_ = false;
};

}  // namespace quill::test
