#include "store/history.h"

#include "platform/files/regularfile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quill {
namespace {

// A name, a command line or a reason is cut to this many bytes, so that a line stays under
// 2 KiB and the kHistoryKept newest lines always fit within the limit.
constexpr std::size_t kMaxText = 400;

// Compactions by other copies, one after another, can replace the file under an appender; this
// many in a row is not a busy history but a file someone keeps replacing.
constexpr int kAppendAttempts = 100;

constexpr std::string_view kKindNames[] = {"start", "end", "could not start", "missed"};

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

std::string unescaped(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += c == 't' ? '\t' : c == 'r' ? '\r' : c == 'n' ? '\n' : c;
    }
    return out;
}

std::vector<std::string_view> fieldsOf(std::string_view line)
{
    std::vector<std::string_view> fields;
    while (true) {
        const auto tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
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

std::string errorText(const std::string &what) { return what + ": " + std::strerror(errno); }

// Opens the file for appending, refusing anything but a regular file of this user that the
// path names directly: a link planted there must not make us append to another file.
int openForAppend(const std::string &path, std::string &error)
{
    const OwnFile file = openOwnRegularFile(path, O_WRONLY | O_APPEND | O_CREAT, 0600);
    if (!file)
        error = file.openErrno != 0 ? path + ": " + std::strerror(file.openErrno)
                                    : path + ": not a regular file of this user";
    return file.fd;
}

// Whether `fd` is still the file at `path`; a compaction may have put a new file there.
bool stillAtPath(int fd, const std::string &path)
{
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0
        && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

std::string readAll(int fd)
{
    std::string text;
    char buffer[65536];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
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

// Puts `text` at `path` by writing a fresh file beside it and renaming it over.
void replaceFile(const std::string &path, std::string_view text)
{
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return;
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    if (::close(fd) == 0 && written && ::rename(temporary.c_str(), path.c_str()) == 0)
        return;
    ::unlink(temporary.c_str());
}

}  // namespace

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
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "\t%.3f", e.seconds);
        line += seconds;
        if (!e.outputFile.empty())
            line += "\t" + escaped(e.outputFile);
    } else if (e.kind == HistoryEvent::Kind::Start && !e.madeUpFor.empty()) {
        line += "\t" + escaped(e.madeUpFor);
    }
    return line;
}

std::optional<HistoryEvent> parseHistoryLine(std::string_view line)
{
    const auto fields = fieldsOf(line);
    if (fields.size() < 6)
        return std::nullopt;
    HistoryEvent e;
    const auto kind = std::find(std::begin(kKindNames), std::end(kKindNames), fields[1]);
    if (kind == std::end(kKindNames) || !readNumber(fields[2], e.taskNo)
        || !readNumber(fields[4], e.processId))
        return std::nullopt;
    e.kind = HistoryEvent::Kind(kind - std::begin(kKindNames));
    const bool isEnd = e.kind == HistoryEvent::Kind::End;
    if (isEnd && (fields.size() < 7 || !readNumber(fields[6], e.seconds)))
        return std::nullopt;
    e.time = unescaped(fields[0]);
    e.name = unescaped(fields[3]);
    e.detail = unescaped(fields[5]);
    if (e.kind == HistoryEvent::Kind::Start && fields.size() > 6)
        e.madeUpFor = unescaped(fields[6]);
    if (isEnd && fields.size() > 7)
        e.outputFile = unescaped(fields[7]);
    return e;
}

HistoryFile::HistoryFile(std::string path, std::size_t limit)
    : path_(std::move(path)), limit_(limit)
{
}

bool HistoryFile::append(const HistoryEvent &event, std::string *error) const
{
    const std::string line = historyLine(event) + "\n";
    std::string why;
    for (int attempt = 0; attempt < kAppendAttempts; ++attempt) {
        const AppendResult result = appendToCurrentFile(line, why);
        if (result == AppendResult::Replaced)
            continue;
        if (result == AppendResult::Failed && error)
            *error = why;
        return result == AppendResult::Written;
    }
    if (error)
        *error = path_ + ": replaced while being written";
    return false;
}

// A compaction that renamed a new file into place between our open and our lock would take
// the line with the old file; so the line goes only to the file the path names under the lock.
HistoryFile::AppendResult HistoryFile::appendToCurrentFile(const std::string &line,
                                                           std::string &why) const
{
    const int fd = openForAppend(path_, why);
    if (fd < 0)
        return AppendResult::Failed;
    ::flock(fd, LOCK_SH);
    if (!stillAtPath(fd, path_)) {
        ::close(fd);
        return AppendResult::Replaced;
    }
    const bool written = ::write(fd, line.data(), line.size()) == ssize_t(line.size());
    if (!written)
        why = errorText(path_);
    struct stat info {};
    const bool sized = ::fstat(fd, &info) == 0;
    ::close(fd);
    if (written && sized)
        compactIfNeeded(static_cast<std::size_t>(info.st_size));
    return written ? AppendResult::Written : AppendResult::Failed;
}

void HistoryFile::compactIfNeeded(std::size_t size) const
{
    if (size <= limit_)
        return;
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    ::flock(fd, LOCK_EX);
    struct stat info {};
    // Another copy may have compacted it while we waited for the lock.
    if (stillAtPath(fd, path_) && ::fstat(fd, &info) == 0 && std::size_t(info.st_size) > limit_) {
        const std::string text = readAll(fd);
        const auto whole = text.substr(0, text.rfind('\n') + 1);
        replaceFile(path_, newestLines(whole, limit_ / 2));
    }
    ::close(fd);
}

std::vector<HistoryEvent> HistoryFile::read() const
{
    std::vector<HistoryEvent> events;
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return events;
    const std::string text = readAll(fd);
    ::close(fd);
    std::string_view rest(text);
    for (auto end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
        if (auto event = parseHistoryLine(rest.substr(0, end)))
            events.push_back(std::move(*event));
        rest.remove_prefix(end + 1);
    }
    return events;
}

bool NameOrder::operator()(const std::string &a, const std::string &b) const
{
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [&](char x, char y) { return lower(x) < lower(y); });
}

namespace {

// Goes through the events oldest first, keeping each task's last start and, until it ends, the
// process that start made.
class LastStartFollower {
public:
    void follow(const HistoryEvent &e)
    {
        switch (e.kind) {
        case HistoryEvent::Kind::Start:
            last_[e.name] = {e.time, "running"};
            started_[e.name] = e.processId;
            break;
        case HistoryEvent::Kind::End:
            ended(e);
            break;
        case HistoryEvent::Kind::Failure:
            settle(e, "could not start: " + e.detail);
            break;
        case HistoryEvent::Kind::Missed:
            settle(e, "missed");
            break;
        }
    }

    // A program whose end is not recorded and that runs no more has no known result.
    LastStarts result(const std::function<bool(int processId)> &isRunning)
    {
        for (const auto &[name, processId] : started_)
            if (!isRunning(processId))
                last_[name].result.clear();
        return std::move(last_);
    }

private:
    // Only the end of the program the last start made is that start's result.
    void ended(const HistoryEvent &e)
    {
        const auto started = started_.find(e.name);
        if (started == started_.end() || started->second != e.processId)
            return;
        last_[e.name].result = e.detail;
        started_.erase(started);
    }

    void settle(const HistoryEvent &e, std::string result)
    {
        last_[e.name] = {e.time, std::move(result)};
        started_.erase(e.name);
    }

    LastStarts last_;
    std::map<std::string, int, NameOrder> started_;
};

}  // namespace

LastStarts lastStarts(const std::vector<HistoryEvent> &events,
                      const std::function<bool(int processId)> &isRunning)
{
    LastStartFollower follower;
    for (const HistoryEvent &e : events)
        follower.follow(e);
    return follower.result(isRunning);
}

bool processExists(int processId)
{
    return processId > 0 && (::kill(processId, 0) == 0 || errno == EPERM);
}

}  // namespace quill
