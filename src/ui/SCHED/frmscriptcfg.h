#pragma once
// The main window: the task list, the column of seven command buttons and the one-second
// timer tmrSched that drives the scheduling tick. Making the window runs the start-up sequence;
// the window is then centred and ready to show.

#include "platform/clock.h"
#include "platform/launcher.h"
#include "scheduler/tick.h"
#include "store/appstate.h"
#include "store/tasklistview.h"

#include <QWidget>

#include <array>
#include <string>

class QListWidget;
class QPushButton;

namespace quill {

class SecondTimer;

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

    // `appDir` is the program's folder (where QUILLMO.INI lives). The tick reads `clock` and
    // starts programs through `launcher`; both must outlive the window.
    frmScriptcfg(AppState &state, Launcher &launcher, const Clock &clock,
                 const std::string &appDir, QWidget *parent = nullptr);
    ~frmScriptcfg() override;

    QListWidget *lstTasks() const { return lstTasks_; }
    QPushButton *cmd(int index) const { return cmd_.at(index); }
    SecondTimer *tmrSched() const { return tmrSched_; }
    AppState &state() const { return state_; }
    Launcher &launcher() const { return launcher_; }
    SchedulingTick &tick() { return tick_; }

    // TaskListView, on lstTasks and cmd(1) to cmd(3).
    void clearTasks() override;
    void appendTask(const std::string &line) override;
    int taskCount() const override;
    void setSelectionCommandsEnabled(bool enabled) override;

private:
    void createControls();
    void createTaskList();
    void createButtons();
    void arrangeTabOrder();
    void centreOnScreen();
    void startSchedule();
    void lstTasks_Click();

    AppState &state_;
    Launcher &launcher_;
    SchedulingTick tick_;
    QListWidget *lstTasks_ = nullptr;
    std::array<QPushButton *, kCommandCount> cmd_{};
    SecondTimer *tmrSched_ = nullptr;
};

// Where a window of outer size `outer` stands when centred on `screen`: first the top, then
// the left, each half the screen less half the window.
QPoint centredPosition(const QRect &screen, const QSize &outer);

}  // namespace quill
