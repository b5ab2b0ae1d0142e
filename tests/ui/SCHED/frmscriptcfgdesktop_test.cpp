// The main window brought back by a later start, and its list kept to the settings file.

#include "support/recordinglauncher.h"
#include "support/tempdir.h"
#include "ui/SCHED/frmscriptcfg.h"
#include "ui/SCHEDED/frmedit.h"

#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace quill {
namespace {

// A settings file naming the tasks in this order, each a day-number task at `time`.
std::string settingsWith(const std::vector<std::string> &names, const char *time = "08:00")
{
    // Task keys count from 1 and must agree with NoTasks. For {"A", "C"} this gives NoTasks=2,
    // Task1=A and Task2=C, followed by the sections [A] and [C].
    std::string general = "[General]\nNoTasks=" + std::to_string(names.size()) + "\n";
    std::string sections;
    for (std::size_t i = 0; i < names.size(); ++i) {
        general += "Task" + std::to_string(i + 1) + "=" + names[i] + "\n";
        sections += "\n[" + names[i] + "]\nType=3\nDayNo=5\nTime=" + time
                    + "\nPath=/bin/true\nCmdLine=\nWinStyle=1\n";
    }
    return general + sections;
}

// Wednesday 5 March 1997, 12:00:30. The generated tasks fall on the 5th but at 08:00 or 09:15, so
// none is due at this fixed time and a timer tick has nothing to start.
constexpr LocalTime kNoon{1997, 3, 5, 4, 12, 0, 30};

}  // namespace

// Each test works on a window opened from generated settings. The window is declared last so that
// it is destroyed before the state, launcher and clock it was given.
class FrmScriptcfgDesktopTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void bringToFrontFromEveryState_data();
    void bringToFrontFromEveryState();
    void bringToFrontKeepsTheEditorOpenAndOnTop();
    void refreshFollowsTheSelectedTaskByName_data();
    void refreshFollowsTheSelectedTaskByName();

private:
    void open(const std::string &settings);

    std::unique_ptr<test::TempDir> dir_;
    AppState state_;
    test::RecordingLauncher launcher_;
    FixedClock clock_{kNoon};
    std::unique_ptr<frmScriptcfg> window_;
};

void FrmScriptcfgDesktopTest::open(const std::string &settings)
{
    dir_ = std::make_unique<test::TempDir>();
    dir_->write("QUILLMO.INI", settings);
    state_ = AppState{};
    state_.settings.file = dir_->file("QUILLMO.INI");
    window_ = std::make_unique<frmScriptcfg>(state_, launcher_, clock_, dir_->dir());
}

void FrmScriptcfgDesktopTest::cleanup()
{
    if (window_) {
        // The editor is fetched while the window still exists. QPointer turns null by itself once
        // the editor is destroyed, and is null from the start if none was opened.
        QPointer<frmEdit> editor = window_->editor();
        window_->close();
        // This keeps the event loop running, so an editor deleted only on a later pass of the loop
        // still counts. It must be gone before the window and its directory are released.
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

void FrmScriptcfgDesktopTest::bringToFrontFromEveryState()
{
    QFETCH(QString, state);
    open(settingsWith({"A"}));
    window_->show();
    window_->activateWindow();
    // Each case starts from a window that is truly active, so that hiding or minimizing it is a
    // real change of state.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    // The "shown" row takes neither branch: bringing forward a window that is already in front
    // must leave it visible.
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

void FrmScriptcfgDesktopTest::bringToFrontKeepsTheEditorOpenAndOnTop()
{
    open(settingsWith({"A"}));
    window_->show();
    window_->cmd(frmScriptcfg::NewTaskCommand)->click();
    QPointer<frmEdit> editor = window_->editor();
    // Stops here if New Task opened no editor, since the checks below dereference the pointer.
    QVERIFY(editor);
    window_->cmd(frmScriptcfg::InvisibleCommand)->click();
    window_->bringToFront();
    QVERIFY(window_->isVisible());
    // The same editor object has to survive the hiding, not a new one opened in its place, or what
    // the user had typed would be lost.
    QCOMPARE(window_->editor(), editor.data());
    QVERIFY(editor->isVisible());
    // Activation belongs to the editor, not the main window beneath it. The cast gives both sides
    // the same pointer type, which QCOMPARE needs.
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
    // B moves from row 1 to row 2 when New is put in front, so keeping the old row number would
    // select A.
    QTest::newRow("a task added before it") << abc << file({"New", "A", "B", "C"}) << 2 << 4;
    QTest::newRow("the one before it removed") << abc << file({"B", "C"}) << 0 << 2;
    // The time is part of a line's text, so comparing whole lines would lose B here although its
    // name is unchanged.
    QTest::newRow("its own time changed") << abc << file({"A", "B", "C"}, "09:15") << 1 << 3;
    QTest::newRow("it was removed") << abc << file({"A", "C"}) << -1 << 2;
    // "B daily" is gone but B remains. Comparing only the beginnings of names would wrongly move
    // the selection to B, which is in row 1.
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
    // The selection has to be made before the file is rewritten, since the refresh looks for the
    // task that was selected in the old list.
    window_->lstTasks()->setCurrentRow(1);
    QVERIFY(window_->cmd(frmScriptcfg::EditCommand)->isEnabled());
    dir_->write("QUILLMO.INI", after.toStdString());
    // Called directly, so the result does not depend on when the window would notice the change.
    window_->refreshTasks();
    QCOMPARE(window_->taskCount(), lineCount);
    QCOMPARE(window_->lstTasks()->currentRow(), selectedRow);
    // A QListWidget keeps its current row and its selection separately, so both are checked. The
    // buttons must agree with them: enabled with a selected task, disabled at -1.
    QCOMPARE(window_->lstTasks()->selectedItems().size(), selectedRow < 0 ? 0 : 1);
    QCOMPARE(window_->cmd(frmScriptcfg::EditCommand)->isEnabled(), selectedRow >= 0);
    QCOMPARE(window_->cmd(frmScriptcfg::RunCommand)->isEnabled(), selectedRow >= 0);
}

}  // namespace quill

QTEST_MAIN(quill::FrmScriptcfgDesktopTest)
#include "frmscriptcfgdesktop_test.moc"
