/*
 * Checks how a task's next start and the outcome of its last one reach the user: as tooltip text
 * in a given locale, as an icon on the task's line and as a description for screen readers. The
 * two table-driven tests call taskToolTip() and isFailedResult() directly. The other two write
 * settings to a temporary folder, build a frmScriptcfg on them and run startUp(), then change the
 * history file to see whether the window follows. The icons follow after a scheduled refresh and
 * some turns of the event loop, whereas the tooltip needs only its event.
 */
#include "ui/SCHED/tasktooltips.h"
#include "ui/SCHED/failuremarks.h"
#include "ui/SCHED/frmscriptcfg.h"
#include "minute/startup.h"
#include "support/recordinglauncher.h"
#include "support/settingsfile.h"
#include "support/tempdir.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QListWidget>
#include <QTest>
#include <QToolTip>

// Declared before the test tables use the type: declared after, it specializes a template that
// has been used already, which g++ refuses in a Release build.
Q_DECLARE_METATYPE(quill::TaskOverview)

namespace quill {
namespace {

// Number, name and schedule are fixed, since the expected texts contain none of them. An absent
// next start or an empty string stands for a value that is not known.
TaskOverview withStarts(std::optional<LocalTime> next, std::string lastStart, std::string lastResult)
{
    return {1, "Report", "Every Day in Every Month", next, std::move(lastStart), std::move(lastResult)};
}

// Saturday 9 March 2024, 17:00.
constexpr LocalTime kNext{2024, 3, 9, 7, 17, 0, 0};

}  // namespace

// There is no init() or cleanup(): the tests that need a window build the folder, state and window
// as locals, and these are destroyed in reverse order, the window before the folder.
class TaskToolTipsTest : public QObject {
    Q_OBJECT
private slots:
    void textInTheUsersLocale_data();
    void textInTheUsersLocale();
    void restingOnALineShowsItsTaskAsTheFilesSayNow();
    void failedResults_data();
    void failedResults();
    void aTaskWhoseLastStartFailedIsMarkedWithItsTextAsItWas();
};

void TaskToolTipsTest::failedResults_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("failed");
    QTest::newRow("exit 0") << "exit 0" << false;
    QTest::newRow("exit 3") << "exit 3" << true;
    // Ends in the same digit as the successful "exit 0", so a check of the last character alone
    // would get this row wrong.
    QTest::newRow("exit 10") << "exit 10" << true;
    QTest::newRow("signal 9") << "signal 9" << true;
    QTest::newRow("could not start") << "could not start: /x: No such file" << true;
    QTest::newRow("running") << "running" << false;
    QTest::newRow("missed") << "missed" << false;
    // An empty result, where the outcome is not known, is no failure.
    QTest::newRow("unknown") << "" << false;
}

void TaskToolTipsTest::failedResults()
{
    QFETCH(QString, result);
    QFETCH(bool, failed);
    QCOMPARE(isFailedResult(result.toStdString()), failed);
}

// The mark follows the history; the line's text, which the tick reads back, never changes, and
// while one line is marked the others hold a blank icon, so every text starts at one place. A
// screen reader, which sees no icon, hears of the failure in the line's description.
void TaskToolTipsTest::aTaskWhoseLastStartFailedIsMarkedWithItsTextAsItWas()
{
    test::TempDir dir;
    dir.write("QUILLMO.INI", "[General]\nNoTasks=2\nTask1=Payroll\nTask2=Report\n"
                             "[Payroll]\nType=3\nDayNo=5\nTime=08:00\nPath=/bin/true\n"
                             "[Report]\nType=3\nDayNo=6\nTime=17:00\nPath=/bin/true\nPaused=1\n");
    // The fields are separated by tabs: time, event, task number, name, process id and detail.
    // Payroll's start and end share process id 42, and its end says exit 3. Report never got a
    // process, so its id is 0 and the reason is the detail.
    dir.write("QUILLMO.HISTORY", "1997-03-05T08:00:00\tstart\t1\tPayroll\t42\t/bin/true\n"
                                 "1997-03-05T08:00:01\tend\t1\tPayroll\t42\texit 3\t0.500\n"
                                 "1997-03-05T08:00:00\tcould not start\t2\tReport\t0\t/x: gone\n");
    AppState state = test::stateIn(dir);
    test::RecordingLauncher launcher;
    FixedClock clock(LocalTime{1997, 3, 5, 4, 9, 0, 0});
    frmScriptcfg window(state, launcher, clock);
    startUp(state, window, dir.dir());
    QListWidget *list = window.lstTasks();
    // Kept for the last check, after the icons have come and gone.
    const QStringList texts{list->item(0)->text(), list->item(1)->text()};
    // Asks the list's accessible interface, as a screen reader would; child number and row are the
    // same here.
    const auto described = [list](int row) {
        return QAccessible::queryAccessibleInterface(list)->child(row)->text(QAccessible::Description);
    };
    // The marks arrive through the event loop, so the first is waited for.
    QTRY_VERIFY(!list->item(0)->icon().isNull());
    QVERIFY(!list->item(1)->icon().isNull());
    QCOMPARE(described(0), "08:00 Day Number: 05, last start failed (exit 3)");
    // The pause comes before the failure, and both are named when both hold.
    QCOMPARE(described(1), "17:00 Day Number: 06, paused, last start failed (could not start: /x: gone)");

    // The earlier failure stays in the file and a later success is added, so this checks that the
    // latest result decides: exit 0 of process 43 replaces exit 3 of process 42.
    dir.write("QUILLMO.HISTORY", dir.read("QUILLMO.HISTORY") + "1997-03-05T09:00:00\tstart\t1\tPayroll\t43\t/bin/true\n"
                                                               "1997-03-05T09:00:01\tend\t1\tPayroll\t43\texit 0\t0.500\n");
    window.failureMarks()->scheduleRefresh();
    // Icons that share their content have the same cache key, so different keys show that the two
    // lines no longer hold one and the same icon.
    QTRY_VERIFY(list->item(0)->icon().cacheKey() != list->item(1)->icon().cacheKey());
    // The icon is not null but transparent in the middle of its 16 pixels: it takes up the room of
    // a mark and shows nothing.
    QCOMPARE(list->item(0)->icon().pixmap(16).toImage().pixelColor(8, 8).alpha(), 0);  // blank
    QVERIFY(!list->item(1)->icon().isNull());
    QCOMPARE(described(0), "08:00 Day Number: 05");
    QCOMPARE(described(1), "17:00 Day Number: 06, paused, last start failed (could not start: /x: gone)");

    // With an empty history no line has failed, so the blank icon goes too and both lines are
    // without one again.
    dir.write("QUILLMO.HISTORY", "");
    window.failureMarks()->scheduleRefresh();
    QTRY_VERIFY(list->item(1)->icon().isNull());
    QVERIFY(list->item(0)->icon().isNull());
    QCOMPARE(described(1), "17:00 Day Number: 06, paused");
    // The texts are the same as before the first mark appeared.
    QCOMPARE((QStringList{list->item(0)->text(), list->item(1)->text()}), texts);
}

void TaskToolTipsTest::textInTheUsersLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<TaskOverview>("task");
    QTest::addColumn<QString>("text");
    // The locales are spelled out, so the expected texts do not depend on the settings of the
    // machine.
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    const QLocale german(QLocale::German, QLocale::Germany);
    // The last start is shown with its seconds and the next one without, and the result follows
    // after a comma.
    QTest::newRow("British") << british << withStarts(kNext, "2024-03-08T17:00:05", "exit 3")
                             << "Next start: Saturday, 9 March 2024 17:00\n"
                                "Last start: Friday, 8 March 2024 17:00:05, exit 3";
    // No translator is installed, so "Next start" and "Last start" stay English and only the dates
    // follow the locale.
    QTest::newRow("German") << german << withStarts(kNext, "2024-03-08T17:00:05", "signal 9")
                            << "Next start: Samstag, 9. März 2024 17:00\n"
                               "Last start: Freitag, 8. März 2024 17:00:05, signal 9";
    // An empty result leaves out the comma as well.
    QTest::newRow("EndUnknown") << german << withStarts(kNext, "2024-03-08T17:00:05", "")
                                << "Next start: Samstag, 9. März 2024 17:00\n"
                                   "Last start: Freitag, 8. März 2024 17:00:05";
    QTest::newRow("Neither") << german << withStarts(std::nullopt, "", "")
                             << "Next start: none\nLast start: none";
}

void TaskToolTipsTest::textInTheUsersLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(TaskOverview, task);
    QFETCH(QString, text);
    QCOMPARE(taskToolTip(task, locale), text);
}

// The history written after the list was loaded shows at once: the tooltip reads the files
// when the pointer rests on the line.
void TaskToolTipsTest::restingOnALineShowsItsTaskAsTheFilesSayNow()
{
    // The tooltip takes its language from the default locale, which holds for the whole process;
    // the last line of this test sets it back.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    test::TempDir dir;
    dir.write("QUILLMO.INI", "[General]\nNoTasks=2\nTask1=Payroll\nTask2=Report\n"
                             "[Payroll]\nType=3\nDayNo=5\nTime=08:00\nPath=/bin/true\n"
                             "[Report]\nType=3\nDayNo=6\nTime=17:00\nPath=/bin/true\n");
    AppState state = test::stateIn(dir);
    test::RecordingLauncher launcher;
    FixedClock clock(LocalTime{1997, 3, 5, 4, 9, 0, 0});  // Wednesday 5 March 1997, 09:00
    frmScriptcfg window(state, launcher, clock);
    startUp(state, window, dir.dir());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Written after startUp() and with no refresh asked for, so the tooltip can know of this start
    // only by reading the file when it is shown.
    dir.write("QUILLMO.HISTORY", "1997-03-05T08:00:00\tstart\t1\tPayroll\t42\t/bin/true\n"
                                 "1997-03-05T08:00:01\tend\t1\tPayroll\t42\texit 0\t0.500\n");

    QWidget *viewport = window.lstTasks()->viewport();
    const QPoint onFirstLine = window.lstTasks()->visualItemRect(window.lstTasks()->item(0)).center();
    // The event that a resting pointer causes, sent directly so that no hover delay has to pass.
    // It carries the point twice, in the viewport's coordinates and in the screen's.
    QHelpEvent rest(QEvent::ToolTip, onFirstLine, viewport->mapToGlobal(onFirstLine));
    QApplication::sendEvent(viewport, &rest);
    QTRY_VERIFY(QToolTip::isVisible());
    // At 09:00 on 5 March the 08:00 start of day 5 has passed, so the next one is a month later,
    // on Saturday 5 April.
    QCOMPARE(QToolTip::text(), QString("Next start: Samstag, 5. April 1997 08:00\n"
                                       "Last start: Mittwoch, 5. März 1997 08:00:00, exit 0"));
    window.close();
    QLocale::setDefault(QLocale::system());
}

}  // namespace quill

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(quill::TaskToolTipsTest)
#include "tasktooltips_test.moc"
