// The seven task commands of the main window and the end of the program.

#include "ui/SCHED/frmscriptcfg.h"

#include "platform/ini/profile.h"
#include "platform/instance/settingsplace.h"
#include "scheduler/runtask.h"
#include "store/loadtasks.h"
#include "store/taskdelete.h"
#include "store/taskfile.h"
#include "ui/SCHED/historywindow.h"
#include "minute/minutetimer.h"
#include "ui/SCHEDABT/frmabout.h"
#include "ui/SCHEDED/frmedit.h"
#include "ui/SCHEDED/ruletexts.h"
#include "ui/messagebox.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>

namespace quill {
namespace {

QString q(const std::string &text) { return QString::fromStdString(text); }

const char kListChanged[] = QT_TRANSLATE_NOOP(
    "quill::frmScriptcfg", "The task list has changed; nothing was done. Select the task again.");

}  // namespace

void frmScriptcfg::setUpCommands()
{
    showMessage_ = [this](const QString &text) { openMessageBox(this, text); };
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
        showMessage_(QString::fromUtf8(kTooManyTasks));
        return;
    }
    showEditor(1, count + 1);
}

// The check and the change are one replacement of the file under its lock, so no other copy
// of the program can renumber the tasks in between. On a failure the file, the list and the
// selection stay as they were, so the user can read why and try again.
void frmScriptcfg::deleteSelectedTask()
{
    const std::optional<PickedTask> picked = pickedTask();
    if (!picked || editorOpen())
        return;
    bool changed = false;
    const ProfileStatus status = updateProfile(state_.settingsFile(), [&](IniDocument &doc) {
        changed = !stillHolds(doc, *picked);
        return changed ? ProfileStatus::failure({}) : deleteTaskIn(doc, picked->number);
    });
    if (changed)
        reportListChanged();
    else if (!status)
        showMessage_(tr("The task was not deleted: %1").arg(checkMessage(status.error)));
    else
        LoadTasks(state_, *this);
}

void frmScriptcfg::editTask()
{
    if (raiseOpenEditor())
        return;
    const std::optional<PickedTask> picked = pickedTask();
    if (picked && snapshotHolding(*picked))
        showEditor(0, picked->number);
}

// Whatever the task's time and rule, and from the very snapshot that was checked. The tick
// stays silent about a failure; here the user pressed the button and is told.
void frmScriptcfg::runSelectedTask()
{
    const std::optional<PickedTask> picked = pickedTask();
    if (!picked)
        return;
    // Nothing starts from a file that someone else could have changed.
    if (const SettingsTrust trust = settingsTrust(state_.settingsFile()); !trust) {
        showMessage_(checkMessage(trust.error));
        return;
    }
    const std::optional<IniDocument> settings = snapshotHolding(*picked);
    if (!settings)
        return;
    const LaunchResult result = RunTask(*settings, picked->number, launcher_);
    if (!result.started)
        showMessage_(tr("Task %1 (%2) could not be started: %3")
                         .arg(picked->number)
                         .arg(q(picked->name), checkMessage(result.reason)));
}

// The timer goes on; a later start of the program shows the window again (bringToFront).
void frmScriptcfg::goInvisible() { hide(); }

void frmScriptcfg::showAbout() { about_ = frmAbout::showAbout(this); }

// Ends at once: the editor is discarded unsaved (its frame-close path, which writes nothing),
// the About box closes, the timer stops, and the event loop ends.
void frmScriptcfg::exitProgram()
{
    if (exiting_)
        return;
    exiting_ = true;
    if (tmrSched_)
        tmrSched_->stop();
    if (editor_)
        editor_->close();
    if (about_)
        about_->close();
    if (history_)
        history_->close();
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
    connect(editor_, &frmEdit::taskSaved, this, &frmScriptcfg::showSavedTask);
    editor_->show();
    applySelectionCommands();
}

// The reload after a save leaves no line selected; the saved task's line, the new last one for
// a new task, is scrolled into view so the user sees what was saved.
void frmScriptcfg::showSavedTask(int taskNo)
{
    if (QListWidgetItem *line = lstTasks_->item(taskNo - 1))
        lstTasks_->scrollToItem(line);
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

std::optional<frmScriptcfg::PickedTask> frmScriptcfg::pickedTask() const
{
    const QList<QListWidgetItem *> selected = lstTasks_->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    const int number = lstTasks_->row(selected.first()) + 1;
    if (number >= static_cast<int>(state_.table.TaskName.size()))
        return std::nullopt;  // a line the last load did not make
    return PickedTask{number, state_.table.TaskName[number]};
}

bool frmScriptcfg::stillHolds(const IniDocument &doc, const PickedTask &picked) const
{
    return picked.number <= taskCountIn(doc)
        && profileString(doc, kGeneral, taskKey(picked.number), "", kTextCapacity) == picked.name;
}

// The file as it is now, when it still holds the picked task; otherwise the list is reloaded and
// the user told. When the lock cannot be had the file is read without it: writers replace the
// file whole, so a read sees one whole version of it either way.
std::optional<IniDocument> frmScriptcfg::snapshotHolding(const PickedTask &picked)
{
    ProfileSnapshot locked = readProfileLocked(state_.settingsFile());
    IniDocument doc = locked ? std::move(locked.doc) : readProfile(state_.settingsFile());
    if (stillHolds(doc, picked))
        return doc;
    reportListChanged();
    return std::nullopt;
}

void frmScriptcfg::reportListChanged()
{
    LoadTasks(state_, *this);
    showMessage_(tr(kListChanged));
}

// A delete while the editor is open would renumber the task under it.
void frmScriptcfg::applySelectionCommands()
{
    cmd_[DeleteCommand]->setEnabled(selectionArmed_ && !editorOpen());
    cmd_[EditCommand]->setEnabled(selectionArmed_);
    cmd_[RunCommand]->setEnabled(selectionArmed_);
}

}  // namespace quill
