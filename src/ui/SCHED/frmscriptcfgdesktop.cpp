// The main window beside other copies of the program: brought back by a later start, and its
// list kept to the settings file as other copies and other programs change it.

#include "ui/SCHED/frmscriptcfg.h"

#include "platform/profile.h"
#include "store/loadtasks.h"
#include "store/taskfile.h"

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

void frmScriptcfg::refreshTasks()
{
    const std::string selected = selectedTaskName();
    LoadTasks(state_, *this);
    rememberTaskNames();
    if (selected.empty())
        return;
    for (int row = 0; row < static_cast<int>(loadedNames_.size()); ++row) {
        if (loadedNames_[row] == selected) {
            lstTasks_->setCurrentRow(row);
            return;
        }
    }
}

// The list's lines begin with the task's name; names read from a file that has changed
// since the list was loaded no longer match the lines, and are not used.
void frmScriptcfg::rememberTaskNames()
{
    const IniDocument doc = readProfile(state_.settingsFile());
    const int count = taskCountIn(doc);
    loadedNames_.clear();
    for (int i = 1; i <= count; ++i)
        loadedNames_.push_back(profileString(doc, kGeneral, taskKey(i), "", kTextCapacity));
}

std::string frmScriptcfg::selectedTaskName() const
{
    const int row = selectedTask() - 1;
    if (row < 0 || row >= static_cast<int>(loadedNames_.size()))
        return {};
    const std::string &name = loadedNames_[row];
    const std::string line = lstTasks_->item(row)->text().toStdString();
    return line.starts_with(name + " ") ? name : std::string();
}

}  // namespace quill
