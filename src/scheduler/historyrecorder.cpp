/*
 * Passes launches on to a launcher and writes what becomes of them to the history: starts,
 * failures, ends, missed and skipped runs, stops. A successful start is remembered under its
 * process id, which is how a later end finds its task again. Each event goes through one queue,
 * written from the front, so lines keep their order even while the history cannot be written.
 * Decision lines and the failure listener are served beside the history and do not depend on its
 * being written.
 */
#include "scheduler/historyrecorder.h"
#include "platform/text/shown.h"

#include "scheduler/runtask.h"

#include <cstdio>

namespace quill {

HistoryRecorder::HistoryRecorder(Launcher &launcher, HistoryFile history, const Clock &clock)
    : launcher_(launcher), history_(std::move(history)), clock_(clock)
{
    reserveHistoryDescriptors();  // before the starts that may use up the process's descriptors
}

HistoryRecorder::~HistoryRecorder()
{
    // A last try for the lines still kept; what remains after it is lost, and only its number is
    // told.
    writeKept();
    if (!kept_.empty())
        std::fprintf(stderr, "quillmorrow: %zu lines were not written to the history %s\n",
                     kept_.size(), history_.path().c_str());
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
    // Results are matched to requests by position, so the launcher must return them in the order
    // of the requests and never more of them.
    for (std::size_t i = 0; i < results.size(); ++i)
        recordStart(requests[i], results[i]);
    return results;
}

// For an outcome that comes after the launch call has returned. No caller is waiting for the
// result then, so a failure is also reported here, which launch and launchAll leave out. The
// result should be final: recordStart passes over a pending one.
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
    event.retry = request.retry;
    if (result.started) {
        // Assigning replaces an older entry under the same process id, so when the system reuses a
        // number, the end goes to the newest task.
        started_[result.processId] = {request.taskNo, request.taskName};
        event.processId = result.processId;
        event.detail = request.commandLine;
    } else {
        event.kind = HistoryEvent::Kind::Failure;
        event.detail = result.reason;
    }
    record(event);
    if (decisions_)
        decisions_(isoSecond(now) + ": task " + std::to_string(request.taskNo) + " ("
                   + request.taskName + "): "
                   + (result.started ? "started, process " + std::to_string(result.processId)
                                     : "could not start: " + result.reason)
                   + (request.madeUpFor.empty() ? "" : ", made up for " + request.madeUpFor));
    if (!result.started)
        tellFailure(request.taskNo, request.taskName, "could not start: " + result.reason, now);
}

void HistoryRecorder::recordEnd(const ProgramEnd &end, bool stopped)
{
    // The end of a process that was not recorded as started here is ignored, and so is a second
    // end for the same process, since the first removes the entry.
    const auto found = started_.find(end.processId);
    if (found == started_.end())
        return;
    const std::string how = (end.bySignal ? "signal " : "exit ") + std::to_string(end.status);
    // Told when it was collected, which may come a while after it ended.
    const LocalTime now = end.endedAt == std::chrono::system_clock::time_point{}
        ? clock_.now()
        : clock_.at(std::chrono::floor<std::chrono::seconds>(end.endedAt));
    // Moved out before the erase, which destroys the entry; the task's number and name are still
    // needed for the history line and the listener.
    const StartedTask task = std::move(found->second);
    started_.erase(found);
    record({.kind = HistoryEvent::Kind::End, .time = isoSecond(now), .taskNo = task.taskNo, .name = task.name, .processId = end.processId, .detail = how, .seconds = end.ran.count() / 1000.0, .outputFile = end.outputFile});
    // The end is recorded either way, but a program that was stopped on purpose is not told of as
    // a failure, although it usually ends by a signal or with a nonzero status.
    if ((end.bySignal || end.status != 0) && !stopped)
        tellFailure(task.taskNo, task.name, how, now);
}

void HistoryRecorder::recordMissed(int taskNo, const std::string &name, const LocalTime &due)
{
    // The line carries the minute that was missed, not the moment it was noticed: a due time of
    // 09:30:17 is recorded as 09:30:00.
    LocalTime minute = due;
    minute.second = 0;
    record({HistoryEvent::Kind::Missed, isoSecond(minute), taskNo, name, 0, {}, 0});
    if (decisions_)
        decisions_(isoMinute(minute) + ": task " + std::to_string(taskNo) + " (" + name
                   + "): missed: its minute passed with no scheduler to start it");
}

void HistoryRecorder::recordSkipped(int taskNo, const std::string &name, int processId)
{
    record({.kind = HistoryEvent::Kind::Skipped, .time = isoSecond(clock_.now()), .taskNo = taskNo, .name = name, .processId = processId, .detail = "still running"});
}

// Adds only the line about the stop. The entry in started_ stays, so that recordEnd can still
// record the end of the process.
void HistoryRecorder::recordStop(int taskNo, const std::string &name, int processId,
                                 const std::string &why)
{
    record({.kind = HistoryEvent::Kind::Stop, .time = isoSecond(clock_.now()), .taskNo = taskNo, .name = name, .processId = processId, .detail = why});
}

void HistoryRecorder::tellFailure(int taskNo, const std::string &name, const std::string &result,
                                  const LocalTime &time) const
{
    if (failureListener_)
        failureListener_({taskNo, name, result, time});
}

// Far more than a day of busy minutes; past it the oldest kept lines give way.
constexpr std::size_t kMaxKept = 20000;

void HistoryRecorder::record(const HistoryEvent &event)
{
    // Making room before adding keeps the queue at kMaxKept lines or fewer, however long the
    // history stays out of reach.
    if (kept_.size() >= kMaxKept) {
        kept_.pop_front();
        tellOutcome({"more lines than can be kept while it cannot be written", ""});
    }
    // The new event goes behind the lines already kept and is not written directly, or it would
    // overtake them in the history.
    kept_.push_back(event);
    writeKept();
}

// While lines are kept the history is tried without waiting, so that a lock held by a stopped
// copy costs the tick one wait, not one for every line.
void HistoryRecorder::writeKept()
{
    // Only an outcome marked later leaves the line at the front and ends the loop. After any
    // other, success or error, the line is removed, so one that cannot be written does not hold up
    // those behind it.
    while (!kept_.empty()) {
        const HistoryAppend appended = history_.append(
            kept_.front(), keeping_ ? std::chrono::milliseconds(0) : kHistoryLockWait);
        if (appended.later) {
            if (!keeping_)
                std::fprintf(stderr,
                             "quillmorrow: the history cannot be written for now (%s); its lines "
                             "are kept and written as soon as it can be\n",
                             appended.error.c_str());
            // Makes the following tries go without waiting and silences the message above until
            // the queue has been emptied.
            keeping_ = true;
            return;
        }
        kept_.pop_front();
        tellOutcome(appended);
    }
    if (keeping_)
        std::fprintf(stderr, "quillmorrow: the history has taken the lines kept for it\n");
    keeping_ = false;
}

// Keeps stderr from filling up with one message per line. A notice is printed once in the
// recorder's lifetime, and an error only when it differs from the last one. A success clears the
// remembered error, so the same trouble is told of again if it returns.
void HistoryRecorder::tellOutcome(const HistoryAppend &appended)
{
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
