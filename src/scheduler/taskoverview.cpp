#include "scheduler/taskoverview.h"

#include "platform/launch/processinfo.h"
#include "scheduler/nextstart.h"

namespace quill {

std::vector<TaskOverview> taskOverviews(const AppState &state, const IniDocument &settings,
                                        int count, const std::vector<HistoryEvent> &history,
                                        const Clock &clock,
                                        const RunningCheck &isRunning)
{
    const RunningCheck fromProc = [&clock](const HistoryEvent &start) {
        return startedProgramRuns(start, clock);
    };
    return taskOverviews(state, settings, count,
                         lastStarts(history, isRunning ? isRunning : fromProc), clock);
}

std::vector<TaskOverview> taskOverviews(const AppState &state, const IniDocument &settings,
                                        int count, const LastStarts &last, const Clock &clock)
{
    const auto next = nextStarts(state, settings, count, clock);
    std::vector<TaskOverview> tasks;
    for (const TaskRow row : state.table.rows(count)) {
        TaskOverview task{row.taskNo(), row.name(), row.desc(), next[row.taskNo()], {}, {},
                          row.paused()};
        task.options = row.options();
        if (const auto found = last.find(task.name); found != last.end()) {
            task.lastStart = found->second.time;
            task.lastResult = found->second.result;
        }
        tasks.push_back(std::move(task));
    }
    return tasks;
}

bool startedProgramRuns(const HistoryEvent &start, const Clock &clock)
{
    const auto age = processAgeSeconds(start.processId);
    return age && isStartedProgram(*age, start.time, clock.now());
}

}  // namespace quill
