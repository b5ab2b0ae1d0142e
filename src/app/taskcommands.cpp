#include "app/taskcommands.h"
#include "app/tasklisting.h"

#include "app/run/notices.h"
#include "app/run/runservices.h"
#include "app/run/taskwindowopener.h"
#include "platform/ini/profile.h"
#include "platform/instance/settingsplace.h"
#include "platform/launch/processstop.h"
#include "platform/loop/epollloop.h"
#include "platform/text/shown.h"
#include "platform/text/translation.h"
#include "scheduler/runningstarts.h"
#include "scheduler/runtask.h"
#include "store/runpolicy.h"
#include "store/taskfile.h"
#include "store/taskflags.h"
#include "platform/launch/processinfo.h"

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quill {
namespace {

int fail(const std::string &line)
{
    std::fprintf(stderr, "quillmorrow: %s\n", shown(line).c_str());
    return 1;
}

// How long a run started from the command line stays after its task has ended while its
// notice may still be chosen (the desktop may keep it long after it left the screen).
constexpr auto kNoticeStay = std::chrono::minutes(30);

// Keeps nothing of the caller's: the command's caller (`out=$(quillmorrow --run S)`, an ssh
// session) sees the end of its output once the command has returned, not once the task ends.
// What is said from here on goes nowhere.
void leaveTheCaller()
{
    const int nothing = ::open("/dev/null", O_RDWR);
    for (int fd = 0; fd < 3; ++fd)
        if (nothing >= 0 && nothing != fd)
            ::dup2(nothing, fd);
    if (nothing > 2)
        ::close(nothing);
    [[maybe_unused]] const int root = ::chdir("/");  // holds no folder of the caller's
}

// The loop of a --run, which ends its run() as soon as `done` holds after any callback, and
// looks at the launcher each second where the kernel cannot tell of an end.
class LoopUntil final : public EventLoop {
public:
    explicit LoopUntil(EventLoop &loop) : loop_(loop) {}

    std::unique_ptr<Handle> whenReadable(int fd, Callback onReadable) override
    {
        return loop_.whenReadable(fd, checked(std::move(onReadable)));
    }
    std::unique_ptr<Handle> after(std::chrono::milliseconds delay, Callback onTimeout) override
    {
        return loop_.after(delay, checked(std::move(onTimeout)));
    }
    void post(Callback work) override { loop_.post(checked(std::move(work))); }
    int run() override { return loop_.run(); }
    void quit(int status) override { loop_.quit(status); }

    template <typename Done>
    void runUntil(Done done, PosixLauncher &launcher)
    {
        if (done())
            return;
        done_ = done;
        lookEachSecond(launcher);
        loop_.run();
        look_.reset();
        done_ = nullptr;
    }

private:
    Callback checked(Callback callback)
    {
        return [this, callback = std::move(callback)] {
            callback();
            if (done_ && done_())
                loop_.quit(0);
        };
    }
    void lookEachSecond(PosixLauncher &launcher)
    {
        look_ = after(std::chrono::seconds(1), [this, &launcher] {
            launcher.drainOutput();
            launcher.reapFinished();
            lookEachSecond(launcher);
        });
    }

    EventLoop &loop_;
    std::function<bool()> done_;
    std::unique_ptr<Handle> look_;
};

// Starts the task as the scheduler would (its window style, what it prints kept in its run's
// file, a notice when it fails), records the start, tells `report` how it went ('1', or '0'
// and the reason) and leaves the caller; then records the end and drains the output until no
// process holds the program's pipe (a program it left running may still print), and stays
// while a notice of its failure may be chosen.
[[noreturn]] void startAndRecord(const IniDocument &settings, int taskNo,
                                 const std::string &settingsFile, const std::string &appDir,
                                 int report)
{
    EpollLoop epoll;
    if (!epoll.error().empty()) {
        fail("cannot start the task: " + epoll.error());  // the caller's status is 1
        std::_Exit(1);
    }
    LoopUntil loop(epoll);
    RunServices services(loop, appDir, settingsFile);
    TaskWindowOpener opener(settingsFile);
    bool noticeShown = false;
    bool chosen = false;
    const NoticesFor notices{services.recorder, settingsFile, appDir,
                             [&](int chosenTask) {
                                 opener.show(chosenTask);
                                 chosen = true;
                             },
                             [&noticeShown](bool showing) { noticeShown = showing; }};
    std::unique_ptr<RunningNotices> running = startNotices(checkSessionBus(), notices, loop);
    services.policy.setPolicies(
        [&settings](const LaunchRequest &request) { return readRunPolicy(settings, request.taskName); });
    const LaunchResult result = RunTask(settings, taskNo, services.policy);
    const std::string message = result.started ? "1" : result.skipped ? "s"
                                                                      : "0" + result.reason;
    [[maybe_unused]] const auto written = ::write(report, message.data(), message.size());
    ::close(report);
    leaveTheCaller();
    PosixLauncher &launcher = services.launcher;
    loop.runUntil([&] {
        return launcher.running().empty() && launcher.outputCapture().openCount() == 0
            && !services.policy.nextDeadline();
    },
                  launcher);
    bool stayed = false;
    const auto stay = loop.after(kNoticeStay, [&stayed] { stayed = true; });
    loop.runUntil([&] { return chosen || !noticeShown || stayed; }, launcher);
    opener.finish();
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
int startDetached(const IniDocument &settings, int taskNo, const std::string &settingsFile,
                  const std::string &appDir)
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
        // Of the caller's descriptors only standard input, output and error stay until the
        // start has been made and said (the start's failure is said on standard error).
        if (pipeFds[1] != 3 && ::dup3(pipeFds[1], 3, O_CLOEXEC) == 3)
            pipeFds[1] = 3;
        ::syscall(SYS_close_range, static_cast<unsigned>(pipeFds[1]) + 1, ~0U, 0U);
        startAndRecord(settings, taskNo, settingsFile, appDir, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    ::waitpid(child, nullptr, 0);
    const std::string answer = readAll(pipeFds[0]);
    ::close(pipeFds[0]);
    if (answer == "1")
        return 0;
    if (answer == "s")
        return fail(withArgs(translated("quill::terminal",
                                        QT_TRANSLATE_NOOP("quill::terminal",
                                                          "task '%1' is still running, and its IfRunning=1 "
                                                          "skips a start meanwhile")),
                             {profileString(settings, kGeneral, taskKey(taskNo), "", kTextCapacity)}));
    return 1;  // RunTask has said why on standard error and in the log
}

// The settings file and the number of task `name` in it, for a command that acts on the task:
// none, with why said on standard error, when the file may not be trusted or has no such task.
std::optional<std::pair<IniDocument, int>> trustedTask(const std::string &settingsFile,
                                                       const std::string &name)
{
    // Nothing starts or stops from a file that someone else could have changed.
    if (const SettingsTrust trust = settingsTrust(settingsFile); !trust) {
        fail(trust.error);
        return std::nullopt;
    }
    IniDocument settings = readProfile(settingsFile);
    const std::optional<int> taskNo = taskNumberNamed(settings, name);
    if (!taskNo) {
        fail(noSuchTaskLine(settingsFile, name));
        return std::nullopt;
    }
    return std::make_pair(std::move(settings), *taskNo);
}

}  // namespace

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

int stopFromCommandLine(const std::string &settingsFile, const std::string &name)
{
    const auto task = trustedTask(settingsFile, name);
    if (!task)
        return 1;
    const auto &[settings, taskNo] = *task;
    const std::string stored = profileString(settings, kGeneral, taskKey(taskNo), "", kTextCapacity);
    const SystemClock clock;
    const TaskStop stop = stopRunningTask(HistoryFile(historyFileFor(settingsFile)), stored, clock, processAgeSeconds);
    if (!stop)
        return fail(stop.error);
    const auto killAt = std::chrono::steady_clock::now() + kStopGrace;
    while (programStillThere(stop.processId) && std::chrono::steady_clock::now() < killAt)
        ::usleep(50'000);
    if (programStillThere(stop.processId))
        signalProgram(stop.processId, SIGKILL);
    const std::string said = withArgs(
        translated("quill::terminal", QT_TRANSLATE_NOOP("quill::terminal", "stopped task '%1' (process %2)")),
        {stored, std::to_string(stop.processId)});
    std::fprintf(stdout, "quillmorrow: %s\n", shown(said).c_str());
    return 0;
}

int runFromCommandLine(const std::string &settingsFile, const std::string &name,
                       const std::string &appDir)
{
    const auto task = trustedTask(settingsFile, name);
    if (!task)
        return 1;
    std::fflush(nullptr);
    return startDetached(task->first, task->second, settingsFile, appDir);
}

}  // namespace quill
