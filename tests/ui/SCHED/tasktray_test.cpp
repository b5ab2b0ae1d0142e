// The status icon's parts, reached through the tray object itself: on the offscreen platform
// there is no tray to show them in, which is also the desktop without a tray.

#include "ui/SCHED/tasktray.h"
#include "ui/SCHED/failuremarks.h"
#include "ui/SCHED/frmscriptcfg.h"
#include "minute/startup.h"
#include "support/recordinglauncher.h"
#include "support/settingsfile.h"
#include "support/tempdir.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QTest>

namespace quill {

// Wednesday 5 March 1997, 09:00: Report (17:00 today) comes before Payroll (08:00 tomorrow),
// and Old (a date that has passed) never starts again.
const char *const kSettings =
    "[General]\nNoTasks=3\nTask1=Payroll\nTask2=Report\nTask3=Old\n"
    "[Payroll]\nType=3\nDayNo=6\nTime=08:00\nPath=/bin/payroll\n"
    "[Report]\nType=3\nDayNo=5\nTime=17:00\nPath=/bin/report\n"
    "[Old]\nType=1\nDate=01/02/1990\nTime=10:00\nPath=/bin/old\n";

class TaskTrayTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void namesTheNextStartAndOffersTheNextTasks();
    void aFailureWhileHiddenShowsUntilTheWindowIsShown();
    void runTaskStartsThatTaskAndExitEndsTheProgram();  // last: Exit ends the event loop

private:
    static bool isRedAt(const QIcon &icon, int asked, double where);
    QStringList menuTexts() const
    {
        QStringList texts;
        for (QAction *action : tray_->menu()->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }
    QAction *menuEntry(const QString &text) const
    {
        for (QAction *action : tray_->menu()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    std::unique_ptr<test::TempDir> dir_;
    AppState state_;
    test::RecordingLauncher launcher_;
    FixedClock clock_{LocalTime{1997, 3, 5, 4, 9, 0, 0}};
    std::unique_ptr<frmScriptcfg> window_;
    std::unique_ptr<TaskTray> tray_;
};

void TaskTrayTest::init()
{
    dir_ = std::make_unique<test::TempDir>();
    dir_->write("QUILLMO.INI", kSettings);
    state_ = AppState();
    test::useSettingsOf(state_, *dir_);
    clock_.set(LocalTime{1997, 3, 5, 4, 9, 0, 0});
    launcher_.launches.clear();
    window_ = std::make_unique<frmScriptcfg>(state_, launcher_, clock_);
    window_->showStartUpProblems(startUp(state_, *window_, dir_->dir()));
    window_->setMessageSink([](const QString &) {});
    tray_ = std::make_unique<TaskTray>(*window_, clock_);
}

void TaskTrayTest::cleanup()
{
    // The reverse of the order in init: the tray was built on the window, and the window on the
    // folder.
    tray_.reset();
    window_.reset();
    dir_.reset();
}

void TaskTrayTest::namesTheNextStartAndOffersTheNextTasks()
{
    QCOMPARE(tray_->toolTip(), QString("Next: Report at 17:00"));
    QCOMPARE(menuTexts(), (QStringList{"&Show", "-", "Run Task \"Report\"", "Run Task \"Payroll\"", "-", "E&xit"}));
    QVERIFY(!tray_->visible());
    clock_.set(LocalTime{1997, 3, 5, 4, 17, 30, 0});
    tray_->refresh();
    QCOMPARE(tray_->toolTip(), QString("Next: Payroll at 1997-03-06 08:00"));
}

void TaskTrayTest::runTaskStartsThatTaskAndExitEndsTheProgram()
{
    // Payroll is the second task offered, so starting whichever task comes next would not pass.
    QAction *run = menuEntry("Run Task \"Payroll\"");
    QVERIFY(run);
    run->trigger();
    QCOMPARE(launcher_.programs(), std::vector<std::string>{"/bin/payroll"});
    // Shown first, so that finding it not visible after Exit means something.
    window_->show();
    QAction *exit = menuEntry("E&xit");
    QVERIFY(exit);
    exit->trigger();
    QVERIFY(!window_->isVisible());
}

void TaskTrayTest::aFailureWhileHiddenShowsUntilTheWindowIsShown()
{
    window_->show();
    window_->cmd_Click(frmScriptcfg::InvisibleCommand);
    QVERIFY(!tray_->showsFailure());
    dir_->write("QUILLMO.HISTORY", "1997-03-05T09:00:00\tcould not start\t2\tReport\t0\t/x: gone\n");
    window_->failureMarks()->scheduleRefresh();
    QTRY_VERIFY(tray_->showsFailure());
    for (const int asked : {16, 32, 64}) {  // the icon has only its own size to give
        QVERIFY(isRedAt(tray_->icon(), asked, 0.75));
        QVERIFY(!isRedAt(tray_->icon(), asked, 0.25));  // the rest is the icon as it was
    }
    tray_->activate();
    QVERIFY(window_->isVisible());
    QVERIFY(!tray_->showsFailure());
    QVERIFY(!isRedAt(tray_->icon(), 32, 0.75));
}

// Whether the picture a tray host gets when it asks for `asked` pixels is red at the point
// `where` of the way across and down (the dot's centre lies three quarters of the way).
bool TaskTrayTest::isRedAt(const QIcon &icon, int asked, double where)
{
    const QImage picture = icon.pixmap(asked, asked).toImage();
    const QColor colour = picture.pixelColor(int(picture.width() * where), int(picture.height() * where));
    return !picture.isNull() && colour.red() > 180 && colour.green() < 80 && colour.blue() < 80;
}

}  // namespace quill

QTEST_MAIN(quill::TaskTrayTest)
#include "tasktray_test.moc"
