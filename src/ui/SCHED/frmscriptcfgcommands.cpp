// The seven task commands of the main window and the end of the program.

#include "ui/SCHED/frmscriptcfg.h"

#include "scheduler/runtask.h"
#include "store/loadtasks.h"
#include "store/taskdelete.h"
#include "ui/SCHED/secondtimer.h"
#include "ui/SCHEDABT/frmabout.h"
#include "ui/SCHEDED/frmedit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

namespace quill {
namespace {

QString q(const std::string &text) { return QString::fromStdString(text); }

}  // namespace

void frmScriptcfg::setUpCommands()
{
    showMessage_ = [this](const QString &text) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quillmorrow"), text, QMessageBox::Ok,
                        this);
        box.exec();
    };
    for (int i = 0; i < kCommandCount; ++i)
        connect(cmd_[i], &QPushButton::clicked, this, [this, i] { cmd_Click(i); });
}

void frmScriptcfg::setMessageSink(MessageSink sink) { showMessage_ = std::move(sink); }

frmEdit *frmScriptcfg::editor() const { return editor_; }

frmAbout *frmScriptcfg::about() const { return about_; }

void frmScriptcfg::cmd_Click(int index)
{
    static constexpr std::array<void (frmScriptcfg::*)(), kCommandCount> kCommands = {
        &frmScriptcfg::newTask,             // "&New Task"
        &frmScriptcfg::deleteSelectedTask,  // "&Delete Task"
        &frmScriptcfg::editTask,            // "&Edit Task"
        &frmScriptcfg::runSelectedTask,     // "&Run Task"
        &frmScriptcfg::goInvisible,         // "&Invisible"
        &frmScriptcfg::showAbout,           // "&About"
        &frmScriptcfg::exitProgram,         // "E&xit"
    };
    if (index >= 0 && index < kCommandCount)
        (this->*kCommands[index])();
}

void frmScriptcfg::newTask()
{
    if (raiseOpenEditor())
        return;
    const int count = taskCount();
    if (count >= kMaxTasks) {
        showMessage_(QStringLiteral("A maximum of 100 Tasks is allowed. You cannot add any more."));
        return;
    }
    showEditor(1, count + 1);
}

// One atomic replacement of the file; on failure the file, the list and the selection stay as
// they were, so the user can read why and try again.
void frmScriptcfg::deleteSelectedTask()
{
    const int taskNo = selectedTask();
    if (taskNo == 0 || editorOpen())
        return;
    if (const ProfileStatus status = deleteTask(state_, taskNo); !status) {
        showMessage_(QStringLiteral("The task was not deleted: ") + q(status.error));
        return;
    }
    LoadTasks(state_, *this);
}

void frmScriptcfg::editTask()
{
    if (raiseOpenEditor())
        return;
    const int taskNo = selectedTask();
    if (taskCount() > 0 && taskNo > 0)
        showEditor(0, taskNo);
}

// Whatever the task's time and rule. The tick stays silent about a failure; here the user
// pressed the button and is told.
void frmScriptcfg::runSelectedTask()
{
    const int taskNo = selectedTask();
    if (taskNo == 0)
        return;
    const LaunchResult result = RunTask(state_, taskNo, launcher_);
    if (!result.started)
        showMessage_(QStringLiteral("Task %1 could not be started: %2").arg(taskNo).arg(q(result.reason)));
}

// Nothing shows the window again; the timer goes on.
void frmScriptcfg::goInvisible() { hide(); }

void frmScriptcfg::showAbout() { about_ = frmAbout::showAbout(this); }

// Ends at once: the editor is discarded unsaved (its frame-close path, which writes nothing),
// the About box closes, the timer stops, and the event loop ends.
void frmScriptcfg::exitProgram()
{
    if (exiting_)
        return;
    exiting_ = true;
    tmrSched_->stop();
    if (editor_)
        editor_->close();
    if (about_)
        about_->close();
    hide();
    QCoreApplication::quit();
}

void frmScriptcfg::closeEvent(QCloseEvent *event)
{
    exitProgram();
    event->accept();
}

void frmScriptcfg::showEditor(int newTask, int taskNo)
{
    state_.NewTask = newTask;
    state_.EditTaskNo = taskNo;
    editor_ = new frmEdit(state_, *this, clock_, this);
    connect(editor_, &QDialog::finished, this, &frmScriptcfg::applySelectionCommands);
    editor_->show();
    applySelectionCommands();
}

// A closed editor lingers hidden until it is deleted; it no longer counts as open.
bool frmScriptcfg::editorOpen() const { return editor_ && editor_->isVisible(); }

bool frmScriptcfg::raiseOpenEditor()
{
    if (!editorOpen())
        return false;
    editor_->raise();
    editor_->activateWindow();
    return true;
}

// The selected line's task number, or 0 when no line is selected.
int frmScriptcfg::selectedTask() const
{
    const QList<QListWidgetItem *> selected = lstTasks_->selectedItems();
    return selected.isEmpty() ? 0 : lstTasks_->row(selected.first()) + 1;
}

// A delete while the editor is open would renumber the task under it.
void frmScriptcfg::applySelectionCommands()
{
    cmd_[DeleteCommand]->setEnabled(selectionArmed_ && !editorOpen());
    cmd_[EditCommand]->setEnabled(selectionArmed_);
    cmd_[RunCommand]->setEnabled(selectionArmed_);
}

}  // namespace quill
