// The main window beside other copies of the program: brought back by a later start, and its
// list kept to the settings file as other copies and other programs change it.

#include "ui/SCHED/frmscriptcfg.h"

#include "store/loadtasks.h"

#include <QListWidget>

namespace quill {

void frmScriptcfg::bringToFront()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    raiseOpenEditor();
}

void frmScriptcfg::showTask(int taskNo)
{
    bringToFront();
    if (taskNo >= 1 && taskNo <= taskCount())
        lstTasks_->setCurrentRow(taskNo - 1);
}

void frmScriptcfg::refreshTasks()
{
    const std::optional<PickedTask> picked = pickedTask();
    LoadTasks(state_, *this);
    if (!picked)
        return;
    for (int number = 1; number <= taskCount(); ++number) {
        if (state_.table.TaskName.at(number) == picked->name) {
            lstTasks_->setCurrentRow(number - 1);
            return;
        }
    }
}

}  // namespace quill
