#pragma once
// What the task store and the scheduler need of the main window: its task list and the
// enabled state of "&Delete Task", "&Edit Task" and "&Run Task". The main window implements it
// with its widgets; the windowless run and the tests use PlainTaskList.

#include <string>
#include <vector>

namespace quill {

class TaskListView {
public:
    virtual ~TaskListView() = default;
    virtual void clearTasks() = 0;
    // LoadTasks has entered the line's task into the table when it appends the line.
    virtual void appendTask(const std::string &line) = 0;
    virtual int taskCount() const = 0;
    virtual void setSelectionCommandsEnabled(bool enabled) = 0;
};

class PlainTaskList : public TaskListView {
public:
    void clearTasks() override { lines.clear(); }
    void appendTask(const std::string &line) override { lines.push_back(line); }
    int taskCount() const override { return static_cast<int>(lines.size()); }
    void setSelectionCommandsEnabled(bool enabled) override { selectionCommandsEnabled = enabled; }

    std::vector<std::string> lines;
    bool selectionCommandsEnabled = true;
};

}  // namespace quill
