#include "platform/launch/outputcapture.h"
#include "platform/text/shown.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <unistd.h>
#include <vector>

namespace quill {
namespace {

constexpr std::size_t kReadChunk = 64 * 1024;
// Rounds of reading per pipe in one drain(): enough to keep up with a program that prints a
// lot, few enough that the loop gets back to its timers at once.
constexpr int kRoundsPerDrain = 4;
// At a program's end its pipe holds at most a pipe's worth; this many rounds take it.
constexpr int kRoundsAtEnd = 32;
// A pipe whose file is full is emptied this often rather than as it fills: its program then
// waits on the full pipe in between, and costs the loop a few calls a turn, not a turn per write.
constexpr auto kRestBetweenDiscards = std::chrono::milliseconds(50);

std::string timeStamp(std::chrono::system_clock::time_point at)
{
    const std::time_t second = std::chrono::system_clock::to_time_t(
        std::chrono::floor<std::chrono::seconds>(at));
    std::tm local{};
    ::localtime_r(&second, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::string errorText(const std::string &what) { return what + ": " + std::strerror(errno); }

bool writeAll(int fd, const char *bytes, std::size_t length)
{
    while (length > 0) {
        const ssize_t put = ::write(fd, bytes, length);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        bytes += put;
        length -= static_cast<std::size_t>(put);
    }
    return true;
}

// The task number a file of the folder belongs to, or -1 for a file that is not a run's.
int taskOfFile(std::string_view name)
{
    if (!name.ends_with(OutputCapture::kFileSuffix))
        return -1;
    int taskNo = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), taskNo);
    return error == std::errc() && end != name.data() + name.size() && *end == '-' ? taskNo : -1;
}

}  // namespace

struct OutputCapture::Run {
    int readEnd = -1;
    int processId = 0;  // 0 once its end has been told
    int taskNo = 0;
    std::string name;  // of its file, decided at the start
    std::string path;  // set once the file is made
    int file = -1;
    bool fileFailed = false;
    std::size_t kept = 0;
    std::size_t leftOut = 0;
    char lastByte = '\n';
    bool resting = false;  // full: emptied by the rest timer, no longer watched
};

OutputCapture::OutputCapture(CaptureLimits limits)
    : limits_(limits), epoll_(::epoll_create1(EPOLL_CLOEXEC)),
      discard_(::open("/dev/null", O_WRONLY | O_CLOEXEC)),
      restTimer_(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC))
{
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = restTimer_;
    if (epoll_ >= 0 && restTimer_ >= 0)
        ::epoll_ctl(epoll_, EPOLL_CTL_ADD, restTimer_, &event);
}

OutputCapture::~OutputCapture()
{
    for (auto &[id, run] : runs_)
        finish(*run);
    for (auto &[id, run] : pending_)
        ::close(run->readEnd);
    for (const int fd : {epoll_, discard_, restTimer_})
        if (fd >= 0)
            ::close(fd);
}

OutputCapture::Pipe OutputCapture::open()
{
    if (folder_.empty() || epoll_ < 0 || openCount() >= limits_.maxOpen)
        return {};
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        remember(errorText("a pipe for a program's output"));
        return {};
    }
    ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
    auto run = std::make_unique<Run>();
    run->readEnd = ends[0];
    pending_.emplace(ends[0], std::move(run));
    return {ends[0], ends[1]};
}

void OutputCapture::started(int id, int processId, int taskNo,
                            std::chrono::system_clock::time_point startedAt)
{
    const auto found = pending_.find(id);
    if (found == pending_.end())
        return;
    Run &run = *found->second;
    run.processId = processId;
    run.taskNo = taskNo;
    char processText[16];
    std::snprintf(processText, sizeof processText, "%07d", processId);
    run.name = std::to_string(taskNo) + "-" + timeStamp(startedAt) + "-" + processText + kFileSuffix;
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = id;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, id, &event);
    runs_.emplace(id, std::move(found->second));
    pending_.erase(found);
}

void OutputCapture::drop(int id)
{
    const auto found = pending_.find(id);
    if (found == pending_.end())
        return;
    ::close(found->second->readEnd);
    pending_.erase(found);
}

void OutputCapture::drain()
{
    epoll_event events[32];
    const int ready = ::epoll_wait(epoll_, events, 32, 0);
    for (int i = 0; i < ready; ++i) {
        if (events[i].data.fd == restTimer_) {
            discardRestingRuns();
            continue;
        }
        const auto found = runs_.find(events[i].data.fd);
        if (found != runs_.end())
            drainRun(*found->second, kRoundsPerDrain, true);
    }
    // A run whose pipe closed before its end was told waits for ended().
    std::erase_if(runs_, [](const auto &entry) {
        return entry.second->readEnd < 0 && entry.second->processId == 0;
    });
}

std::string OutputCapture::ended(int processId)
{
    const auto found = std::find_if(runs_.begin(), runs_.end(), [&](const auto &entry) {
        return entry.second->processId == processId;
    });
    if (found == runs_.end())
        return {};
    Run &run = *found->second;
    run.processId = 0;
    if (run.readEnd >= 0)
        drainRun(run, kRoundsAtEnd, false);
    std::string path = run.path;
    if (run.readEnd < 0)
        runs_.erase(found);
    return path;
}

// Reads into the file up to its bound; past it, the kernel moves the bytes to /dev/null
// without copying them to us, and the run rests between such discards. At the end of the
// stream the run is finished. At a program's end (`restWhenFull` false) it takes what is there.
void OutputCapture::drainRun(Run &run, int rounds, bool restWhenFull)
{
    static char buffer[kReadChunk];
    for (int round = 0; round < rounds; ++round) {
        if (restWhenFull && run.kept >= limits_.fileBytes && !run.resting)
            return rest(run);
        ssize_t got = 0;
        const bool full = run.kept >= limits_.fileBytes;
        if (full)
            got = ::splice(run.readEnd, nullptr, discard_, nullptr, 1 << 20, SPLICE_F_NONBLOCK);
        if (!full || (got < 0 && errno == EINVAL))
            got = ::read(run.readEnd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == EAGAIN)
            return;
        if (got <= 0) {
            finish(run);
            return;
        }
        if (full)
            run.leftOut += static_cast<std::size_t>(got);
        else
            writeKept(run, buffer, static_cast<std::size_t>(got));
    }
}

bool OutputCapture::writeKept(Run &run, const char *bytes, std::size_t length)
{
    const std::size_t take = std::min(length, limits_.fileBytes - run.kept);
    run.kept += take;
    run.leftOut += length - take;
    if (run.file < 0 && !run.fileFailed)
        run.file = openFile(run);
    run.fileFailed = run.file < 0;
    if (run.fileFailed || take == 0)
        return false;
    run.lastByte = bytes[take - 1];
    if (writeAll(run.file, bytes, take))
        return true;
    remember(errorText(run.path));
    return false;
}

// The pipe is left to fill; the rest timer empties it from now on.
void OutputCapture::rest(Run &run)
{
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, run.readEnd, nullptr);
    run.resting = true;
    setRestTimer(true);
}

// Each resting pipe is emptied of what it holds (a pipe's worth at most); the timer stops
// once none rests.
void OutputCapture::discardRestingRuns()
{
    std::uint64_t expirations = 0;
    [[maybe_unused]] const ssize_t cleared = ::read(restTimer_, &expirations, sizeof expirations);
    bool anyResting = false;
    for (auto &[id, run] : runs_) {
        if (run->readEnd >= 0 && run->resting)
            drainRun(*run, kRoundsPerDrain, false);
        anyResting = anyResting || (run->readEnd >= 0 && run->resting);
    }
    if (!anyResting)
        setRestTimer(false);
}

void OutputCapture::setRestTimer(bool on)
{
    if (restTimer_ < 0 || on == restTimerOn_)
        return;
    const auto period = std::chrono::duration_cast<std::chrono::nanoseconds>(kRestBetweenDiscards);
    const timespec every{0, on ? static_cast<long>(period.count()) : 0};
    const itimerspec setting{every, every};
    ::timerfd_settime(restTimer_, 0, &setting, nullptr);
    restTimerOn_ = on;
}

// The last line says what was cut, on a line of its own.
void OutputCapture::finish(Run &run)
{
    if (run.readEnd < 0)
        return;
    if (run.file >= 0 && run.leftOut > 0) {
        const std::string note = std::string(run.lastByte == '\n' ? "" : "\n") + "quillmorrow: "
            + std::to_string(run.leftOut) + " more bytes were left out\n";
        writeAll(run.file, note.data(), note.size());
    }
    if (run.file >= 0)
        ::close(run.file);
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, run.readEnd, nullptr);
    ::close(run.readEnd);
    run.file = run.readEnd = -1;
}

// The folder is made when missing and used only when it is a folder of this user, reached
// without a link; it is kept to its owner alone.
int OutputCapture::openFile(Run &run)
{
    ::mkdir(folder_.c_str(), 0700);
    const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        remember(errorText(folder_));
        return -1;
    }
    struct stat info {};
    if (::fstat(folder, &info) != 0 || info.st_uid != ::geteuid()) {
        remember(folder_ + ": not a folder of this user");
        ::close(folder);
        return -1;
    }
    if ((info.st_mode & 077) != 0)
        ::fchmod(folder, 0700);
    pruneTask(folder, run.taskNo);
    const int file = ::openat(folder, run.name.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file < 0)
        remember(errorText(folder_ + "/" + run.name));
    else
        run.path = folder_ + "/" + run.name;
    ::close(folder);
    return file;
}

// Leaves room for one more file of the task among its newest keptRuns; the names sort by the
// time of their start.
void OutputCapture::pruneTask(int folder, int taskNo)
{
    DIR *listing = ::fdopendir(::dup(folder));
    if (listing == nullptr)
        return;
    std::vector<std::string> names;
    while (const dirent *entry = ::readdir(listing))
        if (taskOfFile(entry->d_name) == taskNo)
            names.emplace_back(entry->d_name);
    ::closedir(listing);
    std::sort(names.begin(), names.end());
    const std::size_t keep = limits_.keptRuns > 0 ? limits_.keptRuns - 1 : 0;
    for (std::size_t i = 0; i + keep < names.size(); ++i)
        ::unlinkat(folder, names[i].c_str(), 0);
}

// Said once on standard error, and again only when the reason changes.
void OutputCapture::remember(const std::string &why)
{
    if (why != error_)
        std::fprintf(stderr, "quillmorrow: what a program printed cannot be kept: %s\n",
                     shown(why).c_str());
    error_ = why;
}

}  // namespace quill
