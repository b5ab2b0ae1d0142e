#include "scheduler/taskoverview.h"

#include "scheduler/nextstart.h"

namespace quill {

std::vector<TaskOverview> taskOverviews(const AppState &state, const IniDocument &settings,
                                        int count, const LastStarts &last, const Clock &clock)
{
    const TaskTable &table = state.table;
    const auto next = nextStarts(state, settings, count, clock);
    std::vector<TaskOverview> tasks;
    for (int i = 1; i <= count && i < static_cast<int>(table.TaskName.size()); ++i) {
        TaskOverview task{i, table.TaskName[i], table.TaskDesc[i], next[i], {}, {},
                          table.TaskPaused[i] != 0};
        if (const auto found = last.find(task.name); found != last.end()) {
            task.lastStart = found->second.time;
            task.lastResult = found->second.result;
        }
        tasks.push_back(std::move(task));
    }
    return tasks;
}

bool startedProgramRuns(const HistoryEvent &start, const Clock &clock, const ProcessAge &processAge)
{
    const auto age = processAge(start.processId);
    return age && isStartedProgram(*age, start.time, clock.now());
}

}  // namespace quill
