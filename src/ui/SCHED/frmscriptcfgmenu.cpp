// The context menu of a task's line: the line's commands in one place, with the pause, the
// stop of a running program and the history; and the history window.

#include "ui/SCHED/frmscriptcfg.h"

#include "platform/launch/processstop.h"
#include "scheduler/runningstarts.h"
#include "store/history.h"
#include "store/taskflags.h"
#include "ui/SCHED/historywindow.h"
#include "ui/SCHED/pausedmark.h"
#include "platform/launch/processinfo.h"

#include <QListWidget>
#include <QMenu>
#include <QShortcut>
#include <QTimer>

#include <csignal>

namespace quill {

void frmScriptcfg::createTaskMenu()
{
    lstTasks_->setItemDelegate(new PausedMark(lstTasks_));
    lstTasks_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lstTasks_, &QWidget::customContextMenuRequested, this, &frmScriptcfg::showTaskMenu);
    // The menu key's other form, which desktops offer where a keyboard has no menu key.
    auto *menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), lstTasks_, nullptr, nullptr,
                                  Qt::WidgetShortcut);
    menuKey->setObjectName("menuKey");
    connect(menuKey, &QShortcut::activated, this, &frmScriptcfg::showTaskMenuOfCurrentLine);
    auto *historyKey = new QShortcut(QKeySequence(tr("Ctrl+H")), this);
    historyKey->setObjectName("historyKey");
    connect(historyKey, &QShortcut::activated, this, &frmScriptcfg::showHistory);
}

// The line under the pointer is selected first, so every entry acts on the line the user sees
// the menu at, as the buttons do.
void frmScriptcfg::showTaskMenu(const QPoint &at)
{
    QListWidgetItem *line = lstTasks_->itemAt(at);
    if (!line)
        return;
    lstTasks_->setCurrentItem(line);
    QMenu *menu = taskMenu(line->data(kPausedRole).toBool());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(lstTasks_->viewport()->mapToGlobal(at));
}

// At the line that has the focus, as the menu key opens it.
void frmScriptcfg::showTaskMenuOfCurrentLine()
{
    QListWidgetItem *line = lstTasks_->currentItem();
    if (!line)
        return;
    lstTasks_->scrollToItem(line);
    showTaskMenu(lstTasks_->visualItemRect(line).center());
}

QMenu *frmScriptcfg::taskMenu(bool paused)
{
    auto *menu = new QMenu(this);
    menu->setObjectName("taskMenu");
    menu->addAction(tr("&Edit"), this, [this] { cmd_Click(EditCommand); });
    menu->addAction(tr("&Run"), this, [this] { cmd_Click(RunCommand); });
    QAction *stop = menu->addAction(tr("&Stop"), this, &frmScriptcfg::stopPickedTask);
    const std::optional<PickedTask> picked = pickedTask();
    stop->setEnabled(picked
                     && runningStarts(HistoryFile(historyFileFor(state_.settingsFile())).read(), clock_, processAgeSeconds)
                            .contains(picked->name));
    menu->addAction(paused ? tr("Res&ume") : tr("&Pause"), this, [this, paused] { setPaused(!paused); });
    menu->addSeparator();
    menu->addAction(tr("&History…"), this, &frmScriptcfg::showHistory);
    return menu;
}

// A change of the file, as from the command line: every copy reloads it, this one at once.
void frmScriptcfg::setPaused(bool paused)
{
    const std::optional<PickedTask> picked = pickedTask();
    if (!picked)
        return;
    const ProfileStatus status = setTaskFlag(state_.settingsFile(), picked->name, kPausedKey, paused);
    if (!status)
        showMessage_((paused ? tr("The task was not paused: ") : tr("The task was not resumed: "))
                     + QString::fromStdString(status.error));
    refreshTasks();
}

// As --stop does, whichever copy started the program: SIGTERM now, SIGKILL if it is still
// there kStopGrace later; the history says "stopped by the user".
void frmScriptcfg::stopPickedTask()
{
    const std::optional<PickedTask> picked = pickedTask();
    if (!picked)
        return;
    const TaskStop stop =
        stopRunningTask(HistoryFile(historyFileFor(state_.settingsFile())), picked->name, clock_, processAgeSeconds);
    if (!stop) {
        showMessage_(tr("The task was not stopped: ") + QString::fromStdString(stop.error));
        return;
    }
    const int processId = stop.processId;
    QTimer::singleShot(std::chrono::milliseconds(kStopGrace), this, [processId] {
        if (programStillThere(processId))
            signalProgram(processId, SIGKILL);
    });
    refreshTasks();
}

HistoryWindow *frmScriptcfg::history() const { return history_; }

void frmScriptcfg::showHistory()
{
    const std::optional<PickedTask> picked = pickedTask();
    if (!history_)
        history_ = new HistoryWindow(historyFileFor(state_.settingsFile()), this);
    history_->showTask(picked ? picked->name : std::string());
    history_->show();
    history_->raise();
    history_->activateWindow();
}

}  // namespace quill
