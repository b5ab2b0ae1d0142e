#include "store/historytail.h"

#include "platform/files/regularfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>

namespace quill {
namespace {

// The bytes [from, to) of `fd`.
std::string readRange(int fd, off_t from, off_t to)
{
    // Needs from <= to, since the difference becomes an unsigned size.
    std::string bytes(static_cast<std::size_t>(to - from), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, from + off_t(got));
        // An error or an early end of the file stops the loop, and the bytes got so far are
        // returned.
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

// Parses the whole lines of `bytes`; returns how many bytes they take.
std::size_t appendLines(std::string_view bytes, std::vector<HistoryEvent> &events)
{
    // The offset just past the last line end: "ab\ncd" gives 3, and "cd" waits for the next read.
    // A line that does not parse is counted too, so it is not tried again.
    std::size_t used = 0;
    for (std::size_t end; (end = bytes.find('\n', used)) != std::string_view::npos; used = end + 1)
        if (auto event = parseHistoryLine(bytes.substr(used, end - used)))
            events.push_back(std::move(*event));
    return used;
}

// The descriptor of `file`, with its facts; -1 when there is none.
int withFacts(const OwnFile &file, struct stat &facts)
{
    if (file && ::fstat(file.fd, &facts) != 0) {
        ::close(file.fd);
        return -1;
    }
    return file.fd;
}

// The history only where nobody else could have written lines into it, or its readers would
// believe them.
int openHistory(const std::string &path, struct stat &facts)
{
    return withFacts(openTrustedFile(path, O_RDONLY, 0), facts);
}

int openForReading(const std::string &path, struct stat &facts)
{
    return withFacts(openOwnRegularFile(path, O_RDONLY, 0), facts);
}

// How much of `bytes`, read from offset `from` of the file, is a line cut by the start of the
// read: none when it began the file or just after a line end.
std::size_t cutLineLength(const std::string &bytes, off_t from)
{
    if (from == 0)
        return 0;
    const std::size_t firstEnd = bytes.find('\n');
    return firstEnd == std::string::npos ? bytes.size() : firstEnd + 1;
}

}  // namespace

HistoryTail readHistoryTail(const std::string &path, std::size_t maxBytes)
{
    HistoryTail tail;
    struct stat facts {};
    const int fd = openHistory(path, facts);
    if (fd < 0)
        return tail;
    const off_t from = facts.st_size > off_t(maxBytes) ? facts.st_size - off_t(maxBytes) : 0;
    std::string bytes = readRange(fd, from, facts.st_size);
    ::close(fd);
    const std::size_t skip = cutLineLength(bytes, from);
    tail.whole = from == 0;
    tail.inode = facts.st_ino;
    tail.start = from + off_t(skip);
    tail.end = tail.start + off_t(appendLines(std::string_view(bytes).substr(skip), tail.events));
    return tail;
}

LastStarts readLastStarts(const std::string &path, const RunningCheck &isRunning,
                          std::size_t maxBytes)
{
    struct stat facts {};
    const int fd = openForReading(path, facts);
    if (fd < 0)
        return lastStartsOfLines({}, isRunning);
    const off_t from = facts.st_size > off_t(maxBytes) ? facts.st_size - off_t(maxBytes) : 0;
    const std::string bytes = readRange(fd, from, facts.st_size);
    ::close(fd);
    return lastStartsOfLines(std::string_view(bytes).substr(cutLineLength(bytes, from)), isRunning);
}

std::string readOwnFileTail(const std::string &path, std::size_t maxBytes)
{
    struct stat facts {};
    const int fd = openForReading(path, facts);
    if (fd < 0)
        return {};
    const off_t from = facts.st_size > off_t(maxBytes) ? facts.st_size - off_t(maxBytes) : 0;
    std::string bytes = readRange(fd, from, facts.st_size);
    ::close(fd);
    return bytes;
}

bool followHistory(const std::string &path, HistoryTail &previous, std::size_t maxBytes,
                   std::size_t keepEvents)
{
    struct stat facts {};
    const int fd = openHistory(path, facts);
    if (fd < 0) {
        const bool had = !previous.events.empty();
        previous = HistoryTail{};
        return had;
    }
    bool changed = true;
    if (facts.st_ino != previous.inode || facts.st_size < previous.end) {
        ::close(fd);
        previous = readHistoryTail(path, maxBytes);
    } else {
        const std::string bytes = readRange(fd, previous.end, facts.st_size);
        ::close(fd);
        const std::size_t before = previous.events.size();
        previous.end += off_t(appendLines(bytes, previous.events));
        changed = previous.events.size() != before;
    }
    // A reader that follows for days keeps no more than it was asked to.
    if (previous.events.size() > keepEvents) {
        previous.events.erase(previous.events.begin(),
                              previous.events.end() - std::ptrdiff_t(keepEvents));
        previous.whole = false;
        previous.cut = true;
    }
    return changed;
}

bool readOlderHistory(const std::string &path, HistoryTail &tail, std::size_t pageBytes)
{
    if (tail.whole || tail.cut || tail.start <= 0)
        return false;
    struct stat facts {};
    const int fd = openForReading(path, facts);
    if (fd < 0)
        return false;
    if (facts.st_ino != tail.inode || facts.st_size < tail.end) {
        ::close(fd);
        return false;
    }
    // The page reaches back to the end of a line before it: a line longer than a page takes more.
    std::string bytes;
    off_t from = tail.start;
    std::size_t skip = 0;
    for (std::size_t page = std::max<std::size_t>(pageBytes, 1);; page *= 2) {
        from = tail.start > off_t(page) ? tail.start - off_t(page) : 0;
        bytes = readRange(fd, from, tail.start);
        const std::size_t firstEnd = bytes.find('\n');
        skip = from == 0 ? 0 : firstEnd == std::string::npos ? bytes.size()
                                                             : firstEnd + 1;
        if (from == 0 || skip < bytes.size())
            break;
    }
    ::close(fd);
    std::vector<HistoryEvent> older;
    appendLines(std::string_view(bytes).substr(skip), older);
    tail.events.insert(tail.events.begin(), std::make_move_iterator(older.begin()),
                       std::make_move_iterator(older.end()));
    tail.start = from + off_t(skip);
    tail.whole = from == 0;
    return true;
}

}  // namespace quill
