#include "app/taskcommands.h"

#include "platform/time/clock.h"
#include "platform/launch/posixlauncher.h"
#include "platform/text/shown.h"
#include "platform/ini/profile.h"
#include "platform/instance/settingsplace.h"
#include "platform/x11/x11windowstyler.h"
#include "scheduler/historyrecorder.h"
#include "scheduler/runtask.h"
#include "store/history.h"
#include "store/taskflags.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quill {
namespace {

int fail(const std::string &line)
{
    std::fprintf(stderr, "quillmorrow: %s\n", shown(line).c_str());
    return 1;
}

// Starts the task as the scheduler would (its window style, what it prints kept in its run's
// file), records the start, tells `report` how it went ('1', or '0' and the reason), then
// records the end and drains the output until no process holds the program's pipe (a program
// it left running may still print).
[[noreturn]] void startAndRecord(const IniDocument &settings, int taskNo,
                                 const std::string &settingsFile, int report)
{
    const SystemClock clock;
    X11WindowStyler windowStyles;
    PosixLauncher launcher;
    launcher.setWindowStyler(&windowStyles);
    launcher.setOutputFolder(outputFolderFor(settingsFile));
    launcher.setSettingsFolder(settingsFolderOf(settingsFile));
    HistoryRecorder recorder(launcher, HistoryFile(historyFileFor(settingsFile)), clock);
    launcher.setEndListener([&recorder](const ProgramEnd &end) { recorder.recordEnd(end); });
    const LaunchResult result = RunTask(settings, taskNo, recorder);
    const std::string message = result.started ? "1" : "0" + result.reason;
    [[maybe_unused]] const auto written = ::write(report, message.data(), message.size());
    ::close(report);
    while (!launcher.running().empty() || launcher.outputCapture().openCount() > 0) {
        pollfd waited[]{{launcher.endedDescriptor(), POLLIN, 0},
                        {launcher.outputDescriptor(), POLLIN, 0}};
        ::poll(waited, 2, 1000);  // without pidfds the end never wakes it: look each second
        launcher.drainOutput();
        launcher.reapFinished();
    }
    std::_Exit(0);
}

std::string readAll(int fd)
{
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            break;
    }
    return text;
}

// The recorder leaves in a child of its own, so that this command can end while the program
// runs; the child's child gets a session of its own and is not waited for here.
int startDetached(const IniDocument &settings, int taskNo, const std::string &settingsFile)
{
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return fail("cannot start the task: " + std::string(std::strerror(errno)));
    const pid_t child = ::fork();
    if (child < 0)
        return fail("cannot start the task: " + std::string(std::strerror(errno)));
    if (child == 0) {
        ::close(pipeFds[0]);
        if (::fork() != 0)
            std::_Exit(0);
        ::setsid();
        startAndRecord(settings, taskNo, settingsFile, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    ::waitpid(child, nullptr, 0);
    const std::string answer = readAll(pipeFds[0]);
    ::close(pipeFds[0]);
    if (answer == "1")
        return 0;
    return 1;  // RunTask has said why on standard error and in the log
}

}  // namespace

std::string noSuchTaskLine(const std::string &settingsFile, const std::string &name)
{
    return "no task named '" + name + "' in " + settingsFile;
}

int setPausedFromCommandLine(const std::string &settingsFile, const std::string &name, bool paused)
{
    if (!taskNumberNamed(readProfile(settingsFile), name))
        return fail(noSuchTaskLine(settingsFile, name));
    const ProfileStatus status = setTaskFlag(settingsFile, name, kPausedKey, paused);
    if (!status)
        return fail(std::string(paused ? "the task was not paused: " : "the task was not resumed: ")
                    + status.error);
    return 0;
}

int runFromCommandLine(const std::string &settingsFile, const std::string &name)
{
    // Nothing starts from a file that someone else could have changed.
    if (const SettingsTrust trust = settingsTrust(settingsFile); !trust)
        return fail(trust.error);
    const IniDocument settings = readProfile(settingsFile);
    const std::optional<int> taskNo = taskNumberNamed(settings, name);
    if (!taskNo)
        return fail(noSuchTaskLine(settingsFile, name));
    std::fflush(nullptr);
    return startDetached(settings, *taskNo, settingsFile);
}

}  // namespace quill
