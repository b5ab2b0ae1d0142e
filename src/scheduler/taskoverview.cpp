/*
 * Joins the loaded table, the computed next starts and the recorded last starts into one record
 * per task.
 */
#include "scheduler/taskoverview.h"

#include "scheduler/nextstart.h"

namespace quill {

std::vector<TaskOverview> taskOverviews(const AppState &state, const IniDocument &settings,
                                        int count, const LastStarts &last, const Clock &clock)
{
    // Indexed below by task number, not by row position, so it must reach index `count`.
    const auto next = nextStarts(state, settings, count, clock);
    std::vector<TaskOverview> tasks;
    for (const TaskRow row : state.table.rows(count)) {
        TaskOverview task{row.taskNo(), row.name(), row.desc(), next[row.taskNo()], {}, {}, row.paused()};
        task.options = row.options();
        task.policy = row.policy();
        // Matched by name; a task with no recorded start keeps empty texts and running false.
        if (const auto found = last.find(task.name); found != last.end()) {
            task.lastStart = found->second.time;
            task.lastResult = found->second.result;
            task.running = found->second.running;
        }
        tasks.push_back(std::move(task));
    }
    return tasks;
}

bool startedProgramRuns(const HistoryEvent &start, const Clock &clock, const ProcessAge &processAge)
{
    const auto age = processAge(start.processId);
    // The system can give an old process id to another program, so existing is not enough: the age
    // must also fit the recorded start.
    return age && isStartedProgram(*age, start.time, clock.now());
}

}  // namespace quill
