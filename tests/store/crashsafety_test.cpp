// The settings file under a second process: killed in the middle of saving and deleting, and
// two copies adding tasks at the same moment.
#include "churnsteps.h"
#include "store/loadtasks.h"
#include "support/settingsfile.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using quill::test::TempDir;

namespace quill {
namespace {

constexpr const char *kStartFile = "[General]\nNoTasks=2\nTask1=First\nTask2=Second\n\n"
                                   "[First]\nType=3\nDayNo=1\nTime=01:00\nPath=/bin/true\n\n"
                                   "[Second]\nType=3\nDayNo=2\nTime=02:00\nPath=/bin/true\n";

pid_t startChurn(const std::vector<std::string> &args, int *stdoutFd = nullptr)
{
    std::vector<char *> argv;
    std::string program = TASKCHURN_PATH;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (auto &a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int pipeFds[2] = {-1, -1};
    if (stdoutFd) {
        EXPECT_EQ(::pipe(pipeFds), 0);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    }
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    if (stdoutFd) {
        ::close(pipeFds[1]);
        *stdoutFd = pipeFds[0];
    }
    return pid;
}

// The last step number the child announced before it died.
int lastAnnouncedStep(int fd)
{
    std::string all;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        all.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    int last = 0;
    std::size_t pos = 0;
    for (std::size_t end; (end = all.find('\n', pos)) != std::string::npos; pos = end + 1)
        last = std::stoi(all.substr(pos, end - pos));
    return last;
}

// Killed at random moments, the file always holds the state before the step under way or the
// state after it: never a torn file, never a half-saved or half-deleted task.
TEST(CrashSafety, KilledWriterLeavesTheStateBeforeOrAfterItsStep)
{
    constexpr int kSteps = 200;
    TempDir replay;
    AppState replayState;
    test::writeSettings(replayState, replay, kStartFile);
    std::vector<std::string> after{kStartFile};  // after[s]: the file once step s is done
    for (int step = 1; step <= kSteps; ++step) {
        ASSERT_TRUE(test::churnStep(replayState, step));
        after.push_back(replay.read("QUILLMO.INI"));
    }

    std::mt19937 random(20261220);
    int killedMidStep = 0;
    for (int round = 0; round < 60; ++round) {
        TempDir dir;
        dir.write("QUILLMO.INI", kStartFile);
        int out = -1;
        const pid_t child = startChurn({dir.dir(), "churn", std::to_string(kSteps)}, &out);
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 40000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const int step = lastAnnouncedStep(out);
        const std::string file = dir.read("QUILLMO.INI");
        const bool before = file == after[std::max(step - 1, 0)];
        const bool done = file == after[step];
        ASSERT_TRUE(before || done) << "round " << round << ", step " << step << ":\n"
                                    << file;
        killedMidStep += WIFSIGNALED(status) && before && step > 0;

        // What the next writer finds is sound: it loads without a problem and can save.
        AppState state;
        test::runFrom(state, dir);
        PlainTaskList list;
        EXPECT_TRUE(LoadTasks(state, list).empty());
        ASSERT_TRUE(test::saveNewTask(state, "After the crash"));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
            << "a temporary file of the killed writer was left behind";
    }
    RecordProperty("killed_mid_step", killedMidStep);
}

// Two copies of the program add 50 tasks each at the same moment: all 100 arrive, numbered
// 1 to 100 without a gap.
TEST(TwoCopies, AddingAtOnceLosesNoTask)
{
    TempDir dir;
    const pid_t first = startChurn({dir.dir(), "add", "Left", "50"});
    const pid_t second = startChurn({dir.dir(), "add", "Right", "50"});
    for (pid_t pid : {first, second}) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    AppState state;
    test::runFrom(state, dir);
    PlainTaskList list;
    EXPECT_TRUE(LoadTasks(state, list).empty());
    ASSERT_EQ(list.lines.size(), 100u);
    const IniDocument doc = readProfile(state.settingsFile());
    EXPECT_EQ(profileInt(doc, "General", "NoTasks", 0), 100);
    std::set<std::string> names;
    for (int i = 1; i <= 100; ++i)
        names.insert(profileString(doc, "General", "Task" + std::to_string(i), "", 250));
    EXPECT_EQ(names.size(), 100u);
    for (int i = 1; i <= 50; ++i) {
        EXPECT_TRUE(names.count("Left" + std::to_string(i))) << i;
        EXPECT_TRUE(names.count("Right" + std::to_string(i))) << i;
    }
}

}  // namespace
}  // namespace quill
