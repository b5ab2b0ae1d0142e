#pragma once
// The main window: the task list and the column of seven command buttons. The run loads the
// list and hands the window the scheduling tick, already driven by the minute timer tmrSched
// (app/run/runassembly.h); made, the window is centred and ready to show.
//
// The commands act on the selected line (task s + 1), and only while the file still holds the
// line's task at that number: when another copy of the program or a hand edit has changed the
// list since it was loaded, they reload it and ask the user to select the task again. While the
// task editor is open, "&New Task"
// and "&Edit Task" only bring it to the front and "&Delete Task" is disabled, so the editor
// always saves into the entry it was opened for. The program ends by "E&xit" or by closing this
// window's frame; hiding the window ("&Invisible") leaves the scheduler running, and a later
// start of the program brings it back (bringToFront).

#include "platform/time/clock.h"
#include "platform/ini/inidocument.h"
#include "platform/launch/launcher.h"
#include "minute/tick.h"
#include "store/appstate.h"
#include "store/loadtasks.h"
#include "store/tasklistview.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QListWidget;
class QMenu;
class QPushButton;

namespace quill {

class HistoryWindow;
class FailureMarks;
class MinuteTimer;
class frmAbout;
class frmEdit;

class frmScriptcfg : public QWidget, public TaskListView {
    Q_OBJECT
public:
    // The control array cmd: index = command number.
    enum Command {
        NewTaskCommand,
        DeleteCommand,
        EditCommand,
        RunCommand,
        InvisibleCommand,
        AboutCommand,
        ExitCommand
    };
    static constexpr int kCommandCount = 7;

    // Shows one message to the user with an OK button (by default a message box captioned
    // "Quillmorrow" that opens and returns at once, ui/messagebox.h). Tests replace it to read
    // what it says.
    using MessageSink = std::function<void(const QString &text)>;

    // The window's commands read `clock` and start programs through `launcher`; both must
    // outlive the window.
    frmScriptcfg(AppState &state, Launcher &launcher, const Clock &clock, QWidget *parent = nullptr);
    ~frmScriptcfg() override;

    QListWidget *lstTasks() const { return lstTasks_; }
    QPushButton *cmd(int index) const { return cmd_.at(index); }
    // The run's tick and its timer, once handed over by setSchedule(); else null.
    MinuteTimer *tmrSched() const { return tmrSched_; }
    SchedulingTick *tick() const { return tick_; }
    FailureMarks *failureMarks() const { return failureMarks_; }
    AppState &state() const { return state_; }
    Launcher &launcher() const { return launcher_; }
    frmEdit *editor() const;         // the editor, until it is discarded; else null
    frmAbout *about() const;         // the About box, until it is discarded; else null
    HistoryWindow *history() const;  // the history window, until it is closed; else null

    void setMessageSink(MessageSink sink);

    // The run's first load of the list gave `problems` (already told on standard error and in
    // the log): shown in one message once the event loop runs, and not again by a reload.
    void showStartUpProblems(const std::vector<LoadProblem> &problems);
    // The tick, already driven by `tmrSched`; "E&xit" stops the timer. Both must outlive the
    // window.
    void setSchedule(SchedulingTick &tick, MinuteTimer &tmrSched);

    // The handler of the control array cmd: runs command `index` (a Command).
    void cmd_Click(int index);

    // Shows the window, restored and raised even when it was hidden or minimized; an open
    // editor stays open and comes up above it.
    void bringToFront();
    // The selected line's task paused or resumed (Paused in its section), as the line's context
    // menu does; a failure to write is told.
    void setPaused(bool paused);
    void stopPickedTask();
    // Opens the history window (Ctrl+H, and the line's menu) on the selected task's starts, or
    // every task's when no line is selected; an open one turns to them.
    void showHistory();
    // Brings the window to the front with task `taskNo` selected, when the list has it.
    void showTask(int taskNo);
    // Reloads the list and the table after the settings file changed on disk. The selected
    // task stays selected when the file still names it. A problem of the file that the loads
    // before did not have is told (tellLoadProblems) and shown in one message.
    void refreshTasks();

    // TaskListView, on lstTasks and cmd(1) to cmd(3).
    void clearTasks() override;
    void appendTask(const std::string &line) override;
    int taskCount() const override;
    void setSelectionCommandsEnabled(bool enabled) override;

protected:
    // The frame's close button ends the program as "E&xit" does.
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void createTaskList();
    void createButtons();
    void arrangeTabOrder();
    void centreOnScreen();
    void setUpCommands();
    void lstTasks_Click();
    void createTaskMenu();
    void showTaskMenu(const QPoint &at);
    void showTaskMenuOfCurrentLine();
    QMenu *taskMenu(bool paused);

    void newTask();
    void deleteSelectedTask();
    void editTask();
    void runSelectedTask();
    void goInvisible();
    void showAbout();
    void exitProgram();

    // The selected line's task: its number and the name it was loaded with.
    struct PickedTask {
        int number = 0;
        std::string name;
    };
    std::optional<PickedTask> pickedTask() const;
    bool stillHolds(const IniDocument &doc, const PickedTask &picked) const;
    std::optional<IniDocument> snapshotHolding(const PickedTask &picked);
    void reportListChanged();

    void showLoadProblems(const std::vector<LoadProblem> &problems);

    void showEditor(int newTask, int taskNo);
    void showSavedTask(int taskNo);
    bool editorOpen() const;
    bool raiseOpenEditor();
    void applySelectionCommands();

    AppState &state_;
    Launcher &launcher_;
    const Clock &clock_;
    SchedulingTick *tick_ = nullptr;
    MinuteTimer *tmrSched_ = nullptr;
    MessageSink showMessage_;
    LoadProblemMemory loadProblems_;
    QPointer<frmEdit> editor_;
    QPointer<frmAbout> about_;
    QPointer<HistoryWindow> history_;
    bool selectionArmed_ = false;  // a line of the list is selected
    bool exiting_ = false;
    QListWidget *lstTasks_ = nullptr;
    std::array<QPushButton *, kCommandCount> cmd_{};
    FailureMarks *failureMarks_ = nullptr;
};

// Where a window of outer size `outer` stands when centred on `screen`: first the top, then
// the left, each half the screen less half the window.
QPoint centredPosition(const QRect &screen, const QSize &outer);

}  // namespace quill
