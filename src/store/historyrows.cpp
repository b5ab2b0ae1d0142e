/*
 * Turns the event log into display rows in one forward pass. Starts, failures and misses each add
 * a row; stops and ends add none and instead work on the row of an open start, matched by process
 * id. Starts still open after the pass are checked against the live processes, and the list is
 * then reversed to put the newest first.
 */
#include "store/historyrows.h"

#include "platform/ini/inidocument.h"

#include <algorithm>
#include <unordered_map>

namespace quill {
namespace {

HistoryRow rowOf(const HistoryEvent &e, std::string result)
{
    HistoryRow row{e.time, e.taskNo, e.name, std::move(result), std::nullopt, e.madeUpFor, {}, e.processId};
    row.retry = e.retry;
    if (!row.retry.empty() && row.result == "running")
        row.result += " (" + row.retry + ")";
    return row;
}

// An end line may name the file that kept what the program printed, after its run time.
std::string outputFileOf(const HistoryEvent &end) { return end.outputFile; }

}  // namespace

std::vector<HistoryRow> historyRows(const std::vector<HistoryEvent> &events, const std::string &onlyTask,
                                    const std::function<bool(int processId)> &isRunning)
{
    std::vector<HistoryRow> rows;
    std::unordered_map<int, std::size_t> running;  // process id -> its start's row
    std::unordered_map<int, std::string> stopped;  // process id -> why the program stopped it
    for (const HistoryEvent &e : events) {
        if (!onlyTask.empty() && !IniDocument::sameName(e.name, onlyTask))
            continue;
        switch (e.kind) {
        case HistoryEvent::Kind::Start:
            // An index, not a pointer, since later push_backs may move the rows.
            running[e.processId] = rows.size();
            // Process ids get reused and an end leaves its stop reason behind, so a new start must
            // not inherit it.
            stopped.erase(e.processId);
            rows.push_back(rowOf(e, "running"));
            break;
        case HistoryEvent::Kind::End:
            if (const auto found = running.find(e.processId); found != running.end()) {
                HistoryRow &row = rows[found->second];
                const auto stop = stopped.find(e.processId);
                row.result = stop != stopped.end() ? stop->second : e.detail;
                // The new result replaced the whole text, so the retry words go on again: "running
                // (retry 2 of 3)" with detail "X" becomes "X (retry 2 of 3)".
                if (!rows[found->second].retry.empty())
                    row.result += " (" + row.retry + ")";
                row.seconds = e.seconds;
                row.outputFile = outputFileOf(e);
                running.erase(found);
            }
            break;
        case HistoryEvent::Kind::Failure:
            rows.push_back(rowOf(e, "could not start: " + e.detail));
            break;
        case HistoryEvent::Kind::Missed:
            rows.push_back(rowOf(e, "missed"));
            break;
        case HistoryEvent::Kind::Skipped:
            rows.push_back(rowOf(e, "skipped: " + e.detail));
            break;
        case HistoryEvent::Kind::Stop:
            // A stop without an open start is ignored.
            if (running.contains(e.processId))
                stopped[e.processId] = e.detail;
            break;
        }
    }
    for (const auto &[processId, index] : running)
        if (!isRunning(processId)) {
            const auto stop = stopped.find(processId);
            rows[index].result = stop != stopped.end() ? stop->second : std::string();
        }
    // Must come last: the indexes in the running map count from the oldest row.
    std::reverse(rows.begin(), rows.end());
    return rows;
}

}  // namespace quill
