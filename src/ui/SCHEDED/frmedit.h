#pragma once
// The task editor: one dialog that creates a new task or changes an existing one.
//
// The main window sets NewTask and EditTaskNo, then creates the editor and shows it (modeless):
//     state.NewTask = 1; state.EditTaskNo = list.taskCount() + 1;
//     editor = new frmEdit(state, list, clock, this);  // keep it in a QPointer<frmEdit>
//     editor->show();
// The editor loads its fields once, when it is made. While it is open, showing it again is the
// main window's raise() and activateWindow(); nothing is loaded again. "&Save" (after its checks
// and the write) and "&Cancel" reload the main window's list with LoadTasks and close the editor;
// the frame's close button closes it with neither. A task whose program could not be started
// now (not found along PATH, a file that is not there or cannot run) is saved only once the
// user answers "Save Anyway" to the question that says why: it may be installed later. A
// closed editor deletes itself, so the QPointer becomes null.

#include "store/appstate.h"
#include "store/tasksave.h"
#include "store/tasklistview.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quill {

class Clock;
class DayNumberBar;
class ScheduleOptionsDialog;
struct LocalTime;

class frmEdit : public QDialog {
    Q_OBJECT

public:
    // Runs the open-file dialog, which is set up and starts from the path in the path field.
    // Returns the full path of the chosen file, or an empty text when the user cancelled.
    using FileDialogRunner = std::function<QString(QFileDialog &dialog)>;
    // Shows one message to the user with an OK button.
    using MessageSink = std::function<void(const QString &text)>;
    // Asks the user `question`; `saveAnyway` runs when the answer is "Save Anyway".
    using QuestionSink =
        std::function<void(const QString &question, std::function<void()> saveAnyway)>;

    frmEdit(AppState &state, TaskListView &list, const Clock &clock, QWidget *parent = nullptr);

    // Tests replace the file dialog, which waits for the user, and the message box (by default
    // one that opens and returns at once, ui/messagebox.h), to read what it says.
    void setFileDialogRunner(FileDialogRunner runner);
    void setMessageSink(MessageSink sink);
    void setQuestionSink(QuestionSink sink);

signals:
    // "&Save" wrote the task as number `taskNo` and reloaded the list; the editor closes next.
    void taskSaved(int taskNo);
    // "&More…" made its "Schedule options" dialog, which opens next: the moment to add a
    // section of fields of one's own below its own (ScheduleOptionsDialog::addSection).
    void scheduleOptionsOpening(ScheduleOptionsDialog *dialog);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
    void nameControls();
    void createLabels();
    void createTimeControls();
    void createRuleControls();
    void createDayNumberControls();
    void createProgramControls();
    void createFileDialog();
    void createPreviewControls();
    void placePreviewControls();
    void connectPreview();
    void showPreview();
    void placeControls();
    void applyLook();
    void setTabOrderOfControls();
    void connectControls();
    void centreOnScreen();
    void FillLists();
    void loadTask();
    void loadNewTask();
    void loadExistingTask();
    void loadRule(const IniDocument &doc, const std::string &name);

    void cmdClicked(int index);
    void cmdNowClicked();
    void cmdTodayClicked();
    void cmdBrowseClicked();
    void cmdMoreClicked();
    std::optional<int> taskMinute() const;
    void optSelected(int index);
    void srlmnthdayChanged();

    void showTime(int hour, int minute);
    void showToday(const LocalTime &now);
    void showDate(const QString &day, const QString &month, const QString &year);
    TaskForm taskForm() const;
    std::string programQuestion(const TaskForm &form) const;
    void save();
    void saveAsItStands();
    void cancel();

    AppState &state_;
    TaskListView &list_;
    const Clock &clock_;
    FileDialogRunner runFileDialog_;
    MessageSink showMessage_;
    QuestionSink askQuestion_;
    std::optional<std::string> openedName_;  // an edited task's name as its Task<N> held it

    std::array<QLabel *, 9> lbl{};
    std::array<QLineEdit *, 2> txttim{};
    QLabel *Label2 = nullptr;
    QPushButton *cmdNow = nullptr;
    std::array<QRadioButton *, 3> opt{};
    std::array<QLineEdit *, 3> txtdte{};
    QPushButton *cmdToday = nullptr;
    std::array<QComboBox *, 2> cmbRecur{};
    QLineEdit *txtmnthday = nullptr;
    DayNumberBar *srlmnthday = nullptr;
    QFrame *lne = nullptr;
    QLineEdit *txtPath = nullptr;
    QPushButton *cmdBrowse = nullptr;
    QFileDialog *filDialog = nullptr;
    QLineEdit *txtCmdline = nullptr;
    QComboBox *cmbWindow = nullptr;
    QLineEdit *txtTaskName = nullptr;
    std::array<QPushButton *, 2> cmd{};

    // Below the controls above: the next starts of the rule as the fields stand, and the
    // "start when missed" choice (CatchUp).
    QLabel *lblPreview = nullptr;
    QCheckBox *chkCatchUp = nullptr;
    // Below them: "&More…", which opens the "Schedule options" dialog, and what it was given
    // back (the task's keys as loaded until then); Save writes them, Cancel drops them.
    QPushButton *cmdMore = nullptr;
    ScheduleOptionTexts scheduleOptions_;
    // The task's run policy as it was opened, and as the schedule options' OK last gave it;
    // none until then, which keeps the keys as they stand.
    RunPolicy openedRunPolicy_;
    std::optional<RunPolicy> runPolicy_;
};

}  // namespace quill
