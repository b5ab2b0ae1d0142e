// The main window beside other copies of the program: brought back by a later start, and its
// list kept to the settings file as other copies and other programs change it.

#include "ui/SCHED/frmscriptcfg.h"

#include "store/loadtasks.h"
#include "minute/startup.h"
#include "ui/SCHEDED/ruletexts.h"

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
    const std::vector<LoadProblem> problems = loadProblems_.unsaid(LoadTasks(state_, *this));
    tellLoadProblems(problems);
    showLoadProblems(problems);
    if (!picked)
        return;
    for (int number = 1; number <= taskCount(); ++number) {
        if (state_.table.TaskName.at(number) == picked->name) {
            lstTasks_->setCurrentRow(number - 1);
            return;
        }
    }
}

// One message for all of them, the first few in full: a badly damaged file can have thousands.
void frmScriptcfg::showLoadProblems(const std::vector<LoadProblem> &problems)
{
    constexpr std::size_t kShown = 10;
    if (problems.empty())
        return;
    QString text = tr("The settings file %1 has problems:").append(QLatin1Char('\n')).arg(QString::fromStdString(state_.settingsFile()));
    for (std::size_t i = 0; i < problems.size() && i < kShown; ++i)
        text += QStringLiteral("\n") + checkMessage(problems[i].detail);
    if (problems.size() > kShown)
        text += QStringLiteral("\n") + tr("… and %1 more.").arg(problems.size() - kShown);
    showMessage_(text);
}

}  // namespace quill
