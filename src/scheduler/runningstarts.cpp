/*
 * Rebuilds from the history's events which tasks have a program running, and stops one on request.
 * The events must come oldest first, as a later start of a task replaces the earlier one and an
 * end closes only the start with its process id. stopRunningTask makes this reckoning afresh at
 * each call, then records the stop and sends the signal.
 */
#include "scheduler/runningstarts.h"

#include "platform/launch/processstop.h"
#include "platform/text/translation.h"
#include "scheduler/taskoverview.h"

#include <csignal>

namespace quill {

RunningStarts runningStarts(const std::vector<HistoryEvent> &events, const Clock &clock,
                            const ProcessAge &processAge)
{
    RunningStarts open;
    for (const HistoryEvent &e : events) {
        if (e.kind == HistoryEvent::Kind::Start)
            open[e.name] = e;
        else if (e.kind == HistoryEvent::Kind::End)
            if (const auto found = open.find(e.name);
                found != open.end() && found->second.processId == e.processId)
                open.erase(found);
    }
    // A start without an end line may be left from a copy that died before it could write one, so
    // the process itself is asked as well.
    std::erase_if(open, [&](const auto &entry) { return !startedProgramRuns(entry.second, clock, processAge); });
    return open;
}

std::string recordedStopOf(const std::vector<HistoryEvent> &events, const HistoryEvent &start)
{
    std::string why;
    bool after = false;
    for (const HistoryEvent &e : events) {
        // Process ids come round again. Another start with the same id turns `after` off, so that
        // a later program's stop is not taken for this one's.
        if (e.kind == HistoryEvent::Kind::Start && e.processId == start.processId)
            after = e.time == start.time;
        else if (after && e.kind == HistoryEvent::Kind::Stop && e.processId == start.processId)
            why = e.detail;
    }
    return why;
}

namespace {

// Said in the user's language, as the window and the command line show it as it is.
std::string notRunning(const std::string &name)
{
    return withArgs(translated("quill::checks", QT_TRANSLATE_NOOP("quill::checks", "task '%1' is not running")),
                    {name});
}

}  // namespace

TaskStop stopRunningTask(const HistoryFile &history, const std::string &name, const Clock &clock,
                         const ProcessAge &processAge)
{
    const RunningStarts running = runningStarts(history.read(), clock, processAge);
    const auto found = running.find(name);
    if (found == running.end())
        return {0, notRunning(name)};
    const HistoryEvent &start = found->second;
    const HistoryEvent stop{.kind = HistoryEvent::Kind::Stop, .time = isoSecond(clock.now()), .taskNo = start.taskNo, .name = start.name, .processId = start.processId, .detail = kStoppedByUser};
    // The line goes first, so that whoever records the end knows the signal was ours.
    if (const HistoryAppend appended = history.append(stop); !appended)
        return {0, translatedMessage("quill::checks", QT_TRANSLATE_NOOP("quill::checks", "the stop could not be recorded") + std::string(": ") + appended.error)};
    // The program can end between the check above and the signal; a signal that cannot be sent is
    // told as a task that is not running.
    if (!signalProgram(start.processId, SIGTERM))
        return {0, notRunning(name)};
    return {start.processId, ""};
}

}  // namespace quill
