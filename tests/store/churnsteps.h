#pragma once
// The operations that taskchurn and the tests replay: deterministic, so that a test can compute
// the file after every step in a folder of its own.

#include "store/taskdelete.h"
#include "store/tasksave.h"

#include <string>

namespace quill::test {

inline bool saveNewTask(AppState &state, const std::string &name)
{
    TaskForm form;
    form.hour = "13";
    form.minute = "05";
    form.rule = 2;
    form.every = 9;
    form.in = 1;
    form.path = "/usr/bin/true";
    form.cmdLine = "--from " + name;
    form.winStyle = 1;
    form.name = name;
    state.NewTask = 1;
    return saveTask(state, form).result == SaveOutcome::Result::saved;
}

// Every third step deletes the first task; the others add a task named after the step.
inline bool churnStep(AppState &state, int step)
{
    if (step % 3 == 0)
        return bool(deleteTask(state, 1));
    return saveNewTask(state, "Job " + std::to_string(step));
}

}  // namespace quill::test
