// The main window beside other copies of the program: brought back by a later start, and its
// list kept to the settings file as other copies and other programs change it.

#include "ui/SCHED/frmscriptcfg.h"

#include "store/loadtasks.h"

#include <QListWidget>

#include <algorithm>

namespace quill {

void frmScriptcfg::bringToFront()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    raiseOpenEditor();
}

// The list stays scrolled where it was, so the reload that follows every save, this copy's own
// too, does not take the user back to the first line.
void frmScriptcfg::refreshTasks()
{
    const std::optional<PickedTask> picked = pickedTask();
    const int topLine = lstTasks_->row(lstTasks_->itemAt(0, 0));
    LoadTasks(state_, *this);
    if (QListWidgetItem *line = lstTasks_->item(std::min(topLine, taskCount() - 1)))
        lstTasks_->scrollToItem(line, QAbstractItemView::PositionAtTop);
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
