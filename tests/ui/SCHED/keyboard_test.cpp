// The main window and the About box from the keyboard, and where the list stands after a save.

#include "platform/time/clock.h"
#include "support/recordinglauncher.h"
#include "support/settingsfile.h"
#include "support/tempdir.h"
#include "ui/SCHED/frmscriptcfg.h"
#include "minute/startup.h"
#include "ui/SCHEDABT/frmabout.h"
#include "ui/SCHEDED/frmedit.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <memory>
#include <string>

namespace quill {
namespace {

// `count` day-number tasks T1, T2 … at 08:00.
std::string settingsWith(int count)
{
    // The lambda ignores the number it is handed and passes 1 for each task, so the tasks differ
    // only in their names.
    return test::settingsWith(test::numberedTasks(
        count, [](const std::string &name, int) { return test::dayNumberTask(name, 1); }));
}

// The whole line has to lie inside the viewport: a line cut off at the lower edge counts as not
// shown. Both rectangles are in viewport coordinates, so they compare directly.
bool isShown(const QListWidget *list, int row)
{
    return list->viewport()->rect().contains(list->visualItemRect(list->item(row)));
}

}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void enterEditsOnlyASelectedLine_data();
    void enterEditsOnlyASelectedLine();
    void enterOnOkClosesTheAboutBox_data();
    void enterOnOkClosesTheAboutBox();
    void aSavedNewTaskIsScrolledIntoViewUnselected();

private:
    void open(int tasks);
    QListWidget *list() const { return window_->lstTasks(); }
    // The point is in viewport coordinates, so clicks that use it go to list()->viewport() and not
    // to the list itself.
    QPoint lineCentre(int row) const { return list()->visualItemRect(list()->item(row)).center(); }

    // window_ is declared after the folder, state, launcher and clock it is built with, so it is
    // destroyed before them.
    std::unique_ptr<test::TempDir> dir_;
    AppState state_;
    test::RecordingLauncher launcher_;
    // The fourth number is the weekday counted from Sunday as 1: 5 March 1997 was a Wednesday,
    // hence 4. The time stays at 09:00.
    FixedClock clock_{LocalTime{1997, 3, 5, 4, 9, 0, 0}};
    std::unique_ptr<frmScriptcfg> window_;
    QStringList messages_;
};

// Each test calls this first. The settings file has to exist before startUp() reads the folder,
// and the message sink goes in after the start-up problems were shown, so messages_ holds only
// what comes later. A failed QVERIFY here marks the test as failed but returns only from open().
void KeyboardTest::open(int tasks)
{
    dir_ = std::make_unique<test::TempDir>();
    dir_->write("QUILLMO.INI", settingsWith(tasks));
    state_ = AppState{};
    test::useSettingsOf(state_, *dir_);
    window_ = std::make_unique<frmScriptcfg>(state_, launcher_, clock_);
    window_->showStartUpProblems(startUp(state_, *window_, dir_->dir()));
    window_->setMessageSink([this](const QString &text) { messages_ << text; });
    window_->show();
    window_->activateWindow();
    // Key events and focus depend on an active window, so no test goes on before it is.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

// Qt Test runs this after each test function and after each data row, so each row starts with no
// window, no folder and no messages.
void KeyboardTest::cleanup()
{
    if (window_) {
        // A QPointer becomes null when its widget is destroyed, which lets the wait below see the
        // end of both windows, or pass at once if neither was open.
        QPointer<frmEdit> editor = window_->editor();
        QPointer<frmAbout> about = window_->about();
        window_->close();
        QTRY_VERIFY(editor.isNull() && about.isNull());
    }
    window_.reset();
    dir_.reset();
    messages_.clear();
}

void KeyboardTest::enterEditsOnlyASelectedLine_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("editedTask");  // 0: the editor stays closed
    QTest::newRow("Enter on the selected second line") << "select, Enter" << 2;
    QTest::newRow("Enter with no line selected") << "Enter" << 0;
    // The second line is double-clicked, yet the expected task is 0: the click may select the line
    // but must not open the editor.
    QTest::newRow("a double click stays a click") << "double click" << 0;
    QTest::newRow("Enter on a button: the window has no default") << "button, Enter" << 0;
}

void KeyboardTest::enterEditsOnlyASelectedLine()
{
    QFETCH(QString, how);
    QFETCH(int, editedTask);
    open(3);
    if (how == "select, Enter") {
        // Row 1 is the second line, T2, because rows count from 0.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, lineCentre(1));
        QTest::keyClick(list(), Qt::Key_Return);
    } else if (how == "Enter") {
        // open() made a new window and nothing was clicked, so no line is selected. This is the
        // keypad's Enter, while the branch above sends Return, so both keys are used.
        QTest::keyClick(list(), Qt::Key_Enter);
    } else if (how == "double click") {
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, lineCentre(1));
        QVERIFY(window_->cmd(frmScriptcfg::EditCommand)->isEnabled());  // as a click does
    } else {
        // A line is selected first, so an editor that opened by mistake would show up below.
        // Return on the focused About button must open neither window.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, lineCentre(1));
        window_->cmd(frmScriptcfg::AboutCommand)->setFocus();
        QTest::keyClick(window_->cmd(frmScriptcfg::AboutCommand), Qt::Key_Return);
        QVERIFY(!window_->about());
    }
    frmEdit *editor = window_->editor();
    QCOMPARE(editor != nullptr, editedTask != 0);
    if (editor) {
        QCOMPARE(editor->windowTitle(), QString("Edit Task"));
        // Task numbers count from 1, so row 1 of the list is task 2, named T2.
        QCOMPARE(state_.EditTaskNo, editedTask);
        QCOMPARE(editor->findChild<QLineEdit *>("txtTaskName")->text(), QString("T2"));
    }
}

void KeyboardTest::enterOnOkClosesTheAboutBox_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter);
    QTest::newRow("Space, as before") << int(Qt::Key_Space);
}

void KeyboardTest::enterOnOkClosesTheAboutBox()
{
    QFETCH(int, key);
    open(1);
    window_->cmd(frmScriptcfg::AboutCommand)->click();
    QPointer<frmAbout> box = window_->about();
    // The button can take the focus only once the box is active.
    QVERIFY(QTest::qWaitForWindowActive(box));
    auto *ok = box->findChild<QPushButton *>("cmdLicense");
    QTRY_VERIFY(ok->hasFocus());
    // The button is not the dialog's default, so a Return that closes the box was handled by the
    // focused button itself.
    QVERIFY(!ok->isDefault());
    QTest::keyClick(ok, Qt::Key(key));
    // The pointer is null only after the box is destroyed; hiding it would not be enough.
    QTRY_VERIFY(box.isNull());
}

// Thirty lines do not fit the list: the new thirty-first is out of sight until it is scrolled
// to, and stays in sight through the reload that the file's change brings next.
void KeyboardTest::aSavedNewTaskIsScrolledIntoViewUnselected()
{
    open(30);
    // This proves the premise: if the thirtieth line were already in sight, seeing the
    // thirty-first later would say little about scrolling.
    QVERIFY(!isShown(list(), 29));
    window_->cmd(frmScriptcfg::NewTaskCommand)->click();
    QPointer<frmEdit> editor = window_->editor();
    // The editor has its own sink, so a complaint from either window lands in messages_ and fails
    // the comparison with the empty list below.
    editor->setMessageSink([this](const QString &text) { messages_ << text; });
    editor->findChild<QLineEdit *>("txtPath")->setText("/bin/true");
    editor->findChild<QLineEdit *>("txtTaskName")->setText("Newest");
    editor->findChild<QPushButton *>("cmd(0)")->click();
    QTRY_VERIFY(editor.isNull());

    QCOMPARE(messages_, QStringList());
    QCOMPARE(list()->count(), 31);
    QVERIFY(isShown(list(), 30));
    QVERIFY(list()->selectedItems().isEmpty());
    QVERIFY(!window_->cmd(frmScriptcfg::EditCommand)->isEnabled());
    // The reload is called directly, so the test need not wait for a notice that the file changed.
    // Neither the scroll position nor the empty selection may be lost.
    window_->refreshTasks();
    QVERIFY(isShown(list(), 30));
    QVERIFY(list()->selectedItems().isEmpty());
}

}  // namespace quill

QTEST_MAIN(quill::KeyboardTest)
#include "keyboard_test.moc"
