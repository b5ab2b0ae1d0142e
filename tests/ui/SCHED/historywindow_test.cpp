// The history window, alone and as the main window opens it.

#include "store/history.h"
#include "support/recordinglauncher.h"
#include "support/settingsfile.h"
#include "support/tempdir.h"
#include "ui/SCHED/frmscriptcfg.h"
#include "minute/startup.h"
#include "ui/SCHED/historywindow.h"

#include <QAccessible>
#include <QAction>
#include <QItemSelectionModel>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <fstream>
#include <memory>

namespace quill {
namespace {

using Kind = HistoryEvent::Kind;

// A is task 1 and B task 2, the numbers that start() and end() give to events of those names.
const std::string kTwoTasks = "[General]\nNoTasks=2\nTask1=A\nTask2=B\n\n"
                              "[A]\nType=3\nDayNo=5\nTime=08:00\nPath=/opt/a\n\n"
                              "[B]\nType=3\nDayNo=6\nTime=09:00\nPath=/opt/b\n";

// The sixth value is the event's text: the program's path for a start, and in end() the way it
// ended, such as "exit 0". A start and its end are given the same pid, so that the window can join
// them into one row.
HistoryEvent start(const char *time, const char *name, int pid)
{
    return {Kind::Start, time, name[0] == 'A' ? 1 : 2, name, pid, "/opt/x", 0};
}

HistoryEvent end(const char *time, const char *name, int pid, const char *how, double seconds)
{
    return {Kind::End, time, name[0] == 'A' ? 1 : 2, name, pid, how, seconds};
}

}  // namespace

// Each test gets a new directory and history file from init(), so rows can be counted from zero.
// The tests write events through history_ or straight to its path, and the window reads them from
// the file.
class HistoryWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void rowsAreTheStartsNewestFirst();
    void followsTheFileAsItGrows();
    void showsTheKeptOutputOfTheSelectedRun();
    void readsOnlyTheTailUntilAskedForOlder();
    void keepsABoundedPartOfAHugeHistory();
    void isAFrameNamedByItsTitle();
    void runTimes_data();
    void runTimes();
    void openedFromTheMainWindow_data();
    void openedFromTheMainWindow();

private:
    void append(const HistoryEvent &event) { history_->append(event); }
    QStringList row(int i) const;
    HistoryWindow *window(const std::string &task);

    std::unique_ptr<test::TempDir> dir_;
    std::unique_ptr<HistoryFile> history_;
    QPointer<HistoryWindow> window_;
};

void HistoryWindowTest::init()
{
    dir_ = std::make_unique<test::TempDir>();
    history_ = std::make_unique<HistoryFile>(dir_->file("QUILLMO.HISTORY"));
}

// The window goes first, while the file it follows is still there. window_ is a QPointer, so it is
// null if the window is already gone or was never made, and deleting null does nothing.
void HistoryWindowTest::cleanup()
{
    delete window_.data();
    history_.reset();
    dir_.reset();
}

// The task is chosen before the window is shown; an empty name stands for all tasks.
HistoryWindow *HistoryWindowTest::window(const std::string &task)
{
    window_ = new HistoryWindow(history_->path());
    window_->showTask(task);
    window_->show();
    return window_;
}

// Every cell must hold an item, blank ones included, as item() returns null for a cell without
// one. A missed run, for example, still needs an empty item for its run time.
QStringList HistoryWindowTest::row(int i) const
{
    QStringList cells;
    for (int column = 0; column < window_->rows()->columnCount(); ++column)
        cells << window_->rows()->item(i, column)->text();
    return cells;
}

// A's five events make three rows: each end is folded into its start, and the missed run has a row
// of its own. The run of 185 seconds reads as 3 min 05 s, and the T between date and time is shown
// as a space.
void HistoryWindowTest::rowsAreTheStartsNewestFirst()
{
    append(start("2024-03-08T17:00:00", "A", 10));
    append(end("2024-03-08T17:00:12", "A", 10, "exit 0", 12.034));
    append({Kind::Missed, "2024-03-09T17:00:00", 1, "A", 0, {}, 0});
    HistoryEvent madeUp = start("2024-03-10T08:00:02", "A", 11);
    madeUp.madeUpFor = "2024-03-09T17:00";
    append(madeUp);
    append(end("2024-03-10T08:03:07", "A", 11, "signal 9", 185));
    append({Kind::Failure, "2024-03-10T09:00:00", 2, "B", 0, "/opt/b\\ c: No such file or directory", 0});
    window("A");
    QCOMPARE(window_->windowTitle(), "History of A");
    QCOMPARE(window_->rows()->rowCount(), 3);
    QCOMPARE(row(0), (QStringList{"2024-03-10 08:00:02", "A", "signal 9 (made up for 2024-03-09 17:00)", "3 min 05 s"}));
    QCOMPARE(row(1), (QStringList{"2024-03-09 17:00:00", "A", "missed", ""}));
    QCOMPARE(row(2), (QStringList{"2024-03-08 17:00:00", "A", "exit 0", "12 s"}));
    // The whole file was read at once, so there is nothing older to ask for.
    QVERIFY(!window_->olderButton()->isEnabled());

    // B's failed start was left out above and now comes first, as the newest event; its row shows
    // the reason and no run time.
    window_->showTask("");
    QCOMPARE(window_->windowTitle(), "History of all tasks");
    QCOMPARE(row(0), (QStringList{"2024-03-10 09:00:00", "B", "could not start: /opt/b\\ c: No such file or directory", ""}));
}

// Lines another copy appends show within a second or so, above the rows there were; a start
// whose program goes on shows as running until its end comes.
void HistoryWindowTest::followsTheFileAsItGrows()
{
    window("");
    QCOMPARE(window_->rows()->rowCount(), 0);
    // The test's own pid belongs to a process that is certainly alive, so the run can truthfully
    // be shown as running.
    append(start("2024-03-08T17:00:00", "A", ::getpid()));
    QTRY_COMPARE(window_->rows()->rowCount(), 1);
    QCOMPARE(row(0)[2], "running");
    window_->rows()->selectRow(0);
    append(start("2024-03-08T17:01:00", "B", 12));
    // The end belongs to the older start, though B's start was written in between. It must
    // complete A's row, now pushed down to row 1, and add none: 62 seconds give 1 min 02 s.
    append(end("2024-03-08T17:01:02", "A", ::getpid(), "exit 3", 62));
    QTRY_COMPARE(window_->rows()->rowCount(), 2);
    QCOMPARE(row(1), (QStringList{"2024-03-08 17:00:00", "A", "exit 3", "1 min 02 s"}));
    QCOMPARE(window_->rows()->currentRow(), 1);  // the selected run stays selected
}

// The newest run is selected when the window opens, and its output shows without a click.
void HistoryWindowTest::showsTheKeptOutputOfTheSelectedRun()
{
    // The backslashes check that the output is shown as it stands, with no escape such as \t or \a
    // turned into something else.
    dir_->write("out-A-2", "first line\nall done in C:\\temp\\a\\ b\n");
    append(start("2024-03-08T17:00:00", "A", 10));
    append(end("2024-03-08T17:00:01", "A", 10, "exit 0", 1));
    append(start("2024-03-08T18:00:00", "A", 11));
    HistoryEvent kept = end("2024-03-08T18:00:01", "A", 11, "exit 0", 1);
    kept.outputFile = dir_->file("out-A-2");
    append(kept);
    window("A");
    QVERIFY(window_->rows()->selectionModel()->isRowSelected(0, {}));
    QCOMPARE(window_->output()->toPlainText(), "first line\nall done in C:\\temp\\a\\ b\n");
    // The older run's end names no output file, so the pane must be emptied of the other run's
    // text and the placeholder say why.
    window_->rows()->selectRow(1);
    QCOMPARE(window_->output()->toPlainText(), "");
    QCOMPARE(window_->output()->placeholderText(), "No output of this run was kept.");
}

// A file far bigger than its tail: only the newest part is read, one page more on each
// request, and what is appended later adds to what was read instead of cutting it back.
void HistoryWindowTest::readsOnlyTheTailUntilAskedForOlder()
{
    {
        // Written directly, in the format of historyLine(), as 12000 separate appends would be
        // slow. The block closes the stream, which flushes the lines before the window reads them.
        std::ofstream file(history_->path(), std::ios::app);
        for (int i = 0; i < 12000; ++i)
            file << historyLine(start("2024-03-08T17:00:00", "A", 100 + i)) << "\n";
    }
    append(start("2024-03-09T17:00:00", "B", 99));
    window("");
    int shown = window_->rows()->rowCount();
    // More than a handful but less than all 12001 starts shows that the window read only a tail of
    // the file.
    QVERIFY(shown > 1000 && shown < 12001);
    QCOMPARE(row(0)[1], "B");
    QVERIFY(window_->olderButton()->isEnabled());
    window_->rows()->selectRow(5);
    window_->olderButton()->click();
    QCOMPARE(window_->rows()->currentRow(), 5);  // older rows come below the selected one
    QVERIFY(window_->rows()->rowCount() > shown);
    // A page may hold a few rows more or less than the first, as it need not end at the same point
    // in a line; twice the first count plus one is the most accepted.
    QVERIFY(window_->rows()->rowCount() < 2 * shown + 2);  // a page more, not all at once
    int clicks = 1;
    // The limit of 100 clicks ends the loop even if the button never becomes disabled; the checks
    // after it then fail.
    while (window_->olderButton()->isEnabled() && clicks < 100) {
        window_->olderButton()->click();
        ++clicks;
    }
    QCOMPARE(window_->rows()->rowCount(), 12001);
    QVERIFY(!window_->olderButton()->isEnabled());
    append(start("2024-03-10T17:00:00", "B", 98));
    // 12002 shows that the append added one row to all the pages read so far and did not drop the
    // window back to its tail.
    QTRY_COMPARE(window_->rows()->rowCount(), 12002);
}

// Asked for older starts again and again, the window keeps at most its bound and says so.
void HistoryWindowTest::keepsABoundedPartOfAHugeHistory()
{
    // 20000 more than the bound, so that reading everything would be plainly visible in the row
    // count.
    const std::size_t lines = HistoryWindow::kMostEventsShown + 20000;
    {
        std::ofstream file(history_->path(), std::ios::app);
        for (std::size_t i = 0; i < lines; ++i)
            file << historyLine(start("2024-03-08T17:00:00", "A", int(100 + i))) << "\n";
    }
    window("");
    for (int clicks = 0; window_->olderButton()->isEnabled() && clicks < 100; ++clicks)
        window_->olderButton()->click();
    const auto kept = static_cast<std::size_t>(window_->rows()->rowCount());
    // Paging may leave somewhat more than the bound, so only a range is checked here; after the
    // next append the count must be exact. Every event is a start without an end, so rows and
    // events count the same.
    QVERIFY(kept >= HistoryWindow::kMostEventsShown && kept < lines);
    // The button is disabled although the file holds older starts: the bound stopped the paging,
    // and the status label has to say so.
    QVERIFY(!window_->olderButton()->isEnabled());
    QCOMPARE(window_->findChild<QLabel *>("lblStatus")->text(),
             QString("Older starts are not shown: the window keeps the newest %1 events.")
                 .arg(HistoryWindow::kMostEventsShown));
    // Written as by a copy whose history may be as long as this (no compaction to the limit).
    HistoryFile(history_->path(), 1 << 30).append(start("2024-03-10T17:00:00", "B", 98));
    QTRY_COMPARE(row(0)[1], "B");
    QCOMPARE(static_cast<std::size_t>(window_->rows()->rowCount()), HistoryWindow::kMostEventsShown);
}

// A screen reader finds a frame named by the window's title.
void HistoryWindowTest::isAFrameNamedByItsTitle()
{
    window("A");
    // Qt keeps and frees this interface itself, so it is not deleted here.
    QAccessibleInterface *frame = QAccessible::queryAccessibleInterface(window_.data());
    QVERIFY(frame);
    QCOMPARE(frame->role(), QAccessible::Window);
    QCOMPARE(frame->text(QAccessible::Name), "History of A");
}

void HistoryWindowTest::runTimes_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    // The unit grows with the length, and the smaller part is padded to two digits: 185 = 3 * 60 +
    // 5 gives 3 min 05 s, and 7380 = 2 * 3600 + 3 * 60 gives 2 h 03 min.
    QTest::newRow("tenths") << 0.3 << "0.3 s";
    QTest::newRow("seconds") << 12.4 << "12 s";
    QTest::newRow("minutes") << 185.0 << "3 min 05 s";
    QTest::newRow("hours") << 7380.0 << "2 h 03 min";
}

void HistoryWindowTest::runTimes()
{
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(runTimeText(seconds), text);
}

// Ctrl+H and the line's menu open it on the selected task; with no line selected, on all.
void HistoryWindowTest::openedFromTheMainWindow_data()
{
    QTest::addColumn<int>("selectedRow");  // -1 for none
    QTest::addColumn<bool>("byMenu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("rows");
    // The history holds one start of A and one of B, so a single task gives 1 row and all tasks
    // give 2.
    QTest::newRow("Ctrl+H on B") << 1 << false << "History of B" << 1;
    QTest::newRow("Ctrl+H, nothing selected") << -1 << false << "History of all tasks" << 2;
    QTest::newRow("menu on A") << 0 << true << "History of A" << 1;
}

void HistoryWindowTest::openedFromTheMainWindow()
{
    QFETCH(int, selectedRow);
    QFETCH(bool, byMenu);
    QFETCH(QString, title);
    QFETCH(int, rows);
    dir_->write("QUILLMO.INI", kTwoTasks);
    append(start("2024-03-08T08:00:00", "A", 10));
    append(start("2024-03-08T09:00:00", "B", 11));
    AppState state = test::stateIn(*dir_);
    test::RecordingLauncher launcher;
    FixedClock clock(LocalTime{2024, 3, 8, 6, 10, 0, 30});
    // Declared after the state, launcher and clock it is given, so it is destroyed before them.
    frmScriptcfg main(state, launcher, clock);
    startUp(state, main, dir_->dir());
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QListWidget *list = main.lstTasks();
    if (byMenu) {
        // The signal is emitted directly, which stands for a right click at the middle of the
        // line; the handler gets only this position to tell which task is meant.
        emit list->customContextMenuRequested(list->visualItemRect(list->item(selectedRow)).center());
        auto *menu = main.findChild<QMenu *>("taskMenu");
        QVERIFY(menu);
        const QList<QAction *> actions = menu->actions();
        const auto entry = std::find_if(actions.begin(), actions.end(),
                                        [](QAction *a) { return a->text() == "&History…"; });
        QVERIFY(entry != actions.end());
        (*entry)->trigger();
        menu->close();
    } else {
        if (selectedRow >= 0)
            list->setCurrentRow(selectedRow);
        main.activateWindow();
        // Qt delivers a window's shortcuts only while that window is active, so Ctrl+H would be
        // lost without this wait.
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QTest::keyClick(&main, Qt::Key_H, Qt::ControlModifier);
    }
    QVERIFY(main.history());
    QCOMPARE(main.history()->windowTitle(), title);
    QCOMPARE(main.history()->rows()->rowCount(), rows);
    main.history()->close();
}

}  // namespace quill

QTEST_MAIN(quill::HistoryWindowTest)
#include "historywindow_test.moc"
