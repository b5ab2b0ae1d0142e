// Any bytes as the history file, and any event: reading its tail never crashes, hangs or reads
// past its bound, a line reads back as the event it was made of, the last starts name only
// tasks the events name, and an append (with the compaction it may cause) leaves the event last
// and the file a run of the old file's newest whole lines followed by the new one.
//
// The input is the file's text up to its first NUL byte, then the bytes that make the event
// and the bounds, so that a seed can be a history file as it stands.
#include "store/history.h"
#include "store/historytail.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace quill;

const std::string &fuzzFile()
{
    static const std::string file = [] {
        char pattern[] = "/dev/shm/quill-fuzz-XXXXXX";
        const char *dir = ::mkdtemp(pattern);
        return std::string(dir ? dir : "/tmp") + "/QUILLMO.HISTORY";
    }();
    return file;
}

void writeFile(const std::string &text)
{
    std::ofstream(fuzzFile(), std::ios::binary | std::ios::trunc) << text;
    ::chmod(fuzzFile().c_str(), 0600);  // whatever the umask: the history's rule wants it so
}

std::string readFile()
{
    std::ifstream in(fuzzFile(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void check(bool holds)
{
    if (!holds)
        std::abort();
}

// An event as its line keeps it: the texts within the length a line keeps, the fields of other
// kinds empty, the time of a run to the thousandth of a second.
HistoryEvent eventFrom(FuzzedDataProvider &input)
{
    HistoryEvent e;
    e.kind = HistoryEvent::Kind(input.ConsumeIntegralInRange(0, 3));
    e.time = input.ConsumeRandomLengthString(40);
    e.taskNo = input.ConsumeIntegral<int>();
    e.name = input.ConsumeRandomLengthString(400);
    e.processId = input.ConsumeIntegral<int>();
    e.detail = input.ConsumeRandomLengthString(400);
    const std::string madeUpFor = input.ConsumeRandomLengthString(40);
    const std::string outputFile = input.ConsumeRandomLengthString(400);
    if (e.kind == HistoryEvent::Kind::Start)
        e.madeUpFor = madeUpFor;
    if (e.kind == HistoryEvent::Kind::End) {
        e.seconds = static_cast<double>(input.ConsumeIntegralInRange<long>(-1000000000, 1000000000)) / 1000.0;
        e.outputFile = outputFile;
    }
    return e;
}

bool namesAnEvent(const std::string &name, const std::vector<HistoryEvent> &events)
{
    for (const HistoryEvent &e : events)
        if (!NameOrder()(e.name, name) && !NameOrder()(name, e.name))
            return true;
    return false;
}

void checkTail(const std::string &text, std::size_t bound)
{
    const HistoryTail tail = readHistoryTail(fuzzFile(), bound);
    check(tail.end >= 0 && static_cast<std::size_t>(tail.end) <= text.size());
    check(tail.whole == (text.size() <= bound));
    check(tail.events.size() <= bound / 2 + 1);  // a line that reads is longer than two bytes
    for (const HistoryEvent &e : tail.events)
        check(parseHistoryLine(historyLine(e)).has_value());
    HistoryTail followed = tail;
    followHistory(fuzzFile(), followed, bound);  // nothing was appended: nothing changes
    check(followed.events == tail.events || tail.events.size() > kHistoryTailEvents);

    // With no program running, no start is "running", unless an end line says so in its own
    // words (a hand-edited history may).
    const LastStarts last = lastStarts(tail.events, [](const HistoryEvent &) { return false; });
    const bool anEndSaysRunning = std::any_of(tail.events.begin(), tail.events.end(), [](const HistoryEvent &e) {
        return e.kind == HistoryEvent::Kind::End && e.detail == "running";
    });
    for (const auto &[name, start] : last)
        check(namesAnEvent(name, tail.events) && (start.result != "running" || anEndSaysRunning));
}

// The new file is the old one's newest whole lines, then the line appended.
void checkAppend(std::string text, const HistoryEvent &event, std::size_t limit)
{
    if (!text.empty() && text.back() != '\n')
        text += '\n';  // an unfinished last line would take the appended one into it
    writeFile(text);
    const HistoryFile history(fuzzFile(), limit);
    check(static_cast<bool>(history.append(event)));
    const std::string after = readFile();
    const std::string expected = text + historyLine(event) + "\n";
    check(after.size() <= expected.size() && expected.ends_with(after));
    check(after.size() == expected.size() || expected[expected.size() - after.size() - 1] == '\n');
    const std::vector<HistoryEvent> read = history.read();
    check(!read.empty() && read.back() == event);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    const std::size_t nul = bytes.find('\0');
    const std::string text = bytes.substr(0, nul);
    const std::string rest = nul == std::string::npos ? std::string() : bytes.substr(nul + 1);
    FuzzedDataProvider input(reinterpret_cast<const uint8_t *>(rest.data()), rest.size());
    const std::size_t bound = input.ConsumeIntegralInRange<std::size_t>(1, 70000);
    // Small, for compactions to come often, but far above the longest line, as the real one is.
    const std::size_t limit = input.ConsumeIntegralInRange<std::size_t>(8192, 32768);
    const HistoryEvent event = eventFrom(input);

    const std::string line = historyLine(event);
    check(line.find('\n') == std::string::npos);
    check(parseHistoryLine(line) == event);

    writeFile(text);
    checkTail(text, bound);
    checkAppend(text, event, limit);
    return 0;
}
