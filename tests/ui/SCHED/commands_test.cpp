// The main window's seven commands, on the real window with a recording launcher.

#include "platform/ini/profile.h"
#include "support/currentdirectory.h"
#include "support/drivenschedule.h"
#include "support/messageboxes.h"
#include "support/recordinglauncher.h"
#include "support/settingsfile.h"
#include "support/tempdir.h"
#include "ui/SCHED/frmscriptcfg.h"
#include "minute/startup.h"
#include "ui/SCHEDABT/frmabout.h"
#include "ui/SCHEDED/frmedit.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quill {
namespace {

// The program path ends in the task's name, so a recorded launch tells which task ran.
// dayNumberTask() alone would give /bin/true to all of them.
test::TaskEntry toolTask(const std::string &name, int day, const char *time = "08:00")
{
    return test::dayNumberTask(name, day, time, "/opt/tools/" + name);
}

// The section of a day-number task, with the blank line after it.
std::string dayNumberSection(const std::string &name, int day, const char *time = "08:00")
{
    // sectionOf() ends after WinStyle=1 with a single line break; the extra one separates sections
    // that tests join by hand.
    return test::sectionOf(toolTask(name, day, time)) + "\n";
}

// `count` day-number tasks T1, T2 … at 08:00.
std::string settingsWith(int count)
{
    // 1 + i % 28 keeps the day between 1 and 28 for any count: T27 gets 28, T28 gets 1, and T99
    // gets 16 (99 % 28 is 15).
    return test::settingsWith(test::numberedTasks(
        count, [](const std::string &name, int i) { return toolTask(name, 1 + i % 28); }));
}

// A, B and C; A was due once, years ago; C is due on the 5th at 08:00.
const std::string kThreeTasks =
    "[General]\nNoTasks=3\nTask1=A\nTask2=B\nTask3=C\n\n"
    "[A]\nType=1\nDateDay=5\nDateMonth=3\nDateYear=1990\nTime=09:30\nPath=/opt/tools/a\n"
    "CmdLine=--once\nWinStyle=1\n\n"
    + dayNumberSection("B", 6, "17:00") + dayNumberSection("C", 5);

// Wednesday 5 March 1997, 08:00:00.
constexpr LocalTime kDueTime{1997, 3, 5, 4, 8, 0, 0};

// An exit code that differs from the 0 of a normal end, so a test can tell the watchdog's exit
// from the program's own.
constexpr int kStillRunning = 77;

// What follows the first blank line of kThreeTasks, that is, from "[A]" on. A test can put another
// [General] in front of it. It must be defined after kThreeTasks, because strings in one source
// file are initialised in the order they are defined.
const std::string kSectionsABC = kThreeTasks.substr(kThreeTasks.find("\n\n") + 2);

// The text expected when the picked line no longer matches the settings file.
const QString kListChanged =
    QStringLiteral("The task list has changed; nothing was done. Select the task again.");

}  // namespace

// A test calls open() first, which builds a fresh folder, settings file, window and schedule; the
// helpers use these and have nothing to work on before that. The test then presses the window's
// buttons and checks the file on disk, state_, the recorded launches and messages_. One object
// serves all tests, so whatever open() does not rebuild has to be emptied in cleanup().
class CommandsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and after each row of its data, also when the
    // test has failed.
    void cleanup();

    void newTaskUpToTheLimit_data();
    void newTaskUpToTheLimit();
    void selectionCommandsFollowLoadsAndClicks();
    void commandsWithoutASelectedLineDoNothing_data();
    void commandsWithoutASelectedLineDoNothing();
    void editOpensTheSelectedTask();
    void commandsActOnlyOnThePickedTask_data();
    void commandsActOnlyOnThePickedTask();
    void runStartsAPastOnceTaskAndKeepsIt();
    void runThatCannotStartTellsTheUser();
    void tickThatCannotStartStaysSilent();
    void invisibleHidesAndTheTickGoesOn();
    void hiddenProgramOutlivesItsOtherWindows();
    void openEditorHoldsItsTask();
    void deleteIsBackWhenTheEditorCloses_data();
    void deleteIsBackWhenTheEditorCloses();
    void deleteMovesTheLaterNamesDown();
    void deleteOfTheOnlyTask();
    void failedDeleteChangesNothing_data();
    void failedDeleteChangesNothing();
    void aboutIsOneBoxCentredWhenLoaded();
    void exitDiscardsTheEditorAndEnds_data();
    void exitDiscardsTheEditorAndEnds();
    void messageBoxNeverOutlivesTheWindow_data();
    void messageBoxNeverOutlivesTheWindow();

private:
    // With `realMessageBoxes` the window keeps its own message boxes, and messages_ gets nothing
    // from it.
    frmScriptcfg *open(const std::string &settings, bool realMessageBoxes = false);
    void showActive();
    void clickLine(int row, Qt::KeyboardModifiers modifiers = {});
    frmEdit *openEditorOn(int row);
    QPushButton *cmd(int index) const { return window_->cmd(index); }
    QStringList lines() const;
    // Read from the disk at each call, so comparing two results shows whether a command wrote to
    // the file in between.
    std::string file() const { return dir_->read("QUILLMO.INI"); }
    std::string general(const std::string &key) const
    {
        return GetPrivateProfileString("General", key, "<none>", 250, dir_->file("QUILLMO.INI"));
    }
    int runEventLoop(const std::function<void()> &script, int watchdogMs);

    // Members are destroyed in reverse order. The window is built on state_, launcher_ and clock_,
    // and the schedule on the window, so each must stay declared after what it uses.
    std::unique_ptr<test::TempDir> dir_;
    AppState state_;
    test::RecordingLauncher launcher_;
    FixedClock clock_{kDueTime};
    std::unique_ptr<frmScriptcfg> window_;
    std::unique_ptr<test::DrivenSchedule> schedule_;
    // Texts from the main window and from the editor, in the order they came; the editor's begin
    // with "editor: ".
    QStringList messages_;
};

frmScriptcfg *CommandsTest::open(const std::string &settings, bool realMessageBoxes)
{
    // The settings file has to be written before startUp() loads it, and state_ starts empty so
    // that nothing stays from the previous test.
    dir_ = std::make_unique<test::TempDir>();
    dir_->write("QUILLMO.INI", settings);
    state_ = AppState{};
    test::useSettingsOf(state_, *dir_);
    window_ = std::make_unique<frmScriptcfg>(state_, launcher_, clock_);
    // This comes before the message sink is set, so start-up problems are not recorded in
    // messages_ and a test begins with an empty list.
    window_->showStartUpProblems(startUp(state_, *window_, dir_->dir()));
    if (!realMessageBoxes)
        window_->setMessageSink([this](const QString &text) { messages_ << text; });
    // The clock stands at C's minute, so the timer's first wakeup would start C while a test
    // is busy with another command; the tests of the tick call it themselves.
    schedule_ = std::make_unique<test::DrivenSchedule>(*window_, state_, clock_, launcher_);
    schedule_->tmrSched.stop();
    return window_.get();
}

void CommandsTest::showActive()
{
    // The tests that click lines in the list mostly call this first, so that the window is shown
    // and has the focus as it would for a user.
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void CommandsTest::clickLine(int row, Qt::KeyboardModifiers modifiers)
{
    // A real mouse click in the middle of the line, so that the selection changes the way it does
    // for a user. Rows count from 0 and tasks from 1: row 1 is task 2. ControlModifier on a
    // selected line clears it.
    QListWidget *list = window_->lstTasks();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                      list->visualItemRect(list->item(row)).center());
}

frmEdit *CommandsTest::openEditorOn(int row)
{
    // The result is null when the window refused to open an editor, so callers check it before
    // they use it.
    clickLine(row);
    cmd(frmScriptcfg::EditCommand)->click();
    frmEdit *editor = window_->editor();
    if (editor)
        editor->setMessageSink([this](const QString &text) { messages_ << "editor: " + text; });
    return editor;
}

QStringList CommandsTest::lines() const
{
    QStringList texts;
    for (int i = 0; i < window_->lstTasks()->count(); ++i)
        texts << window_->lstTasks()->item(i)->text();
    return texts;
}

// Runs the application's own event loop, as the program does, until something ends it; the
// watchdog ends it with kStillRunning.
int CommandsTest::runEventLoop(const std::function<void()> &script, int watchdogMs)
{
    // The script is queued and runs only once exec() has started. Called directly, an exit in it
    // would come before there is a loop to end.
    QTimer::singleShot(0, this, script);
    QTimer::singleShot(watchdogMs, this, [] { QCoreApplication::exit(kStillRunning); });
    return QApplication::exec();
}

void CommandsTest::cleanup()
{
    // A test may have discarded the window itself, as the "window discarded" row does; then there
    // is nothing to close.
    if (window_) {
        QPointer<frmEdit> editor = window_->editor();
        QPointer<frmAbout> about = window_->about();
        window_->close();
        // QPointer becomes null when its object is deleted. The editor and the about box may be
        // deleted only by the event loop, so this waits for it before the window goes.
        QTRY_VERIFY(editor.isNull() && about.isNull());
    }
    // The schedule refers to the window, so it goes first; the folder goes last, when nothing is
    // left that uses its file.
    schedule_.reset();
    window_.reset();
    dir_.reset();
    // The launcher lives as long as the test object. Without this, its launches and a set failWith
    // would carry over into the next test.
    launcher_.launches.clear();
    launcher_.failWith.clear();
    messages_.clear();
}

void CommandsTest::newTaskUpToTheLimit_data()
{
    // The rows stand on both sides of the limit: with 99 tasks the new one is number 100, and with
    // 100 tasks there is no room.
    QTest::addColumn<int>("tasks");
    QTest::addColumn<bool>("opens");
    QTest::newRow("no tasks: task 1") << 0 << true;
    QTest::newRow("99 tasks: task 100") << 99 << true;
    QTest::newRow("100 tasks: refused") << 100 << false;
}

void CommandsTest::newTaskUpToTheLimit()
{
    QFETCH(int, tasks);
    QFETCH(bool, opens);
    open(settingsWith(tasks));
    QCOMPARE(window_->taskCount(), tasks);
    // A number that no task has. If it is still there after the click, the command was refused
    // before it touched the editor's state.
    state_.EditTaskNo = -7;
    cmd(frmScriptcfg::NewTaskCommand)->click();
    QCOMPARE(window_->editor() != nullptr, opens);
    if (opens) {
        QVERIFY(window_->editor()->isVisible());
        QCOMPARE(state_.NewTask, 1);
        QCOMPARE(state_.EditTaskNo, tasks + 1);
        QVERIFY(messages_.isEmpty());
    } else {
        QCOMPARE(state_.EditTaskNo, -7);
        QCOMPARE(messages_,
                 QStringList{"A maximum of 100 Tasks is allowed. You cannot add any more."});
    }
}

void CommandsTest::selectionCommandsFollowLoadsAndClicks()
{
    open(kThreeTasks);
    showActive();
    // Commands 1, 2 and 3 are the ones that need a selected line.
    auto selectionCommands = [this] {
        return QList<bool>{cmd(1)->isEnabled(), cmd(2)->isEnabled(), cmd(3)->isEnabled()};
    };
    QCOMPARE(selectionCommands(), QList<bool>({false, false, false}));
    clickLine(2);
    QCOMPARE(selectionCommands(), QList<bool>({true, true, true}));
    clickLine(0);  // moves the target: "&Run Task" now starts A
    QCOMPARE(selectionCommands(), QList<bool>({true, true, true}));
    clickLine(0, Qt::ControlModifier);  // clears the selection
    QVERIFY(window_->lstTasks()->selectedItems().isEmpty());
    QCOMPARE(selectionCommands(), QList<bool>({false, false, false}));
    clickLine(0);
    QCOMPARE(selectionCommands(), QList<bool>({true, true, true}));
    // A's section is written out with the path /opt/tools/a, in lower case, unlike the paths
    // toolTask() makes for B and C.
    cmd(frmScriptcfg::RunCommand)->click();
    QCOMPARE(launcher_.launches.size(), std::size_t(1));
    QCOMPARE(launcher_.launches[0].request.program, std::string("/opt/tools/a"));
    cmd(frmScriptcfg::DeleteCommand)->click();  // the reload disables them again
    QCOMPARE(selectionCommands(), QList<bool>({false, false, false}));
    QCOMPARE(window_->lstTasks()->selectedItems().size(), 0);
}

void CommandsTest::commandsWithoutASelectedLineDoNothing_data()
{
    QTest::addColumn<int>("command");
    QTest::newRow("&Delete Task") << int(frmScriptcfg::DeleteCommand);
    QTest::newRow("&Edit Task") << int(frmScriptcfg::EditCommand);
    QTest::newRow("&Run Task") << int(frmScriptcfg::RunCommand);
}

// The buttons are disabled then; even when armed they must not act on a task 0.
void CommandsTest::commandsWithoutASelectedLineDoNothing()
{
    QFETCH(int, command);
    open(kThreeTasks);
    const std::string before = file();
    // A click on a disabled button does nothing, so the buttons are armed by hand to reach the
    // command itself.
    window_->setSelectionCommandsEnabled(true);
    cmd(command)->click();
    QCOMPARE(file(), before);
    QVERIFY(!window_->editor());
    QVERIFY(launcher_.launches.empty());
    QVERIFY(messages_.isEmpty());
    QCOMPARE(window_->taskCount(), 3);
}

void CommandsTest::editOpensTheSelectedTask()
{
    open(kThreeTasks);
    showActive();
    frmEdit *editor = openEditorOn(1);
    QVERIFY(editor && editor->isVisible());
    // NewTask is 0 for editing and 1 for a new task. Row 1 of the list gives task number 2.
    QCOMPARE(state_.NewTask, 0);
    QCOMPARE(state_.EditTaskNo, 2);
    QCOMPARE(editor->findChild<QLineEdit *>("txtTaskName")->text(), QString("B"));
    // The main window stays usable beside the editor, which is why its commands need rules of
    // their own while the editor is open.
    QVERIFY(!editor->isModal());
}

void CommandsTest::commandsActOnlyOnThePickedTask_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("names");  // [General] as another copy left it after the pick of B
    QTest::addColumn<bool>("acts");
    // B is picked as task 2. The first three changes break that pair: number 2 becomes C, becomes
    // Bee, or lies beyond NoTasks=1 although Task2=B is still written there. Adding D leaves
    // number 2 as B, so the command may go on.
    const struct {
        const char *change;
        const char *names;
        bool acts;
    } changes[] = {
        {"A deleted: C is now task 2", "NoTasks=2\nTask1=B\nTask2=C\nTask3=\n", false},
        {"B renamed", "NoTasks=3\nTask1=A\nTask2=Bee\nTask3=C\n", false},
        {"list cut to one task", "NoTasks=1\nTask1=A\nTask2=B\nTask3=C\n", false},
        {"D added: B still task 2", "NoTasks=4\nTask1=A\nTask2=B\nTask3=C\nTask4=D\n", true},
    };
    const struct {
        const char *name;
        int index;
    } commands[] = {{"&Delete Task", frmScriptcfg::DeleteCommand},
                    {"&Edit Task", frmScriptcfg::EditCommand},
                    {"&Run Task", frmScriptcfg::RunCommand}};
    // Three commands times four changes make twelve rows, such as "&Run Task, B renamed".
    for (const auto &command : commands)
        for (const auto &change : changes)
            QTest::addRow("%s, %s", command.name, change.change)
                << command.index << QString(change.names) << change.acts;
}

// The line B is picked, then another copy of the program changes the file before the command.
void CommandsTest::commandsActOnlyOnThePickedTask()
{
    QFETCH(int, command);
    QFETCH(QString, names);
    QFETCH(bool, acts);
    open(kThreeTasks);
    showActive();
    clickLine(1);
    // The sections of A, B, C and D are there in each row; only [General] differs. A command that
    // looked just for B's section would find it even after B had left the list.
    const std::string changed = "[General]\n" + names.toStdString() + "\n" + kSectionsABC
        + dayNumberSection("D", 7);
    dir_->write("QUILLMO.INI", changed);
    cmd(command)->click();

    if (!acts) {
        QCOMPARE(messages_, QStringList{kListChanged});
        QCOMPARE(file(), changed);
        QVERIFY(launcher_.launches.empty());
        QVERIFY(!window_->editor());
        // A refusal also reloads the list: the count follows the changed file (2, 3 or 1 tasks),
        // and the selection is gone, so the user has to pick again.
        QCOMPARE(window_->taskCount(), GetPrivateProfileInt("General", "NoTasks", 0, dir_->file("QUILLMO.INI")));
        QVERIFY(lines()[0].startsWith(QString::fromStdString(general("Task1")) + " "));
        QVERIFY(window_->lstTasks()->selectedItems().isEmpty());
        QVERIFY(!cmd(command)->isEnabled());
        return;
    }
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
    if (command == frmScriptcfg::DeleteCommand) {
        // Four tasks less B leave A, C and D, which shows that the count came from the changed
        // file and not from the three tasks loaded before.
        QCOMPARE(general("NoTasks"), std::string("3"));
        QCOMPARE(general("Task2") + general("Task3") + general("Task4"), std::string("CD"));
    } else if (command == frmScriptcfg::EditCommand) {
        QVERIFY(window_->editor());
        QCOMPARE(window_->editor()->findChild<QLineEdit *>("txtTaskName")->text(), QString("B"));
    } else {
        QCOMPARE(launcher_.programs(), std::vector<std::string>{"/opt/tools/B"});
    }
}

void CommandsTest::runStartsAPastOnceTaskAndKeepsIt()
{
    // A was due on 5 March 1990 and the clock stands in 1997, so its time is long past; the Run
    // command does not ask whether a task is due.
    open(kThreeTasks);
    showActive();
    const std::string before = file();
    const QStringList listBefore = lines();
    clickLine(0);
    cmd(frmScriptcfg::RunCommand)->click();
    QCOMPARE(launcher_.launches.size(), std::size_t(1));
    QCOMPARE(launcher_.launches[0].request.program, std::string("/opt/tools/a"));
    // The command line is the program's path, a space and the task's CmdLine.
    QCOMPARE(launcher_.launches[0].request.commandLine, std::string("/opt/tools/a --once"));
    QCOMPARE(lines(), listBefore);
    QCOMPARE(file(), before);
    QVERIFY(messages_.isEmpty());
}

void CommandsTest::runThatCannotStartTellsTheUser()
{
    open(kThreeTasks);
    showActive();
    // The log is looked for in the test's folder, so that folder is made the current directory.
    // The guard ends with the test, before cleanup() removes the folder.
    const test::CurrentDirectoryGuard logHere(dir_->path());
    launcher_.failWith = "No such file or directory";
    clickLine(1);
    cmd(frmScriptcfg::RunCommand)->click();
    QCOMPARE(messages_, QStringList{"Task 2 (B) could not be started: No such file or directory"});
    QVERIFY(dir_->read("QUILLMO.LOG").find("Could not start task 2 (B)") != std::string::npos);
}

void CommandsTest::tickThatCannotStartStaysSilent()
{
    open(kThreeTasks);
    const test::CurrentDirectoryGuard logHere(dir_->path());
    launcher_.failWith = "No such file or directory";
    // Calls the timer's handler directly. The clock stands at 08:00 on the 5th, so C is due, while
    // B waits for the 6th at 17:00 and A's year is past.
    window_->tick()->onTimer();
    // The launcher records the attempt although it fails, so this proves that the start was tried
    // and not merely skipped in silence.
    QCOMPARE(launcher_.launches.size(), std::size_t(1));  // C, due now
    QVERIFY(messages_.isEmpty());
}

void CommandsTest::invisibleHidesAndTheTickGoesOn()
{
    open(kThreeTasks);
    // Started by hand, so that the check after the command has a running timer to find.
    window_->tmrSched()->start();
    showActive();
    frmAbout *about = frmAbout::showAbout(window_.get());
    cmd(frmScriptcfg::InvisibleCommand)->click();
    QVERIFY(!window_->isVisible());
    QVERIFY(about->isVisible());  // windows already open stay as they are
    QVERIFY(window_->tmrSched()->isActive());
    window_->tick()->onTimer();
    QCOMPARE(launcher_.launches.size(), std::size_t(1));
    QCOMPARE(launcher_.launches[0].request.program, std::string("/opt/tools/C"));
}

// With the main window hidden, closing the last window that is still shown must not end the
// program.
void CommandsTest::hiddenProgramOutlivesItsOtherWindows()
{
    open(kThreeTasks);
    showActive();
    const int result = runEventLoop(
        [this] {
            cmd(frmScriptcfg::NewTaskCommand)->click();
            cmd(frmScriptcfg::AboutCommand)->click();
            cmd(frmScriptcfg::InvisibleCommand)->click();
            // This button closes the about box, and the next line closes the editor. With the main
            // window hidden, that leaves no window shown.
            window_->about()->findChild<QPushButton *>("cmdLicense")->click();
            window_->editor()->findChild<QPushButton *>("cmd(1)")->click();  // "&Cancel"
        },
        800);
    // Qt by default ends the application when its last window closes, which would give 0 here. The
    // watchdog's code after 800 ms shows that the loop went on.
    QCOMPARE(result, kStillRunning);
    QVERIFY(!window_->about() && !window_->editor());
}

void CommandsTest::openEditorHoldsItsTask()
{
    open(kThreeTasks);
    showActive();
    const std::string before = file();
    frmEdit *editor = openEditorOn(1);
    QVERIFY(editor);
    // Deleting a task moves the later ones down. If A went while the editor holds number 2, that
    // number would mean C instead of B.
    QVERIFY(!cmd(frmScriptcfg::DeleteCommand)->isEnabled());
    // Picking a line normally enables Delete; with an editor open it must stay disabled.
    clickLine(2);
    QVERIFY(!cmd(frmScriptcfg::DeleteCommand)->isEnabled());
    for (int command : {frmScriptcfg::NewTaskCommand, frmScriptcfg::EditCommand,
                        frmScriptcfg::DeleteCommand}) {
        // Calls the command directly, past the disabled button, so the command itself has to
        // refuse. The same editor stays, still in edit mode (NewTask 0) and still on task 2.
        window_->cmd_Click(command);
        QCOMPARE(window_->editor(), editor);
        QCOMPARE(state_.NewTask, 0);
        QCOMPARE(state_.EditTaskNo, 2);
    }
    QCOMPARE(file(), before);
    QCOMPARE(window_->taskCount(), 3);
    QVERIFY(editor->isVisible());
}

void CommandsTest::deleteIsBackWhenTheEditorCloses_data()
{
    // `closeBy` is the object name of the editor's button, or "frame" for closing its window. The
    // two buttons reload the list, which drops the selection and so leaves Delete disabled.
    QTest::addColumn<QString>("closeBy");
    QTest::addColumn<bool>("deleteEnabled");
    QTest::newRow("&Save reloads") << "cmd(0)" << false;
    QTest::newRow("&Cancel reloads") << "cmd(1)" << false;
    QTest::newRow("frame close keeps the selection") << "frame" << true;
}

void CommandsTest::deleteIsBackWhenTheEditorCloses()
{
    QFETCH(QString, closeBy);
    QFETCH(bool, deleteEnabled);
    open(kThreeTasks);
    showActive();
    QPointer<frmEdit> editor = openEditorOn(1);
    QVERIFY(editor);
    // Its program, /opt/tools/a, is not there: the question is answered "Save Anyway".
    editor->setQuestionSink([](const QString &, const std::function<void()> &saveAnyway) { saveAnyway(); });
    if (closeBy == "frame")
        editor->close();
    else
        editor->findChild<QPushButton *>(closeBy)->click();
    // At this point the editor is either deleted already or only hidden and waiting for deletion;
    // both count as closed. On failure the collected messages tell why it stayed open.
    QVERIFY2(!editor || !editor->isVisible(), qPrintable(messages_.join('\n')));
    QCOMPARE(cmd(frmScriptcfg::DeleteCommand)->isEnabled(), deleteEnabled);
    QCOMPARE(cmd(frmScriptcfg::EditCommand)->isEnabled(), deleteEnabled);
    // Waits for the deletion itself. The checks above come before it, so the commands have to be
    // back as soon as the editor closes.
    QTRY_VERIFY(editor.isNull());

    clickLine(0);  // every command works again
    cmd(frmScriptcfg::DeleteCommand)->click();
    QCOMPARE(general("Task1"), std::string("B"));
    cmd(frmScriptcfg::NewTaskCommand)->click();
    QVERIFY(window_->editor());
    // One of the three tasks was just deleted, so the new one gets number 3.
    QCOMPARE(state_.EditTaskNo, 3);
}

void CommandsTest::deleteMovesTheLaterNamesDown()
{
    open(kThreeTasks);
    showActive();
    clickLine(1);
    cmd(frmScriptcfg::DeleteCommand)->click();
    QVERIFY(messages_.isEmpty());
    QCOMPARE(general("Task1"), std::string("A"));
    QCOMPARE(general("Task2"), std::string("C"));
    QCOMPARE(general("Task3"), std::string(""));
    QCOMPARE(general("NoTasks"), std::string("2"));
    // Only the names in [General] change. B's section stays in the file with its Path.
    QCOMPARE(GetPrivateProfileString("B", "Path", "", 250, dir_->file("QUILLMO.INI")),
             std::string("/opt/tools/B"));
    QCOMPARE(window_->taskCount(), 2);
    QVERIFY(lines()[0].startsWith("A ") && lines()[1].startsWith("C "));
    // Place 2 held B with hour 17 and now holds C with hour 8.
    QCOMPARE(state_.table.TaskHour[2], 8);  // the table follows the list
}

void CommandsTest::deleteOfTheOnlyTask()
{
    open(settingsWith(1));
    showActive();
    clickLine(0);
    cmd(frmScriptcfg::DeleteCommand)->click();
    QCOMPARE(general("Task1"), std::string(""));
    QCOMPARE(general("NoTasks"), std::string("0"));
    QCOMPARE(window_->taskCount(), 0);
    // The list is empty, so item(0) is null and has no rectangle; the click lands on the list
    // where there is no line and must not enable anything.
    clickLine(0);
    for (int index : {1, 2, 3})
        QVERIFY2(!cmd(index)->isEnabled(), qPrintable(cmd(index)->objectName()));
}

void CommandsTest::failedDeleteChangesNothing_data()
{
    // An empty `reason` means that the exact wording after the prefix is not compared.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder vanished") << "vanished"
                                     << "";
}

void CommandsTest::failedDeleteChangesNothing()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    open(kThreeTasks);
    showActive();
    // The settings now point into a folder that was not created, after the window has loaded its
    // three tasks. The delete therefore fails at the file, while file() still reads the original
    // one.
    if (fault == "vanished")
        test::useSettingsOf(state_, *dir_, "vanished/QUILLMO.INI");
    const std::string before = file();
    const QStringList listBefore = lines();
    clickLine(2);
    cmd(frmScriptcfg::DeleteCommand)->click();
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_[0].startsWith("The task was not deleted: "), qPrintable(messages_[0]));
    // Some reason must follow the prefix, whatever its words are.
    QVERIFY(messages_[0].size() > QString("The task was not deleted: ").size());
    if (!reason.isEmpty())
        QCOMPARE(messages_[0], "The task was not deleted: " + reason);
    QCOMPARE(file(), before);
    QCOMPARE(lines(), listBefore);
    QCOMPARE(window_->lstTasks()->currentRow(), 2);  // the user can try again
    QVERIFY(cmd(frmScriptcfg::DeleteCommand)->isEnabled());
}

void CommandsTest::aboutIsOneBoxCentredWhenLoaded()
{
    open(kThreeTasks);
    showActive();
    cmd(frmScriptcfg::AboutCommand)->click();
    QPointer<frmAbout> box = window_->about();
    QVERIFY(box && box->isVisible());
    QVERIFY(!box->isModal());
    const QRect screen = box->screen()->geometry();
    // Centres are whole pixels, so rounding may move them a little: (513, 383) against (512, 384)
    // gives a length of 2 and still passes.
    QVERIFY((box->frameGeometry().center() - screen.center()).manhattanLength() <= 2);

    // A place far from the centre, so that a second centring or a new box would show in the
    // position checked below.
    box->move(10, 10);
    cmd(frmScriptcfg::AboutCommand)->click();  // brought to the front, not centred again
    QCOMPARE(window_->about(), box.data());
    QCOMPARE(window_->findChildren<frmAbout *>().size(), 1);
    QCOMPARE(box->pos(), QPoint(10, 10));

    auto *logo = box->findChild<QLabel *>("imgVesk");
    const QImage first = logo->pixmap().toImage();
    // The picture has to change twice: the first change shows that the animation starts, the
    // second that it goes on.
    QTRY_VERIFY(logo->pixmap().toImage() != first);
    const QImage second = logo->pixmap().toImage();
    QTRY_VERIFY(logo->pixmap().toImage() != second);

    box->findChild<QPushButton *>("cmdLicense")->click();
    QTRY_VERIFY(box.isNull());
    // The old box is deleted, so this makes a new one, and a new box is centred again.
    cmd(frmScriptcfg::AboutCommand)->click();
    QVERIFY(window_->about());
    QVERIFY((window_->about()->frameGeometry().center() - screen.center()).manhattanLength() <= 2);
}

void CommandsTest::exitDiscardsTheEditorAndEnds_data()
{
    QTest::addColumn<bool>("byFrame");
    QTest::newRow("E&xit") << false;
    QTest::newRow("frame close") << true;
}

void CommandsTest::exitDiscardsTheEditorAndEnds()
{
    QFETCH(bool, byFrame);
    open(kThreeTasks);
    showActive();
    const std::string before = file();
    QPointer<frmEdit> editor = openEditorOn(1);
    QVERIFY(editor);
    // An edit that is not saved; the file must come out unchanged and no question or message may
    // appear.
    editor->findChild<QLineEdit *>("txtTaskName")->setText("Changed");
    cmd(frmScriptcfg::AboutCommand)->click();
    QPointer<frmAbout> about = window_->about();
    // The loop has to end by itself with 0. If the editor or the about box kept the program alive,
    // the watchdog would return 77 after three seconds.
    const int result = runEventLoop(
        [this, byFrame] {
            if (byFrame)
                window_->close();
            else
                cmd(frmScriptcfg::ExitCommand)->click();
        },
        3000);
    QCOMPARE(result, 0);
    QVERIFY(!window_->isVisible());
    QVERIFY(!window_->tmrSched()->isActive());
    QTRY_VERIFY(editor.isNull() && about.isNull());
    QCOMPARE(file(), before);
    QVERIFY(messages_.isEmpty());
}

void CommandsTest::messageBoxNeverOutlivesTheWindow_data()
{
    QTest::addColumn<QString>("whileOpen");
    QTest::newRow("Invisible pressed") << "Invisible";
    QTest::newRow("Exit pressed") << "Exit";
    QTest::newRow("window discarded") << "discard";
}

// The real box of a task that could not be started, with the window's own buttons pressed
// meanwhile through the accessibility interface, or the window discarded: the box goes with
// the window, and nothing is freed twice.
void CommandsTest::messageBoxNeverOutlivesTheWindow()
{
    QFETCH(QString, whileOpen);
    // No message sink is set here, so the window shows its real box.
    open(kThreeTasks, true);
    showActive();
    const test::CurrentDirectoryGuard logHere(dir_->path());
    launcher_.failWith = "No such file or directory";
    clickLine(1);
    cmd(frmScriptcfg::RunCommand)->click();
    // click() has returned while the box is still shown, so the box does not hold up the command
    // that opened it. That lets the test go on to hide, end or discard the window under it.
    const QList<QMessageBox *> boxes = test::shownMessageBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0]->text(), QStringLiteral("Task 2 (B) could not be started: No such file or directory"));
    if (whileOpen == "discard") {
        // The same order as in cleanup(), which then finds no window and skips closing it.
        schedule_.reset();
        window_.reset();
    } else if (whileOpen == "Invisible") {
        test::pressThroughAccessibility(cmd(frmScriptcfg::InvisibleCommand));
        QTRY_VERIFY(!window_->isVisible());
    } else {
        const int result = runEventLoop(
            [this] { test::pressThroughAccessibility(cmd(frmScriptcfg::ExitCommand)); }, 3000);
        QCOMPARE(result, 0);
    }
    // The box may be deleted only by the event loop, so the check waits for it in all three cases.
    QTRY_VERIFY(test::shownMessageBoxes().isEmpty());
}

}  // namespace quill

// Provides main() with a QApplication, which the widgets need. The moc file is included because a
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(quill::CommandsTest)
#include "commands_test.moc"
