#include "store/history.h"

#include "platform/files/regularfile.h"
#include "platform/text/decimal.h"
#include "store/historytail.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quill {
namespace {

// A name, a command line or a reason is cut to this many bytes, so that a line stays under
// 2 KiB and the kHistoryKept newest lines always fit within the limit.
constexpr std::size_t kMaxText = 400;

// Compactions by other copies, one after another, can replace the file under an appender; this
// many in a row is not a busy history but a file someone keeps replacing.
constexpr int kAppendAttempts = 100;

constexpr std::string_view kKindNames[] = {"start", "end", "could not start",
                                           "missed", "skipped", "stop"};

// A text cut to kMaxText bytes, at a character boundary of UTF-8.
std::string_view cut(std::string_view text)
{
    if (text.size() <= kMaxText)
        return text;
    std::size_t end = kMaxText;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

std::string escaped(std::string_view text)
{
    std::string out;
    for (char c : cut(text)) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default: out += c;
        }
    }
    return out;
}

// Writes the text of `text` into `out`, reusing the room `out` already has.
void unescapeInto(std::string_view text, std::string &out)
{
    if (text.find('\\') == std::string_view::npos) {  // the usual text: nothing to undo
        out.assign(text);
        return;
    }
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += c == 't' ? '\t' : c == 'r' ? '\r'
            : c == 'n'                    ? '\n'
                                          : c;
    }
}

// The tab-separated fields of a line: the first kMaxFields of them, and how many there are.
constexpr std::size_t kMaxFields = 8;
struct Fields {
    std::string_view at[kMaxFields];
    std::size_t count = 0;
    std::size_t size() const { return count; }
    std::string_view operator[](std::size_t i) const { return at[i]; }
};

Fields fieldsOf(std::string_view line)
{
    Fields fields;
    while (true) {
        const auto tab = line.find('\t');
        if (fields.count < kMaxFields)
            fields.at[fields.count] = line.substr(0, tab);
        ++fields.count;
        if (tab == std::string_view::npos)
            return fields;
        line.remove_prefix(tab + 1);
    }
}

template <class Number>
bool readNumber(std::string_view text, Number &value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// A run time: a decimal written alike in every locale (decimal.h).
bool readNumber(std::string_view text, double &value)
{
    const auto number = wholeDecimal(text);
    if (number)
        value = *number;
    return number.has_value();
}

std::string errorText(const std::string &what) { return what + ": " + std::strerror(errno); }

// Opens the file for appending, refusing anything but a regular file of this user that the
// path names directly, that others may not write, in a folder others may not write: a link
// planted there must not make us append to another file, nor may another user's lines be
// mixed with ours.
OwnFile openForAppend(const std::string &path)
{
    OwnFile file = openTrustedFile(path, O_WRONLY | O_APPEND | O_CREAT, 0600);
    if (!file)
        file.error = file.openErrno != 0 ? path + ": " + std::strerror(file.openErrno)
                                         : path + ": " + file.error;
    return file;
}

// Out of descriptors, for this process or the whole system: a later try may well succeed.
bool shortOfDescriptors(int error) { return error == EMFILE || error == ENFILE; }

// Two descriptors held back for the history (its folder's and its own, which are open at once),
// so that a scheduler that has run out of them, with many programs running, still records
// their starts at once. Taken by reserveHistoryDescriptors(), let go only for an open of the
// history that found none left, and taken back after it.
class DescriptorReserve {
public:
    static DescriptorReserve &instance()
    {
        static DescriptorReserve reserve;
        return reserve;
    }

    void take()
    {
        const std::lock_guard guard(mutex_);
        takeHeld();
    }

    // `open` again, with the reserve let go for it; takeBack() once the append is done with
    // what it opened (the compaction after it may need them too).
    OwnFile reopen(const std::function<OwnFile()> &open)
    {
        {
            const std::lock_guard guard(mutex_);
            for (int &fd : fds_)
                if (fd >= 0)
                    ::close(std::exchange(fd, -1));
            lent_ = true;
        }
        return open();
    }

    void takeBack()
    {
        const std::lock_guard guard(mutex_);
        if (lent_)
            takeHeld();
    }

private:
    void takeHeld()
    {
        for (int &fd : fds_)
            if (fd < 0)
                fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        lent_ = false;
    }

    std::mutex mutex_;
    std::array<int, 2> fds_{-1, -1};
    bool lent_ = false;
};

// Takes the lock `kind` of `fd`, trying until `deadline`: its holder may be stopped.
bool lockBefore(int fd, int kind, std::chrono::steady_clock::time_point deadline)
{
    while (::flock(fd, kind | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline)
            return false;
        ::usleep(5000);
    }
    return true;
}

// Whether `fd` is still the file at `path`; a compaction may have put a new file there.
bool stillAtPath(int fd, const std::string &path)
{
    struct stat open {
    }, named{};
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0
        && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// The last `bound` bytes of the open file, from its first whole line on: what the readers
// need, in memory bounded whatever the file's size.
std::string readTail(int fd, std::size_t bound)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return {};
    const auto size = static_cast<std::size_t>(info.st_size);
    const std::size_t from = size > bound ? size - bound : 0;
    std::string text(size - from, '\0');
    std::size_t filled = 0;
    while (filled < text.size()) {
        const ssize_t got = ::pread(fd, text.data() + filled, text.size() - filled,
                                    static_cast<off_t>(from + filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    text.resize(filled);
    if (from > 0)  // the first line is cut, unless the byte before it ended a line
        text.erase(0, text.find('\n') + 1);
    return text;
}

// The newest lines of `text` (whole lines, each ended by LF) that fit in `budget` bytes, but
// never fewer than kHistoryKept lines.
std::string_view newestLines(std::string_view text, std::size_t budget)
{
    std::size_t begin = text.size();
    for (std::size_t lines = 0; begin > 0; ++lines) {
        const auto previousEnd = begin >= 2 ? text.rfind('\n', begin - 2) : std::string_view::npos;
        const std::size_t lineBegin = previousEnd == std::string_view::npos ? 0 : previousEnd + 1;
        if (lines >= kHistoryKept && text.size() - lineBegin > budget)
            break;
        begin = lineBegin;
    }
    return text.substr(begin);
}

bool writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t put = ::write(fd, text.data(), text.size());
        if (put <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

// Puts `text` at `path` by writing a fresh file beside it and renaming it over; false with
// errno set when it could not.
bool replaceFile(const std::string &path, std::string_view text)
{
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    if (::close(fd) == 0 && written && ::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    const int error = errno;
    ::unlink(temporary.c_str());
    errno = error;
    return false;
}

// When no new file can be put in place (a folder the user may not write), the open file is
// cut to `text` in place: a reader at that moment may see a short file, but the history stays
// bounded and each append cheap.
bool cutInPlace(int fd, std::string_view text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = ::pwrite(fd, text.data() + done, text.size() - done,
                                     static_cast<off_t>(done));
        if (put <= 0)
            return false;
        done += static_cast<std::size_t>(put);
    }
    return ::ftruncate(fd, static_cast<off_t>(text.size())) == 0;
}

}  // namespace

void reserveHistoryDescriptors() { DescriptorReserve::instance().take(); }

std::string historyFileFor(const std::string &settingsFile)
{
    std::filesystem::path path(settingsFile);
    path.replace_extension(".HISTORY");
    return path.string();
}

std::string outputFolderFor(const std::string &settingsFile)
{
    std::filesystem::path path(settingsFile);
    path.replace_extension(".OUTPUT");
    return path.string();
}

std::string isoMinute(const LocalTime &t)
{
    char out[32];
    std::snprintf(out, sizeof out, "%04d-%02d-%02dT%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute);
    return out;
}

std::string isoSecond(const LocalTime &t)
{
    char out[8];
    std::snprintf(out, sizeof out, ":%02d", t.second);
    return isoMinute(t) + out;
}

std::string historyLine(const HistoryEvent &e)
{
    std::string line = escaped(e.time) + "\t" + std::string(kKindNames[int(e.kind)]) + "\t"
        + std::to_string(e.taskNo) + "\t" + escaped(e.name) + "\t" + std::to_string(e.processId)
        + "\t" + escaped(e.detail);
    if (e.kind == HistoryEvent::Kind::End) {
        line += "\t" + fixedDecimal(e.seconds, 3);
        if (!e.outputFile.empty())
            line += "\t" + escaped(e.outputFile);
    } else if (e.kind == HistoryEvent::Kind::Start && (!e.madeUpFor.empty() || !e.retry.empty())) {
        line += "\t" + escaped(e.madeUpFor);
        if (!e.retry.empty())
            line += "\t" + escaped(e.retry);
    }
    return line;
}

namespace {

// Parses `line` into `e`, every field of it, reusing the room its texts already have, so that
// a reader going through thousands of lines allocates next to nothing.
bool parseHistoryLineInto(std::string_view line, HistoryEvent &e)
{
    const Fields fields = fieldsOf(line);
    if (fields.size() < 6)
        return false;
    const auto kind = std::find(std::begin(kKindNames), std::end(kKindNames), fields[1]);
    if (kind == std::end(kKindNames) || !readNumber(fields[2], e.taskNo)
        || !readNumber(fields[4], e.processId))
        return false;
    e.kind = HistoryEvent::Kind(kind - std::begin(kKindNames));
    const bool isEnd = e.kind == HistoryEvent::Kind::End;
    e.seconds = 0;
    if (isEnd && (fields.size() < 7 || !readNumber(fields[6], e.seconds)))
        return false;
    unescapeInto(fields[0], e.time);
    unescapeInto(fields[3], e.name);
    unescapeInto(fields[5], e.detail);
    const bool madeUp = e.kind == HistoryEvent::Kind::Start && fields.size() > 6;
    unescapeInto(madeUp ? fields[6] : std::string_view(), e.madeUpFor);
    unescapeInto(isEnd && fields.size() > 7 ? fields[7] : std::string_view(), e.outputFile);
    unescapeInto(madeUp && fields.size() > 7 ? fields[7] : std::string_view(), e.retry);
    return true;
}

}  // namespace

std::optional<HistoryEvent> parseHistoryLine(std::string_view line)
{
    HistoryEvent e;
    if (!parseHistoryLineInto(line, e))
        return std::nullopt;
    return e;
}

HistoryFile::HistoryFile(std::string path, std::size_t limit)
    : path_(std::move(path)), limit_(limit)
{
}

HistoryAppend HistoryFile::append(const HistoryEvent &event,
                                  std::chrono::milliseconds lockWait) const
{
    const std::string line = historyLine(event) + "\n";
    const Deadline lockDeadline = std::chrono::steady_clock::now() + lockWait;
    HistoryAppend outcome{path_ + ": replaced while being written", ""};
    for (int attempt = 0; attempt < kAppendAttempts; ++attempt) {
        Attempt tried = appendToCurrentFile(line, lockDeadline);
        if (!tried.replaced) {
            outcome = std::move(tried.outcome);
            break;
        }
    }
    DescriptorReserve::instance().takeBack();
    return outcome;
}

// A compaction that renamed a new file into place between our open and our lock would take
// the line with the old file; so the line goes only to the file the path names under the lock.
HistoryFile::Attempt HistoryFile::appendToCurrentFile(const std::string &line,
                                                      Deadline lockDeadline) const
{
    OwnFile file = openForAppend(path_);
    if (!file && shortOfDescriptors(file.openErrno))
        file = DescriptorReserve::instance().reopen([this] { return openForAppend(path_); });
    if (!file)
        return {false, {file.error, "", shortOfDescriptors(file.openErrno)}};
    const int fd = file.fd;
    if (!lockBefore(fd, LOCK_SH, lockDeadline)) {
        ::close(fd);
        return {false, {path_ + ": another copy of the program holds its lock", "", true}};
    }
    if (!stillAtPath(fd, path_)) {
        ::close(fd);
        return {true, {}};
    }
    const bool written = ::write(fd, line.data(), line.size()) == ssize_t(line.size());
    const std::string error = written ? "" : errorText(path_);
    struct stat info {};
    const bool sized = ::fstat(fd, &info) == 0;
    ::close(fd);
    if (!written || !sized)
        return {false, {error, ""}};
    return {false, {"", compactIfNeeded(static_cast<std::size_t>(info.st_size), lockDeadline)}};
}

// A compaction that cannot have the lock in time is left to a later append.
std::string HistoryFile::compactIfNeeded(std::size_t size, Deadline lockDeadline) const
{
    if (size <= limit_)
        return {};
    const OwnFile file = openTrustedFile(path_, O_RDWR, 0);
    if (!file)
        return {};
    const int fd = file.fd;
    std::string notice;
    struct stat info {};
    // Another copy may have compacted it while we waited for the lock.
    if (lockBefore(fd, LOCK_EX, lockDeadline) && stillAtPath(fd, path_) && ::fstat(fd, &info) == 0 && std::size_t(info.st_size) > limit_) {
        const std::string tail = readTail(fd, limit_);
        const auto kept = newestLines(std::string_view(tail).substr(0, tail.rfind('\n') + 1),
                                      limit_ / 2);
        if (!replaceFile(path_, kept)) {
            const std::string cause = std::strerror(errno);
            const bool cut = cutInPlace(fd, kept);
            notice = path_ + " could not be replaced by its newest lines (" + cause + "); "
                + (cut ? "it was cut to them in place" : "nor could it be cut in place");
        }
    }
    ::close(fd);
    return notice;
}

std::vector<HistoryEvent> HistoryFile::read() const
{
    return readHistoryTail(path_, limit_).events;
}

bool NameOrder::operator()(const std::string &a, const std::string &b) const
{
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [&](char x, char y) { return lower(x) < lower(y); });
}

namespace {

// Goes through the events oldest first, keeping each task's last start and, until it ends, the
// process that start made. Each task's entries are kept and written over in place, so following
// a long history allocates only for the tasks it names.
class LastStartFollower {
public:
    void follow(const HistoryEvent &e)
    {
        switch (e.kind) {
        case HistoryEvent::Kind::Start: {
            LastStart &last = last_[e.name];
            last.time = e.time;
            last.result = "running";
            Started &started = started_[e.name];
            started.start = e;
            started.open = true;
            started.stoppedAs.clear();
            break;
        }
        case HistoryEvent::Kind::End:
            ended(e);
            break;
        case HistoryEvent::Kind::Stop:
            if (const auto started = started_.find(e.name); started != started_.end()
                && started->second.open && started->second.start.processId == e.processId)
                started->second.stoppedAs = e.detail;
            break;
        case HistoryEvent::Kind::Skipped: {
            // The run it found still going keeps going, and its end is no longer the last word.
            LastStart &last = last_[e.name];
            last.time = e.time;
            last.result = "skipped: " + e.detail;
            break;
        }
        case HistoryEvent::Kind::Failure:
            settle(e, "could not start: " + e.detail);
            break;
        case HistoryEvent::Kind::Missed:
            settle(e, "missed");
            break;
        }
    }

    // A program whose end is not recorded and that runs no more has no known result.
    LastStarts result(const RunningCheck &isRunning)
    {
        for (auto &[name, started] : started_) {
            LastStart &last = last_[name];
            const bool isLast = started.start.time == last.time;
            if (started.open) {
                last.running = isRunning(started.start);
                if (!last.running && isLast)
                    last.result = started.stoppedAs;
            }
            if (isLast && !started.start.retry.empty() && !last.result.empty())
                last.result += " (" + started.start.retry + ")";
        }
        return std::move(last_);
    }

private:
    struct Started {
        HistoryEvent start;
        bool open = false;      // its end is not recorded (yet)
        std::string stoppedAs;  // the program stopped it: why, as the stop line says
    };

    // Only the end of the program the last start made is that start's result.
    void ended(const HistoryEvent &e)
    {
        const auto started = started_.find(e.name);
        if (started == started_.end() || !started->second.open
            || started->second.start.processId != e.processId)
            return;
        LastStart &last = last_[e.name];
        if (last.time == started->second.start.time)
            last.result = started->second.stoppedAs.empty() ? e.detail : started->second.stoppedAs;
        started->second.open = false;
    }

    void settle(const HistoryEvent &e, std::string result)
    {
        LastStart &last = last_[e.name];
        last.time = e.time;
        last.result = std::move(result);
        if (const auto started = started_.find(e.name); started != started_.end())
            started->second.open = false;
    }

    LastStarts last_;
    std::map<std::string, Started, NameOrder> started_;
};

}  // namespace

LastStarts lastStarts(const std::vector<HistoryEvent> &events, const RunningCheck &isRunning)
{
    LastStartFollower follower;
    for (const HistoryEvent &e : events)
        follower.follow(e);
    return follower.result(isRunning);
}

LastStarts lastStartsOfLines(std::string_view lines, const RunningCheck &isRunning)
{
    LastStartFollower follower;
    HistoryEvent event;  // one event for every line, its texts written over
    for (std::size_t begin = 0, end; (end = lines.find('\n', begin)) != std::string_view::npos;
         begin = end + 1)
        if (parseHistoryLineInto(lines.substr(begin, end - begin), event))
            follower.follow(event);
    return follower.result(isRunning);
}

bool processExists(int processId)
{
    return processId > 0 && (::kill(processId, 0) == 0 || errno == EPERM);
}

std::optional<LocalTime> parseIsoSecond(std::string_view text)
{
    LocalTime t;
    char end = 0;
    const std::string copy(text.substr(0, 32));
    if (std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &t.year, &t.month, &t.day, &t.hour,
                    &t.minute, &t.second, &end)
        != 6)
        return std::nullopt;
    return t;
}

bool isStartedProgram(double processAge, const std::string &startTime, const LocalTime &now)
{
    const auto started = parseIsoSecond(startTime);
    if (!started)
        return false;
    const auto recordAge = localSecondsOf(now) - localSecondsOf(*started);
    return std::abs(processAge - static_cast<double>(recordAge.count())) <= kStartTimeSlack;
}

}  // namespace quill
