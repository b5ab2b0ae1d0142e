// The history as the history window reads it: the newest part of the file only, followed as it
// grows, and turned into one row per start.

#include "store/historyrows.h"
#include "store/historytail.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <set>

namespace quill {
namespace {

using Kind = HistoryEvent::Kind;

HistoryEvent start(const char *time, const char *name, int pid)
{
    return {Kind::Start, time, 1, name, pid, "/bin/" + std::string(name), 0};
}
HistoryEvent end(const char *time, const char *name, int pid, const char *how, double seconds)
{
    return {Kind::End, time, 1, name, pid, how, seconds};
}

// One row in a line: time, name, result, run time, made up for, output file.
std::string text(const HistoryRow &row)
{
    std::string line = row.time + " " + row.name + " [" + row.result + "]";
    if (row.seconds)
        line += " " + std::to_string(int(*row.seconds * 1000)) + "ms";
    if (!row.madeUpFor.empty())
        line += " for " + row.madeUpFor;
    if (!row.outputFile.empty())
        line += " > " + row.outputFile;
    return line;
}

std::vector<std::string> rowsOf(const std::vector<HistoryEvent> &events, const std::string &only,
                                std::set<int> running = {})
{
    std::vector<std::string> lines;
    for (const HistoryRow &row : historyRows(events, only, [&](int pid) { return running.count(pid) > 0; }))
        lines.push_back(text(row));
    return lines;
}

TEST(HistoryRows, OneRowPerStartNewestFirstWithWhatBecameOfIt)
{
    HistoryEvent madeUp = start("2024-03-09T08:00:02", "B", 12);
    madeUp.madeUpFor = "2024-03-08T17:00";
    HistoryEvent kept = end("2024-03-09T08:00:03", "B", 12, "signal 9", 1.5);
    kept.outputFile = "/home/u/.local/state/out/B-1";
    const std::vector<HistoryEvent> events = {
        start("2024-03-08T17:00:00", "A", 10),
        start("2024-03-08T17:00:00", "b", 11),  // names match as the settings file matches them
        end("2024-03-08T17:00:01", "A", 10, "exit 0", 0.25),
        {Kind::Missed, "2024-03-08T17:00:00", 2, "B", 0, {}, 0},
        madeUp,
        kept,
        {Kind::Failure, "2024-03-09T09:00:00", 1, "A", 0, "/bin/A: No such file or directory", 0},
        start("2024-03-09T10:00:00", "A", 13),
        end("2024-03-09T10:00:05", "A", 99, "exit 1", 5),  // another program's end
    };
    EXPECT_EQ(rowsOf(events, "", {13}),
              (std::vector<std::string>{
                  "2024-03-09T10:00:00 A [running]",
                  "2024-03-09T09:00:00 A [could not start: /bin/A: No such file or directory]",
                  "2024-03-09T08:00:02 B [signal 9] 1500ms for 2024-03-08T17:00 > /home/u/.local/state/out/B-1",
                  "2024-03-08T17:00:00 B [missed]",
                  "2024-03-08T17:00:00 b []",  // its end is not recorded and it runs no more
                  "2024-03-08T17:00:00 A [exit 0] 250ms",
              }));
    EXPECT_EQ(rowsOf(events, "B").size(), 3u);
    EXPECT_EQ(rowsOf(events, "Nobody").size(), 0u);
}

std::string lineOf(int i)
{
    return historyLine(start(("2024-03-08T17:00:" + std::string(i < 10 ? "0" : "") + std::to_string(i % 60)).c_str(),
                             "A", 1000 + i))
        + "\n";
}

// However long the file, only its last bytes are read, and a line that bound cuts is left out.
TEST(HistoryTail, ReadsWholeLinesOfTheLastBytesOnly)
{
    test::TempDir dir;
    std::string file;
    for (int i = 0; i < 50; ++i)
        file += lineOf(i);
    dir.write("H", file + "2024-03-08T17:01:00\tstart\t1\tA\t7");  // an unfinished last line
    const std::size_t lineSize = lineOf(0).size();
    const HistoryTail tail = readHistoryTail(dir.file("H"), lineSize * 3 + 5 + 30);
    ASSERT_EQ(tail.events.size(), 3u);
    EXPECT_EQ(tail.events.front().processId, 1047);
    EXPECT_EQ(tail.events.back().processId, 1049);
    EXPECT_FALSE(tail.whole);
    EXPECT_EQ(readHistoryTail(dir.file("H")).events.size(), 50u);
    EXPECT_TRUE(readHistoryTail(dir.file("H")).whole);
    EXPECT_TRUE(readHistoryTail(dir.file("missing")).events.empty());
}

// Lines appended later are picked up, and the unfinished one once it is finished; a file put
// in its place (as a compaction does) is read afresh.
TEST(HistoryTail, FollowsAppendsAndAReplacedFile)
{
    test::TempDir dir;
    dir.write("H", lineOf(1) + "2024-03-08T17:01:00\tstart\t1\tA\t7");
    HistoryTail tail = readHistoryTail(dir.file("H"));
    ASSERT_EQ(tail.events.size(), 1u);
    EXPECT_FALSE(followHistory(dir.file("H"), tail));

    dir.write("H", lineOf(1) + "2024-03-08T17:01:00\tstart\t1\tA\t7\t/bin/A\n" + lineOf(2));
    EXPECT_TRUE(followHistory(dir.file("H"), tail));
    ASSERT_EQ(tail.events.size(), 3u);
    EXPECT_EQ(tail.events[1].processId, 7);

    const std::string replacement = dir.file("H.new");
    dir.write("H.new", lineOf(5));
    ASSERT_EQ(std::rename(replacement.c_str(), dir.file("H").c_str()), 0);
    EXPECT_TRUE(followHistory(dir.file("H"), tail));
    ASSERT_EQ(tail.events.size(), 1u);
    EXPECT_EQ(tail.events[0].processId, 1005);
}

std::vector<int> processIds(const HistoryTail &tail)
{
    std::vector<int> ids;
    for (const HistoryEvent &e : tail.events)
        ids.push_back(e.processId);
    return ids;
}

// Older pages, read one at a time back to the file's start, join the tail without a gap or a
// line twice, whatever a page's bound cuts; a line longer than a page still comes whole.
TEST(HistoryTail, ReadsOlderPagesBackToTheStart)
{
    test::TempDir dir;
    std::string file;
    std::vector<int> all;
    for (int i = 0; i < 50; ++i) {
        file += lineOf(i);
        all.push_back(1000 + i);
    }
    HistoryEvent wordy = start("2024-03-08T17:01:00", "A", 2000);
    wordy.detail = std::string(500, 'x');
    file += historyLine(wordy) + "\n";
    all.push_back(2000);
    dir.write("H", file);
    const std::size_t lineSize = lineOf(0).size();
    HistoryTail tail = readHistoryTail(dir.file("H"), lineSize * 2);
    ASSERT_TRUE(tail.events.empty());  // the last line alone outgrows the bound
    int pages = 0;
    while (readOlderHistory(dir.file("H"), tail, lineSize * 7 + 3))
        ++pages;
    EXPECT_EQ(processIds(tail), all);
    EXPECT_TRUE(tail.whole);
    EXPECT_GE(pages, 50 / 7);  // a page at a time, not all at once
    EXPECT_FALSE(readOlderHistory(dir.file("H"), tail));

    dir.write("H", file + lineOf(60));  // what is appended after the pages is followed too
    EXPECT_TRUE(followHistory(dir.file("H"), tail, kHistoryTailBytes, 1000));
    EXPECT_EQ(tail.events.size(), all.size() + 1);
}

// Events kept past a follower's bound go from the oldest end, and no older page is read then,
// as it would leave a gap; nor is one read from a file put in the tail's place.
TEST(HistoryTail, ReadsNoOlderPageAfterACutOrAReplacement)
{
    test::TempDir dir;
    std::string file;
    for (int i = 0; i < 20; ++i)
        file += lineOf(i);
    dir.write("H", file);
    const std::size_t lineSize = lineOf(0).size();
    HistoryTail tail = readHistoryTail(dir.file("H"), lineSize * 5);
    ASSERT_TRUE(readOlderHistory(dir.file("H"), tail, lineSize * 5));
    dir.write("H", file + lineOf(20) + lineOf(21));
    EXPECT_TRUE(followHistory(dir.file("H"), tail, kHistoryTailBytes, 8));
    EXPECT_EQ(processIds(tail), (std::vector<int>{1014, 1015, 1016, 1017, 1018, 1019, 1020, 1021}));
    EXPECT_FALSE(readOlderHistory(dir.file("H"), tail, lineSize * 5));

    tail = readHistoryTail(dir.file("H"), lineSize * 5);
    const std::string replacement = dir.file("H.new");
    dir.write("H.new", file);
    ASSERT_EQ(std::rename(replacement.c_str(), dir.file("H").c_str()), 0);
    const std::vector<int> before = processIds(tail);
    EXPECT_FALSE(readOlderHistory(dir.file("H"), tail, lineSize * 5));
    EXPECT_EQ(processIds(tail), before);
    // Read afresh as far back as asked, the replacement is held to the bound too.
    EXPECT_TRUE(followHistory(dir.file("H"), tail, kHistoryTailBytes, 8));
    EXPECT_EQ(tail.events.size(), 8u);
    EXPECT_EQ(tail.events.back().processId, 1019);
}

// A link planted where the history lives is not followed.
TEST(HistoryTail, ReadsNoLink)
{
    test::TempDir dir;
    dir.write("other", lineOf(1));
    std::filesystem::create_symlink(dir.file("other"), dir.file("H"));
    EXPECT_TRUE(readHistoryTail(dir.file("H")).events.empty());
}

}  // namespace
}  // namespace quill
