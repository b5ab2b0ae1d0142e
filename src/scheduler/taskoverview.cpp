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
    const TaskTable &table = state.table;
    const auto next = nextStarts(state, settings, count, clock);
    std::vector<TaskOverview> tasks;
    for (int i = 1; i <= count && i < static_cast<int>(table.TaskName.size()); ++i) {
        TaskOverview task{i, table.TaskName[i], table.TaskDesc[i], next[i], {}, {},
                          table.TaskPaused[i] != 0};
        task.policy = i < static_cast<int>(table.TaskPolicy.size()) ? table.TaskPolicy[i] : RunPolicy{};
        if (const auto found = last.find(task.name); found != last.end()) {
            task.lastStart = found->second.time;
            task.lastResult = found->second.result;
            task.running = found->second.running;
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
