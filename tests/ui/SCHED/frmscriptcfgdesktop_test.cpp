// The main window brought back by a later start, and its list kept to the settings file.

#include "support/currentdirectory.h"
#include "support/recordinglauncher.h"
#include "support/settingsfile.h"
#include "support/tempdir.h"
#include "ui/SCHED/frmscriptcfg.h"
#include "minute/startup.h"
#include "ui/SCHEDED/frmedit.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace quill {
namespace {

// A settings file naming the tasks in this order, each a day-number task at `time`.
std::string settingsWith(const std::vector<std::string> &names, const char *time = "08:00")
{
    // Day 5 is also the day of kNoon, so the tasks fall on the clock's own date.
    return test::settingsWith(test::dayNumberTasks(names, 5, time));
}

// Later on the 5th than the 08:00 and 09:15 the tasks here are set to, so the clock does not stand
// on a due minute.
constexpr LocalTime kNoon{1997, 3, 5, 4, 12, 0, 30};

// What `step` writes to standard error, kept in a file of `dir`.
template <typename Step>
std::string standardErrorOf(const test::TempDir &dir, Step step)
{
    // Flushed first, so that text already buffered goes to the real standard error and not into
    // the file.
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    // O_TRUNC empties the file on each call, so a second call on the same directory returns only
    // what its own step wrote.
    const int file = ::open(dir.file("stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
    step();
    // Flushed again before the descriptor is put back, or the end of the step's text could miss
    // the file. Text written after the step returns, from a later event for instance, is not
    // caught.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    return dir.read("stderr.txt");
}

// The first and the last of the three messages a refresh gives for NoTasks=six; the one between
// them tells of the names left out.
const char *const kSixCount = "[General] NoTasks is \"six\", not a number of tasks, so it reads as 0";
const char *const kSixRebuilt =
    "The next save writes the task list of [General] again, with the 6 tasks the file holds: A, B, C, "
    "D, E, F";

}  // namespace

// No schedule is built here, unlike in FrmScriptcfgTest: the tests call refreshTasks() themselves,
// so the list is read again exactly when they ask for it.
class FrmScriptcfgDesktopTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void bringToFrontFromEveryState_data();
    void bringToFrontFromEveryState();
    void bringToFrontKeepsTheEditorOpenAndOnTop();
    void refreshFollowsTheSelectedTaskByName_data();
    void refreshFollowsTheSelectedTaskByName();
    void aCountBrokenByHandIsToldOnceAndTheNextSaveKeepsEveryTask();
    void aDamagedFileIsShownOnceTheWindowIsUp();

private:
    void open(const std::string &settings);

    std::unique_ptr<test::TempDir> dir_;
    AppState state_;
    test::RecordingLauncher launcher_;
    FixedClock clock_{kNoon};
    std::unique_ptr<frmScriptcfg> window_;
};

// The window must exist before startUp(), which is given both it and the state. Problems found are
// only handed over here; the window shows them later from the event loop, so a test can still set
// its message sink after this returns.
void FrmScriptcfgDesktopTest::open(const std::string &settings)
{
    dir_ = std::make_unique<test::TempDir>();
    dir_->write("QUILLMO.INI", settings);
    state_ = AppState{};
    test::useSettingsOf(state_, *dir_);
    window_ = std::make_unique<frmScriptcfg>(state_, launcher_, clock_);
    window_->showStartUpProblems(startUp(state_, *window_, dir_->dir()));
}

// The editor is noted before the window closes, because it may be deleted by a later event and not
// at once. QTRY_VERIFY runs the event loop until the QPointer turns null, and only then are the
// window and its directory let go.
void FrmScriptcfgDesktopTest::cleanup()
{
    if (window_) {
        QPointer<frmEdit> editor = window_->editor();
        window_->close();
        QTRY_VERIFY(editor.isNull());
    }
    window_.reset();
    dir_.reset();
}

void FrmScriptcfgDesktopTest::bringToFrontFromEveryState_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("hidden by Invisible") << "invisible";
    QTest::newRow("minimized") << "minimized";
    QTest::newRow("shown") << "shown";
}

// A window that is already shown must come through unchanged as well, hence the third state, which
// takes no step before bringToFront().
void FrmScriptcfgDesktopTest::bringToFrontFromEveryState()
{
    QFETCH(QString, state);
    open(settingsWith({"A"}));
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    if (state == "invisible")
        window_->cmd(frmScriptcfg::InvisibleCommand)->click();
    else if (state == "minimized")
        window_->showMinimized();
    window_->bringToFront();
    QVERIFY(window_->isVisible());
    QVERIFY(!window_->isMinimized());
    // The offscreen platform never hands activation back to a window it has hidden.
    if (state != "invisible")
        QTRY_COMPARE(QApplication::activeWindow(), window_.get());
}

// Invisible is pressed while the editor is open. The same editor object must come back, not a new
// one, and it, not the main window, must end up active.
void FrmScriptcfgDesktopTest::bringToFrontKeepsTheEditorOpenAndOnTop()
{
    open(settingsWith({"A"}));
    window_->show();
    window_->cmd(frmScriptcfg::NewTaskCommand)->click();
    QPointer<frmEdit> editor = window_->editor();
    QVERIFY(editor);
    window_->cmd(frmScriptcfg::InvisibleCommand)->click();
    window_->bringToFront();
    QVERIFY(window_->isVisible());
    QCOMPARE(window_->editor(), editor.data());
    QVERIFY(editor->isVisible());
    // The cast gives both sides the type QWidget *, which is what activeWindow() returns.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(editor.data()));
}

void FrmScriptcfgDesktopTest::refreshFollowsTheSelectedTaskByName_data()
{
    QTest::addColumn<QString>("before");  // the second line is selected
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("selectedRow");  // -1: nothing selected
    QTest::addColumn<int>("lineCount");
    const QString abc = QString::fromStdString(settingsWith({"A", "B", "C"}));
    const auto file = [](const std::vector<std::string> &names, const char *time = "08:00") {
        return QString::fromStdString(settingsWith(names, time));
    };
    // B is selected at row 1 in the first four cases. With New added in front it moves to row 2 of
    // 4; with A removed it moves to row 0 of 2. The selection must go with the name and not stay
    // on the row.
    QTest::newRow("a task added before it") << abc << file({"New", "A", "B", "C"}) << 2 << 4;
    QTest::newRow("the one before it removed") << abc << file({"B", "C"}) << 0 << 2;
    // The new time applies to all three tasks, so the text of every line changes and only the name
    // can still identify B.
    QTest::newRow("its own time changed") << abc << file({"A", "B", "C"}, "09:15") << 1 << 3;
    QTest::newRow("it was removed") << abc << file({"A", "C"}) << -1 << 2;
    // The lost line begins with "B " just as the remaining B's does, so a match on the start of
    // the text would wrongly select B.
    QTest::newRow("removed, a name it begins with stays")
        << file({"A", "B daily", "C"}) << file({"A", "B", "C"}) << -1 << 3;
}

// The second line is selected, then another program rewrites the file.
void FrmScriptcfgDesktopTest::refreshFollowsTheSelectedTaskByName()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, selectedRow);
    QFETCH(int, lineCount);
    open(before.toStdString());
    window_->lstTasks()->setCurrentRow(1);
    QVERIFY(window_->cmd(frmScriptcfg::EditCommand)->isEnabled());
    dir_->write("QUILLMO.INI", after.toStdString());
    window_->refreshTasks();
    QCOMPARE(window_->taskCount(), lineCount);
    QCOMPARE(window_->lstTasks()->currentRow(), selectedRow);
    // Qt keeps the current row and the selection apart, so both are checked: a row could be
    // current without being selected.
    QCOMPARE(window_->lstTasks()->selectedItems().size(), selectedRow < 0 ? 0 : 1);
    QCOMPARE(window_->cmd(frmScriptcfg::EditCommand)->isEnabled(), selectedRow >= 0);
    QCOMPARE(window_->cmd(frmScriptcfg::RunCommand)->isEnabled(), selectedRow >= 0);
}

// NoTasks=six written by hand while the window lists six tasks: the list empties, as the
// count reads as 0, and the window, standard error and the log say why and what a save does.
// The next New Task then becomes task 7 beside the six, not task 1 over the first.
void FrmScriptcfgDesktopTest::aCountBrokenByHandIsToldOnceAndTheNextSaveKeepsEveryTask()
{
    test::TempDir workDir;
    // The log is written to the current directory, while the settings file stays in dir_. Declared
    // after workDir, the guard is destroyed before it.
    const test::CurrentDirectoryGuard inWorkDir(workDir.path());
    open(settingsWith({"A", "B", "C", "D", "E", "F"}));
    QStringList messages;
    window_->setMessageSink([&](const QString &text) { messages << text; });
    // Lets any start-up message still waiting in the event loop come out, so that the empty list
    // below really means there was none.
    QCoreApplication::processEvents();
    QCOMPARE(window_->taskCount(), 6);
    QVERIFY(messages.isEmpty());

    std::string text = dir_->read("QUILLMO.INI");
    // 9 is the length of "NoTasks=6"; the rest of the file, with its six names and sections, stays
    // as it was.
    text.replace(text.find("NoTasks=6"), 9, "NoTasks=six");
    dir_->write("QUILLMO.INI", text);
    const std::string errors = standardErrorOf(workDir, [&] { window_->refreshTasks(); });
    QCOMPARE(window_->taskCount(), 0);
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains(kSixCount) && messages[0].contains(kSixRebuilt), qPrintable(messages[0]));
    QVERIFY2(errors.starts_with(std::string("quillmorrow: ") + kSixCount + "\n"), errors.c_str());
    QVERIFY(errors.ends_with(std::string("quillmorrow: ") + kSixRebuilt + "\n"));
    const std::string log = workDir.read("QUILLMO.LOG");
    QVERIFY2(log.starts_with(std::string("Error: ") + kSixCount + "\r\n"), log.c_str());
    QCOMPARE(std::count(log.begin(), log.end(), '\n'), 3);  // the count, the names left out, the save

    // The file has not changed since the last refresh, so neither the sink nor standard error may
    // get the messages again.
    const std::string again = standardErrorOf(workDir, [&] { window_->refreshTasks(); });
    QCOMPARE(messages.size(), 1);  // said once
    QCOMPARE(again, std::string());

    window_->cmd_Click(frmScriptcfg::NewTaskCommand);
    QPointer<frmEdit> editor = window_->editor();
    QVERIFY(editor);
    editor->findChild<QLineEdit *>("txtPath")->setText("/bin/true");
    editor->findChild<QLineEdit *>("txtTaskName")->setText("G");
    editor->findChild<QPushButton *>("cmd(0)")->click();
    // The editor may be deleted or merely hidden once its button has been handled; either counts
    // as closed.
    QTRY_VERIFY(editor.isNull() || !editor->isVisible());
    QCOMPARE(window_->taskCount(), 7);
    // 'A' + i runs from A to G. The space after the letter makes it the whole name and not just
    // its first character.
    for (int i = 0; i < 7; ++i)
        QVERIFY(window_->lstTasks()->item(i)->text().startsWith(QString(QChar('A' + i)) + " "));
    const std::string saved = dir_->read("QUILLMO.INI");
    QVERIFY2(saved.starts_with("[General]\nNoTasks=7\nTask1=A\n") && saved.find("Task7=G\n") != std::string::npos,
             saved.c_str());
}

// Problems found at start-up are shown once the window is up, through the sink set by then.
void FrmScriptcfgDesktopTest::aDamagedFileIsShownOnceTheWindowIsUp()
{
    test::TempDir workDir;
    const test::CurrentDirectoryGuard inWorkDir(workDir.path());
    std::string text = settingsWith({"A", "B"});
    // find() stops at the first match, so only task A gets the bad time; 10 is the length of
    // "Time=08:00".
    text.replace(text.find("Time=08:00"), 10, "Time=25:99");
    QStringList messages;
    // The captured text is dropped: the capture only keeps the expected message out of the test's
    // own output. The working directory has to be set by now, since start-up already writes the
    // log.
    standardErrorOf(workDir, [&] { open(text); });
    window_->setMessageSink([&](const QString &message) { messages << message; });
    QTRY_COMPARE(messages.size(), 1);
    QCOMPARE(messages[0], QString::fromStdString("The settings file " + dir_->file("QUILLMO.INI") + " has problems:\n\nTask 1 (A): Time is \"25:99\", "
                                                                                                    "not a time of day (00:00 to 23:59)"));
    // The log gets the bare problem as one line ending in CR LF, without the heading that the
    // message box text carries.
    QCOMPARE(workDir.read("QUILLMO.LOG"), "Error: Task 1 (A): Time is \"25:99\", not a time of day (00:00 to 23:59)\r\n");
}

}  // namespace quill

QTEST_MAIN(quill::FrmScriptcfgDesktopTest)
#include "frmscriptcfgdesktop_test.moc"
