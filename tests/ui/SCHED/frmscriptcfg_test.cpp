/*
 * Opens a frmScriptcfg window on settings in a temporary directory and checks its look, its mouse
 * and keyboard handling and the start of a due task. Tests of the window call open(), which loads
 * the settings through startUp() and then builds a driven schedule on the window. Those that click
 * or type also call showActive(), since focus and shortcuts need an active window. The launcher
 * records the starts, and the clock is set to the moment the first task is due. QTest runs
 * cleanup() after every test and data row to take down what open() built.
 */
#include "ui/SCHED/frmscriptcfg.h"
#include "minute/startup.h"
#include "support/drivenschedule.h"
#include "support/recordinglauncher.h"
#include "support/settingsfile.h"
#include "support/tempdir.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

namespace quill {
namespace {

// Two tasks; the first is due on the 5th at 08:00.
constexpr const char *kTwoTasks = R"([General]
NoTasks=2
Task1=Payroll
Task2=Report

[Payroll]
Type=3
DayNo=5
Time=08:00
Path=/opt/tools/payroll
CmdLine=
WinStyle=1

[Report]
Type=3
DayNo=6
Time=17:00
Path=/opt/tools/report
CmdLine=
WinStyle=1
)";

// Wednesday 5 March 1997, 08:00:00.
constexpr LocalTime kPayrollTime{1997, 3, 5, 4, 8, 0, 0};

}  // namespace

// One object runs all the tests, so its members outlive each of them. schedule_ is declared last
// and so is destroyed first, before the window, state, clock and launcher it was built on.
class FrmScriptcfgTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void captionSizeAndColour();
    void controlsStandInTheirTwipsPlaces_data();
    void controlsStandInTheirTwipsPlaces();
    void buttonsAfterTheFirstLoad_data();
    void buttonsAfterTheFirstLoad();
    void listShowsTheLoadedTasks();
    void clickOnALineEnablesTheSelectionCommands();
    void clickOnAnEmptyListChangesNothing();
    void focusStartsOnTheList();
    void tabOrder();
    void accelerators_data();
    void accelerators();
    void noDefaultButton();
    void centredPosition_data();
    void centredPosition();
    void windowIsCentredOnItsScreen();
    void timerStartsTheDueTask();

private:
    frmScriptcfg *open(const char *settings = kTwoTasks);
    void showActive();
    QPushButton *cmd(int index) const { return window_->cmd(index); }

    std::unique_ptr<test::TempDir> dir_;
    AppState state_;
    test::RecordingLauncher launcher_;
    FixedClock clock_{kPayrollTime};
    std::unique_ptr<frmScriptcfg> window_;
    std::unique_ptr<test::DrivenSchedule> schedule_;
};

// With nullptr no settings file is written, and the list comes up empty. state_ is replaced before
// the window is made, because window, start-up and schedule share it and would otherwise see the
// tasks of the test before.
frmScriptcfg *FrmScriptcfgTest::open(const char *settings)
{
    dir_ = std::make_unique<test::TempDir>();
    if (settings)
        dir_->write("QUILLMO.INI", settings);
    state_ = AppState{};
    test::useSettingsOf(state_, *dir_);
    window_ = std::make_unique<frmScriptcfg>(state_, launcher_, clock_);
    window_->showStartUpProblems(startUp(state_, *window_, dir_->dir()));
    schedule_ = std::make_unique<test::DrivenSchedule>(*window_, state_, clock_, launcher_);
    return window_.get();
}

// Until the window is active QApplication::focusWidget() may be null, and several tests send their
// keys to that widget.
void FrmScriptcfgTest::showActive()
{
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

// The schedule goes before the window it was built on. launcher_ lives on from test to test, so
// its launches are cleared for timerStartsTheDueTask() to count from zero.
void FrmScriptcfgTest::cleanup()
{
    if (window_)
        window_->close();
    schedule_.reset();
    window_.reset();
    dir_.reset();
    launcher_.launches.clear();
}

void FrmScriptcfgTest::captionSizeAndColour()
{
    open();
    QCOMPARE(window_->windowTitle(), QString("Quillmorrow"));
    QCOMPARE(window_->size(), QSize(562, 201));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    QCOMPARE(window_->minimumSize(), window_->maximumSize());
    QCOMPARE(window_->palette().color(QPalette::Window), QColor(224, 224, 224));
    QVERIFY(!window_->windowIcon().pixmap(32, 32).isNull());
}

void FrmScriptcfgTest::controlsStandInTheirTwipsPlaces_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("pixels");
    QTest::newRow("lstTasks") << "lstTasks" << QRect(120, 8, 433, 184);
    QTest::newRow("cmd(0)") << "cmd(0)" << QRect(8, 8, 105, 25);
    QTest::newRow("cmd(3)") << "cmd(3)" << QRect(8, 80, 105, 25);
    QTest::newRow("cmd(4)") << "cmd(4)" << QRect(8, 112, 105, 25);
    QTest::newRow("cmd(6)") << "cmd(6)" << QRect(8, 168, 105, 25);
}

void FrmScriptcfgTest::controlsStandInTheirTwipsPlaces()
{
    QFETCH(QString, control);
    QFETCH(QRect, pixels);
    open();
    // The lookup goes by object name, so a renamed control fails here before its geometry is
    // compared.
    auto *widget = window_->findChild<QWidget *>(control);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), pixels);
}

void FrmScriptcfgTest::buttonsAfterTheFirstLoad_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("cmd(0)") << 0 << "&New Task" << true;
    // Delete, Edit and Run need a selected task. Loading selects none, so they start disabled
    // although the list holds two tasks.
    QTest::newRow("cmd(1)") << 1 << "&Delete Task" << false;
    QTest::newRow("cmd(2)") << 2 << "&Edit Task" << false;
    QTest::newRow("cmd(3)") << 3 << "&Run Task" << false;
    QTest::newRow("cmd(4)") << 4 << "&Invisible" << true;
    QTest::newRow("cmd(5)") << 5 << "&About" << true;
    QTest::newRow("cmd(6)") << 6 << "E&xit" << true;
}

void FrmScriptcfgTest::buttonsAfterTheFirstLoad()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    open();
    QCOMPARE(cmd(index)->objectName(), QString("cmd(%1)").arg(index));
    QCOMPARE(cmd(index)->text(), text);
    QCOMPARE(cmd(index)->isEnabled(), enabled);
}

void FrmScriptcfgTest::listShowsTheLoadedTasks()
{
    open();
    QCOMPARE(window_->taskCount(), 2);
    QCOMPARE(window_->lstTasks()->item(0)->text(), QString("Payroll 08:00 Day Number: 05"));
    QCOMPARE(window_->lstTasks()->currentRow(), -1);
    QCOMPARE(state_.AppDir, dir_->dir());
    // The table counts tasks from 1: slot 2 is Report, due at 17:00.
    QCOMPARE(state_.table.TaskHour[2], 17);
}

void FrmScriptcfgTest::clickOnALineEnablesTheSelectionCommands()
{
    open();
    showActive();
    QListWidget *list = window_->lstTasks();
    // visualItemRect() answers in viewport coordinates, so the click goes to the viewport and not
    // to the list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    QCOMPARE(list->currentRow(), 1);
    for (int index : {1, 2, 3})
        QVERIFY2(cmd(index)->isEnabled(), qPrintable(cmd(index)->objectName()));
}

void FrmScriptcfgTest::clickOnAnEmptyListChangesNothing()
{
    open(nullptr);
    showActive();
    QListWidget *list = window_->lstTasks();
    QCOMPARE(list->count(), 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    for (int index : {1, 2, 3})
        QVERIFY2(!cmd(index)->isEnabled(), qPrintable(cmd(index)->objectName()));
}

void FrmScriptcfgTest::focusStartsOnTheList()
{
    open();
    showActive();
    QCOMPARE(QApplication::focusWidget(), window_->lstTasks());
}

// Focus starts on the list, so eight presses visit the seven buttons and return to it. cmd(3)
// comes after cmd(5): the order does not follow the indexes.
void FrmScriptcfgTest::tabOrder()
{
    open();
    showActive();
    window_->setSelectionCommandsEnabled(true);  // a disabled button takes no focus
    QStringList visited;
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, QStringList({"cmd(0)", "cmd(1)", "cmd(2)", "cmd(4)", "cmd(5)", "cmd(3)", "cmd(6)", "lstTasks"}));
}

void FrmScriptcfgTest::accelerators_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("index");
    QTest::newRow("Alt+N") << int(Qt::Key_N) << 0;
    QTest::newRow("Alt+D") << int(Qt::Key_D) << 1;
    QTest::newRow("Alt+E") << int(Qt::Key_E) << 2;
    QTest::newRow("Alt+R") << int(Qt::Key_R) << 3;
    QTest::newRow("Alt+I") << int(Qt::Key_I) << 4;
    QTest::newRow("Alt+A") << int(Qt::Key_A) << 5;
    QTest::newRow("Alt+X") << int(Qt::Key_X) << 6;
}

void FrmScriptcfgTest::accelerators()
{
    QFETCH(int, key);
    QFETCH(int, index);
    open();
    showActive();
    // The mnemonic of a disabled button does nothing, so the rows for D, E and R would time out
    // without this.
    window_->setSelectionCommandsEnabled(true);
    QSignalSpy clicked(cmd(index), &QPushButton::clicked);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
    QTRY_COMPARE(clicked.count(), 1);  // a mnemonic clicks the button after a short flash
}

// Return in the list must not press New Task. autoDefault is checked too, since in a dialog such a
// button becomes the default one when it takes the focus.
void FrmScriptcfgTest::noDefaultButton()
{
    open();
    showActive();
    for (int index = 0; index < frmScriptcfg::kCommandCount; ++index)
        QVERIFY2(!cmd(index)->isDefault() && !cmd(index)->autoDefault(),
                 qPrintable(cmd(index)->objectName()));
    QSignalSpy newTask(cmd(0), &QPushButton::clicked);
    QTest::keyClick(window_->lstTasks(), Qt::Key_Return);
    QCOMPARE(newTask.count(), 0);
}

void FrmScriptcfgTest::centredPosition_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QPoint>("topLeft");
    // Screen and window are each halved, rounding down, before the subtraction: 768/2 - 201/2 =
    // 384 - 100 = 284, where (768 - 201)/2 would give 283. The second screen adds its own left
    // edge of 1920.
    QTest::newRow("1024x768") << QRect(0, 0, 1024, 768) << QSize(562, 201) << QPoint(231, 284);
    QTest::newRow("odd sizes") << QRect(0, 0, 801, 601) << QSize(571, 230) << QPoint(115, 185);
    QTest::newRow("second screen") << QRect(1920, 0, 1024, 768) << QSize(568, 224)
                                   << QPoint(1920 + 228, 272);
}

void FrmScriptcfgTest::centredPosition()
{
    QFETCH(QRect, screen);
    QFETCH(QSize, outer);
    QFETCH(QPoint, topLeft);
    // Qualified because the test method of the same name hides the free function here.
    QCOMPARE(quill::centredPosition(screen, outer), topLeft);
}

void FrmScriptcfgTest::windowIsCentredOnItsScreen()
{
    open();
    const QRect screen = window_->screen()->geometry();
    const QPoint offset = window_->frameGeometry().center() - screen.center();
    // Centres are whole pixels, so rounding can put them a pixel apart in each direction; a length
    // of 2 allows for that.
    QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QString("off by %1,%2").arg(offset.x()).arg(offset.y())));
}

void FrmScriptcfgTest::timerStartsTheDueTask()
{
    open();
    // The macro keeps the event loop running so that timers can fire. Payroll is due at the
    // clock's 08:00 on the 5th, Report not before the 6th.
    QTRY_COMPARE_WITH_TIMEOUT(launcher_.launches.size(), std::size_t(1), 1500);
    QCOMPARE(launcher_.launches[0].request.program, std::string("/opt/tools/payroll"));
}

}  // namespace quill

QTEST_MAIN(quill::FrmScriptcfgTest)
#include "frmscriptcfg_test.moc"
