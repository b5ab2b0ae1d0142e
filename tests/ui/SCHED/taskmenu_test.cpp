// The context menu of a task's line and the mark of a paused task, on the real window.

#include "support/recordinglauncher.h"
#include "support/settingsfile.h"
#include "store/history.h"
#include "support/tempdir.h"
#include "ui/SCHED/frmscriptcfg.h"
#include "minute/startup.h"
#include "ui/SCHED/pausedmark.h"
#include "ui/SCHEDED/frmedit.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QTest>

#include <csignal>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves the declaration of environ to the program; posix_spawn() below takes it to give the
// child this process's environment.
extern char **environ;

namespace quill {
namespace {

// A runs and B is paused, so one file serves both the Pause and the Resume entry. The blank line
// after [A] matters: the check of the saved file takes it as the end of the section.
const std::string kTwoTasks = "[General]\nNoTasks=2\nTask1=A\nTask2=B\n\n"
                              "[A]\nType=3\nDayNo=5\nTime=08:00\nPath=/opt/a\nCmdLine=\nWinStyle=1\n\n"
                              "[B]\nType=3\nDayNo=6\nTime=09:00\nPath=/opt/b\nCmdLine=\nWinStyle=1\nPaused=1\n";

// Wednesday 5 March 1997, 07:00:30, about an hour before A is due on day 5 at 08:00.
constexpr LocalTime kNow{1997, 3, 5, 4, 7, 0, 30};

}  // namespace

class TaskMenuTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aPausedLineIsMarkedAndKeepsItsText();
    void menuEntriesActOnTheLineUnderThePointer_data();
    void menuEntriesActOnTheLineUnderThePointer();
    void noMenuBelowTheLines();
    void shiftF10OpensTheMenuOfTheCurrentLine();
    void stopEndsTheProgramOfARunningTask();

private:
    QMenu *menuAt(int row);
    QAction *entry(QMenu *menu, const QString &text);
    // Reads the mark from the item's own data, which is what the list holds for the line, and not
    // from the settings file.
    bool pausedMark(int row) const { return window_->lstTasks()->item(row)->data(kPausedRole).toBool(); }

    std::unique_ptr<test::TempDir> dir_;
    AppState state_;
    test::RecordingLauncher launcher_;
    FixedClock clock_{kNow};
    std::unique_ptr<frmScriptcfg> window_;
};

// Runs before each test and each data row, so a row that pauses or resumes a task leaves nothing
// behind for the next one.
void TaskMenuTest::init()
{
    dir_ = std::make_unique<test::TempDir>();
    dir_->write("QUILLMO.INI", kTwoTasks);
    state_ = AppState{};
    test::useSettingsOf(state_, *dir_);
    // A new recorder drops the starts of earlier rows, which would otherwise be counted in the
    // comparison of started programs.
    launcher_ = test::RecordingLauncher{};
    window_ = std::make_unique<frmScriptcfg>(state_, launcher_, clock_);
    window_->showStartUpProblems(startUp(state_, *window_, dir_->dir()));
    // No test here expects a message, so any that the window reports from now on fails the running
    // test.
    window_->setMessageSink([](const QString &text) { QFAIL(qPrintable(text)); });
    window_->show();
}

void TaskMenuTest::cleanup()
{
    // The "edit" row leaves its editor open; it is closed before the window goes.
    if (window_ && window_->editor())
        window_->editor()->close();
    window_.reset();
    dir_.reset();
}

// Emits the list's signal in place of a right click, with the point in viewport coordinates as the
// signal carries it. The menu has to exist when the emit returns, and is then found by its object
// name; the result is null if none opened. An earlier menu that is not yet destroyed has the same
// name and could be found instead.
QMenu *TaskMenuTest::menuAt(int row)
{
    QListWidget *list = window_->lstTasks();
    emit list->customContextMenuRequested(list->visualItemRect(list->item(row)).center());
    return window_->findChild<QMenu *>("taskMenu");
}

// Compares the full text with its & shortcut mark, so "Resume" would not match "Res&ume". Returns
// null when the menu has no such entry.
QAction *TaskMenuTest::entry(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// B is paused and A is not, yet both texts have the same form: the pause shows in the item's data
// alone.
void TaskMenuTest::aPausedLineIsMarkedAndKeepsItsText()
{
    QListWidget *list = window_->lstTasks();
    QCOMPARE(list->item(0)->text(), "A 08:00 Day Number: 05");
    QCOMPARE(list->item(1)->text(), "B 09:00 Day Number: 06");
    QVERIFY(!pausedMark(0));
    QVERIFY(pausedMark(1));
    QVERIFY(list->item(1)->icon().isNull());  // no icon moves the text
}

void TaskMenuTest::menuEntriesActOnTheLineUnderThePointer_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("pausedAfter");  // the line's mark and the file's key
    QTest::addColumn<QStringList>("started");
    QTest::addColumn<bool>("editorOpen");
    QTest::newRow("pause") << 0 << "&Pause" << true << QStringList{} << false;
    QTest::newRow("resume") << 1 << "Res&ume" << false << QStringList{} << false;
    // A paused task can still be started by hand, and doing so does not resume it: the mark stays
    // true while /opt/b is started once.
    QTest::newRow("run a paused task") << 1 << "&Run" << true << QStringList{"/opt/b"} << false;
    QTest::newRow("edit") << 1 << "&Edit" << true << QStringList{} << true;
}

void TaskMenuTest::menuEntriesActOnTheLineUnderThePointer()
{
    QFETCH(int, row);
    QFETCH(QString, entry);
    QFETCH(bool, pausedAfter);
    QFETCH(QStringList, started);
    QFETCH(bool, editorOpen);
    QMenu *menu = menuAt(row);
    QVERIFY(menu);
    // The fetched variable entry hides the method of that name, hence this->.
    QAction *action = this->entry(menu, entry);
    QVERIFY2(action, qPrintable(entry));
    action->trigger();
    menu->close();

    QCOMPARE(pausedMark(row), pausedAfter);
    const std::string section = dir_->read("QUILLMO.INI").substr(dir_->read("QUILLMO.INI").find(row ? "[B]" : "[A]"));
    // Paused=1 counts only before the section's first blank line. For A unpaused, the search runs
    // on into [B] and finds B's key after the blank line, which gives false. [B] comes last with
    // no blank line after it, so the right side is npos: a key that is present gives true, and a
    // missing one compares npos with npos and gives false.
    QCOMPARE(section.find("Paused=1") < section.find("\n\n"), pausedAfter);
    QStringList programs;
    for (const std::string &program : launcher_.programs())
        programs << QString::fromStdString(program);
    QCOMPARE(programs, started);
    QCOMPARE(window_->editor() != nullptr, editorOpen);
    // Opening the menu also makes the line under the pointer the current one.
    QCOMPARE(window_->lstTasks()->currentRow(), row);
}

void TaskMenuTest::noMenuBelowTheLines()
{
    QListWidget *list = window_->lstTasks();
    // Two pixels above the viewport's lower edge, well below the two lines, so the point belongs
    // to no item.
    emit list->customContextMenuRequested(QPoint(5, list->viewport()->height() - 2));
    QVERIFY(!window_->findChild<QMenu *>("taskMenu"));
}

// From the keyboard alone: the line moved to with the arrow keys gets its menu, and its
// entries act on it.
void TaskMenuTest::shiftF10OpensTheMenuOfTheCurrentLine()
{
    QListWidget *list = window_->lstTasks();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    list->setFocus();
    // End moves to the last line, row 1, without the mouse.
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(list->currentRow(), 1);
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    QMenu *menu = window_->findChild<QMenu *>("taskMenu");
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    QAction *resume = entry(menu, "Res&ume");  // B is paused
    QVERIFY(resume);
    resume->trigger();
    menu->close();
    QVERIFY(!pausedMark(1));
}

// A's program runs (a child of the test, recorded as A's start); B runs nothing.
void TaskMenuTest::stopEndsTheProgramOfARunningTask()
{
    // Spawned, not forked: a fork of this process may hang in the toolkit's handlers.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // In a session of its own the child also leads its own process group, so a signal to that
    // group would not reach the test.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    char program[] = "/bin/sleep", seconds[] = "100";
    // The sleep lasts far longer than the test needs, and still ends by itself if nothing stops
    // it. The list of arguments has to end with a null pointer.
    char *argv[] = {program, seconds, nullptr};
    pid_t child = 0;
    QCOMPARE(::posix_spawn(&child, program, nullptr, &attributes, argv, environ), 0);
    posix_spawnattr_destroy(&attributes);
    const HistoryFile history(historyFileFor(state_.settingsFile()));
    // No end event follows this start, so by the history A is still running under the child's
    // process id.
    QVERIFY(history.append({.time = isoSecond(kNow), .taskNo = 1, .name = "A", .processId = child, .detail = "/opt/a"}));

    QMenu *other = menuAt(1);
    QVERIFY(other);
    QAction *notRunning = entry(other, "&Stop");
    QVERIFY(notRunning);
    // The entry is there for a task that is not running, but disabled.
    QVERIFY(!notRunning->isEnabled());
    other->close();
    // The closed menu must be destroyed before the next one opens, or menuAt(0) could find B's
    // menu by the shared name. Deferred deletions are therefore sent explicitly.
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // it goes on closing

    QMenu *menu = menuAt(0);
    QAction *stop = entry(menu, "&Stop");
    QVERIFY(stop);
    QVERIFY(stop->isEnabled());
    stop->trigger();
    menu->close();
    int status = 0;
    // Waits for the child's end and collects its status. Without a signal this would last until
    // the sleep is over, and the next check would fail because the child exited normally.
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), SIGTERM);
    // Read back from the file: the stop has to be the last event and carry the same process id as
    // the start.
    const std::vector<HistoryEvent> events = history.read();
    QCOMPARE(events.back().kind, HistoryEvent::Kind::Stop);
    QCOMPARE(events.back().detail, "stopped by the user");
    QCOMPARE(events.back().processId, child);
}

}  // namespace quill

QTEST_MAIN(quill::TaskMenuTest)
#include "taskmenu_test.moc"
