#include "scheduler/historyrecorder.h"
#include "platform/text/shown.h"

#include "scheduler/runtask.h"

#include <cstdio>

namespace quill {

HistoryRecorder::HistoryRecorder(Launcher &launcher, HistoryFile history, const Clock &clock)
    : launcher_(launcher), history_(std::move(history)), clock_(clock)
{
}

// The programs are started first and recorded after, so recording delays no start.
LaunchResult HistoryRecorder::launch(const LaunchRequest &request)
{
    const LaunchResult result = launcher_.launch(request);
    recordStart(request, result);
    return result;
}

std::vector<LaunchResult> HistoryRecorder::launchAll(const std::vector<LaunchRequest> &requests)
{
    const std::vector<LaunchResult> results = launcher_.launchAll(requests);
    for (std::size_t i = 0; i < results.size(); ++i)
        recordStart(requests[i], results[i]);
    return results;
}

void HistoryRecorder::recordOutcome(const LaunchRequest &request, const LaunchResult &result)
{
    recordStart(request, result);
    if (!result.started)
        reportStartFailure(request.taskNo, request.taskName, result.reason);
}

// A pending start is recorded when its outcome comes.
void HistoryRecorder::recordStart(const LaunchRequest &request, const LaunchResult &result)
{
    if (result.pending)
        return;
    // A readied start is told of after its program started, maybe a while after under load.
    const LocalTime now = result.startedAt == std::chrono::system_clock::time_point{}
        ? clock_.now()
        : clock_.at(std::chrono::floor<std::chrono::seconds>(result.startedAt));
    HistoryEvent event{.time = isoSecond(now), .taskNo = request.taskNo, .name = request.taskName};
    event.madeUpFor = request.madeUpFor;
    if (result.started) {
        started_[result.processId] = {request.taskNo, request.taskName};
        event.processId = result.processId;
        event.detail = request.commandLine;
    } else {
        event.kind = HistoryEvent::Kind::Failure;
        event.detail = result.reason;
    }
    record(event);
    if (!result.started)
        tellFailure(request.taskNo, request.taskName, "could not start: " + result.reason, now);
}

void HistoryRecorder::recordEnd(const ProgramEnd &end)
{
    const auto found = started_.find(end.processId);
    if (found == started_.end())
        return;
    const std::string how = (end.bySignal ? "signal " : "exit ") + std::to_string(end.status);
    const LocalTime now = clock_.now();
    const StartedTask task = std::move(found->second);
    started_.erase(found);
    record({.kind = HistoryEvent::Kind::End, .time = isoSecond(now), .taskNo = task.taskNo,
            .name = task.name, .processId = end.processId, .detail = how,
            .seconds = end.ran.count() / 1000.0, .outputFile = end.outputFile});
    if (end.bySignal || end.status != 0)
        tellFailure(task.taskNo, task.name, how, now);
}

void HistoryRecorder::recordMissed(int taskNo, const std::string &name, const LocalTime &due)
{
    LocalTime minute = due;
    minute.second = 0;
    record({HistoryEvent::Kind::Missed, isoSecond(minute), taskNo, name, 0, {}, 0});
}

void HistoryRecorder::tellFailure(int taskNo, const std::string &name, const std::string &result,
                                  const LocalTime &time) const
{
    if (failureListener_)
        failureListener_({taskNo, name, result, time});
}

void HistoryRecorder::record(const HistoryEvent &event)
{
    const HistoryAppend appended = history_.append(event);
    if (!appended.notice.empty() && !compactionReported_) {
        std::fprintf(stderr, "quillmorrow: %s\n", shown(appended.notice).c_str());
        compactionReported_ = true;
    }
    if (appended) {
        lastError_.clear();
        return;
    }
    if (appended.error != lastError_)
        std::fprintf(stderr, "quillmorrow: the history cannot be written: %s\n",
                     shown(appended.error).c_str());
    lastError_ = appended.error;
}

}  // namespace quill
