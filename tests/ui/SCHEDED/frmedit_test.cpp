/*
 * Works the schedule editor as a user would, against a temporary folder and a fixed clock, and
 * checks its controls, the settings file and the task list. A test may write QUILLMO.INI first;
 * open then prepares the state, shows the editor and diverts its messages and questions into
 * lists, while openAsShipped leaves the real boxes in place. Save, Cancel and closing end the
 * editor by deleting it, so a null editor pointer is the sign that it finished. The file and the
 * list then tell the outcomes apart: Save writes and reloads, Cancel reloads without writing,
 * closing does neither. cleanup resets the shared members between rows.
 */
#include "ui/SCHEDED/frmedit.h"

#include "platform/time/clock.h"
#include "platform/ini/profile.h"
#include "support/messageboxes.h"
#include "support/settingsfile.h"
#include "support/tempdir.h"
#include "support/testdata.h"
#include "ui/SCHEDED/daynumberbar.h"
#include "ui/SCHEDED/scheduleoptionsdialog.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/resource.h>

using quill::test::TempDir;

namespace quill {
namespace {

// 14:05 on Thursday 7 March 2024.
const LocalTime kNow{2024, 3, 7, 5, 14, 5, 0};

// The objects whose accessible name changed, as a screen reader's bridge hears of them.
QList<QObject *> announced;

// The file's text, not its path. It lists three tasks in this order: Backup runs once, Report
// recurs, Payroll runs on a day number. Tests change copies of it with replace.
const QString kExampleFile = QString::fromStdString(test::testData("example-edited.ini"));

// The rule controls in this order: the three date fields, "&Today", both lists, the day-number
// field and its scroll bar.
const char *const kRuleControls[] = {"txtdte(0)", "txtdte(1)", "txtdte(2)", "cmdToday",
                                     "cmbRecur(0)", "cmbRecur(1)", "txtmnthday", "srlmnthday"};

}  // namespace

// One object serves all the tests, so whatever a test changes in its members must be put back by
// cleanup or set again by open.
class FrmEditTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void newTaskShowsNowAndToday_data();
    void newTaskShowsNowAndToday();
    void editTaskShowsTheStoredTask_data();
    void editTaskShowsTheStoredTask();
    void listsHoldEveryEntryInCodeOrder();
    void layoutLookAndTabOrder();
    void everyCaptionFitsItsBox();

    void optionsEnableTheirRulesControls_data();
    void optionsEnableTheirRulesControls();
    void disablingKeepsContents();
    void scrollBarSetsTheDayNumberOneWay();
    void scrollBarRaisesTheNumberUpwards_data();
    void scrollBarRaisesTheNumberUpwards();
    void nowAndTodayFillTheFields_data();
    void nowAndTodayFillTheFields();
    void browseStartsFromTheHeldPathAndSetsIt();
    void saveWritesThePathInTheField_data();
    void saveWritesThePathInTheField();
    void saveWritesWhatTheControlsHold();

    void enterSavesAndReloads();
    void escapeCancelsWithoutWriting();
    void closeButtonDiscardsWithoutReloading();
    void refusedSaveShowsOneMessageAndStaysOpen();
    void failedWriteKeepsTheDialogAndTheFile();
    void readOnlyFileIsNotReplacedAndKeepsTheDialog();
    void taskMovedMeanwhileIsSavedIntoItsOwnEntry();
    void taskGoneMeanwhileKeepsTheDialogAndTheInput();
    void messageBoxNeverOutlivesTheEditor_data();
    void messageBoxNeverOutlivesTheEditor();
    void cancelWhileTheFileDialogIsOpenEndsBoth();

    void previewFollowsTheFields_data();
    void previewFollowsTheFields();
    void dropDownPopupsAreNamedAsTheirLists();
    void startWhenMissedIsLoadedAndSaved();
    void scheduleOptionsAreCheckedShownAndSaved();
    void scheduleOptionsAreDroppedWithCancel();
    void scheduleOptionsCheckEverySection();
    void aProgramThatCannotStartNowIsAskedAbout_data();
    void aProgramThatCannotStartNowIsAskedAbout();
    void theRealQuestionSavesOnlyOnSaveAnyway();

private:
    // open is for tests that only need to know what was said or asked; openAsShipped is for those
    // that test the boxes themselves. The last argument chooses month-first date fields.
    frmEdit *open(int newTask, int editTaskNo, int americanDates = 0);
    frmEdit *openAsShipped(int newTask, int editTaskNo, int americanDates = 0);
    template <typename T>
    T *control(const char *name) const
    {
        // Looks in the editor that is open now, so it must not be called once the editor is gone.
        // A wrong name stops the run instead of returning null.
        T *found = editor->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    QString text(const char *name) const { return control<QLineEdit>(name)->text(); }
    QString fields() const;
    QString enabledRuleControls() const;
    // Read from disk at each call, so a test sees what the last save left there.
    QString file() const { return QString::fromStdString(dir->read("QUILLMO.INI")); }
    void writeFile(const QString &text) const { dir->write("QUILLMO.INI", text.toStdString()); }
    void chooseOnBrowse(const QString &path);
    void scrollDayNumber(const QString &how);

    // Null until a test or openAsShipped makes it. A test that needs a settings file creates the
    // folder and writes the file before opening the editor.
    std::unique_ptr<TempDir> dir;
    AppState state;
    PlainTaskList list;
    // The open editor reads this clock, so a test can move the time on under it with set.
    FixedClock clock{kNow};
    // Nothing here owns the editor while it is open. It deletes itself when it closes, which nulls
    // this pointer, and cleanup deletes one that a test left open.
    QPointer<frmEdit> editor;
    QStringList messages;
    QStringList questions;
    bool answerSaveAnyway = true;
};

frmEdit *FrmEditTest::open(int newTask, int editTaskNo, int americanDates)
{
    openAsShipped(newTask, editTaskNo, americanDates);
    // Messages collect in order of appearance, so a test can check both the wording and how many
    // there were.
    editor->setMessageSink([this](const QString &message) { messages << message; });
    // Most tests save programs that are not there: they answer the question "Save Anyway".
    editor->setQuestionSink([this](const QString &question, const std::function<void()> &saveAnyway) {
        questions << question;
        if (answerSaveAnyway)
            saveAnyway();
    });
    return editor;
}

// With the real message box and file dialog.
frmEdit *FrmEditTest::openAsShipped(int newTask, int editTaskNo, int americanDates)
{
    // A folder made earlier in the test is kept, together with the settings file already written
    // into it. This also lets a test open the editor twice on the same file.
    if (!dir)
        dir = std::make_unique<TempDir>();
    // Done before the editor is built, so that it loads from the folder that file() and
    // writeFile() use.
    test::runFrom(state, *dir);
    state.NewTask = newTask;
    state.EditTaskNo = editTaskNo;
    state.AmericanDates = americanDates;
    editor = new frmEdit(state, list, clock);
    editor->show();
    return editor;
}

void FrmEditTest::cleanup()
{
    // Deleting a null pointer does nothing, so a test may end with the editor already gone. The
    // editor goes first because it was built on the state, list and clock that outlive it here.
    delete editor.data();
    dir.reset();
    list = PlainTaskList();
    messages.clear();
    questions.clear();
    answerSaveAnyway = true;
    clock.set(kNow);
}

// What the dialog shows, in one line.
QString FrmEditTest::fields() const
{
    // Stays -1 when no option is checked, which an unknown Type in the file brings about.
    int checked = -1;
    for (int i = 0; i < 3; ++i)
        if (editor->findChild<QRadioButton *>(QStringLiteral("opt(%1)").arg(i))->isChecked())
            checked = i;
    // Joining all the values into one string lets a single comparison cover the dialog, and a
    // failure prints the whole of it. Number field and scroll bar are listed separately because
    // they may differ, as in "day 45 bar 31".
    return QStringList{text("txttim(0)") + ":" + text("txttim(1)"),
                       "opt(" + QString::number(checked) + ")",
                       text("txtdte(0)") + "/" + text("txtdte(1)") + "/" + text("txtdte(2)"),
                       control<QComboBox>("cmbRecur(0)")->currentText() + " in "
                           + control<QComboBox>("cmbRecur(1)")->currentText(),
                       "day " + text("txtmnthday") + " bar "
                           + QString::number(control<DayNumberBar>("srlmnthday")->dayNumber()),
                       "path " + text("txtPath"), "cmd " + text("txtCmdline"),
                       control<QComboBox>("cmbWindow")->currentText(), "name " + text("txtTaskName")}
        .join(QStringLiteral(" | "));
}

QString FrmEditTest::enabledRuleControls() const
{
    // One digit per control in the order of kRuleControls: "11110000" means that the date fields
    // and "&Today" are enabled and the rest are not.
    QString flags;
    for (const char *name : kRuleControls)
        flags += control<QWidget>(name)->isEnabled() ? '1' : '0';
    return flags;
}

void FrmEditTest::chooseOnBrowse(const QString &path)
{
    // The runner stands in for running the file dialog: what it returns counts as the file chosen,
    // and an empty string as a cancelled dialog.
    editor->setFileDialogRunner([path](QFileDialog &) { return path; });
    control<QPushButton>("cmdBrowse")->click();
}

void FrmEditTest::newTaskShowsNowAndToday_data()
{
    QTest::addColumn<int>("american");
    QTest::addColumn<QString>("expected");
    QTest::newRow("day first") << 0
                               << "14:05 | opt(0) | 07/03/2024 | Every Day in Every Month | day 1 bar 1 | path  | cmd  | "
                                  "Normal, with Focus | name ";
    // The same day with the first two date fields exchanged: 7 March reads 03/07 here.
    QTest::newRow("month first") << 1
                                 << "14:05 | opt(0) | 03/07/2024 | Every Day in Every Month | day 1 bar 1 | path  | cmd  | "
                                    "Normal, with Focus | name ";
}

void FrmEditTest::newTaskShowsNowAndToday()
{
    QFETCH(int, american);
    QFETCH(QString, expected);
    open(1, 1, american);
    QCOMPARE(editor->windowTitle(), QStringLiteral("New Task"));
    QCOMPARE(fields(), expected);
    QCOMPARE(enabledRuleControls(), QStringLiteral("11110000"));
}

void FrmEditTest::editTaskShowsTheStoredTask_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("american");
    QTest::addColumn<int>("taskNo");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("enabled");
    // The end of the line is the same in both rows for Backup, as the date order touches only the
    // date fields.
    const QString rest = QStringLiteral(" | path /opt/tools/backup | cmd  | Normal, with Focus | name Backup");
    // The stored date appears without leading zeros, 5/3/1998, while a date taken from the clock
    // is padded, 07/03/2024.
    QTest::newRow("once, day first") << kExampleFile << 0 << 1
                                     << "09:30 | opt(0) | 5/3/1998 | Every Day in Every Month | day 1 bar 1" + rest << "11110000";
    QTest::newRow("once, month first") << kExampleFile << 1 << 1
                                       << "09:30 | opt(0) | 3/5/1998 | Every Day in Every Month | day 1 bar 1" + rest << "11110000";
    // A recurring task stores no single date, so the disabled date fields hold today's, ready for
    // a switch to the first option.
    QTest::newRow("recurring") << kExampleFile << 0 << 2
                               << "17:00 | opt(1) | 07/03/2024 | The 1st Monday in Every Month | day 1 bar 1 | "
                                  "path /opt/tools/report | cmd /q | Maximized, with Focus | name Report"
                               << "00001100";
    QTest::newRow("recurring, month first") << kExampleFile << 1 << 2
                                            << "17:00 | opt(1) | 03/07/2024 | The 1st Monday in Every Month | day 1 bar 1 | "
                                               "path /opt/tools/report | cmd /q | Maximized, with Focus | name Report"
                                            << "00001100";
    QTest::newRow("day number") << kExampleFile << 0 << 3
                                << "08:00 | opt(2) | 07/03/2024 | Every Day in Every Month | day 15 bar 15 | "
                                   "path /opt/tools/payroll | cmd -v | Normal, with Focus | name Payroll"
                                << "00000011";
    // Missing keys have their own results: no Type selects the first option, no Time leaves both
    // time fields empty, and the date becomes 1/1/1 instead of today.
    QTest::newRow("no Type, Time or WinStyle")
        << "[General]\nNoTasks=1\nTask1=Bare\n[Bare]\nPath=/bin/true\n"
        << 0 << 1
        << ": | opt(0) | 1/1/1 | Every Day in Every Month | day 1 bar 1 | path /bin/true | cmd  | "
           "Normal, with Focus | name Bare"
        << "11110000";
    // A Type outside 1 to 3 checks no option, so all eight rule controls are disabled, yet the
    // time is still loaded.
    QTest::newRow("unknown Type") << "[General]\nNoTasks=1\nTask1=Odd\n[Odd]\nType=7\nTime=06:15\n"
                                  << 0 << 1
                                  << "06:15 | opt(-1) | 07/03/2024 | Every Day in Every Month | day 1 bar 1 | path  | cmd  | "
                                     "Normal, with Focus | name Odd"
                                  << "00000000";
    // Every=39 is one past the 38 entries, and In=0 and WinStyle=-2 lie below the first code, so
    // the three lists show nothing. From "6:15" the hour field gets the two characters "6:" and
    // the minute field "15", which gives "6::15" here.
    QTest::newRow("codes outside the lists")
        << "[General]\nNoTasks=1\nTask1=Odd\n[Odd]\nType=2\nEvery=39\nIn=0\nWinStyle=-2\nTime=6:15\n"
        << 0 << 1
        << "6::15 | opt(1) | 07/03/2024 |  in  | day 1 bar 1 | path  | cmd  |  | name Odd"
        << "00001100";
    // The field keeps the stored 45, while the bar stops at its top value of 31.
    QTest::newRow("day number outside the bar")
        << "[General]\nNoTasks=1\nTask1=Odd\n[Odd]\nType=3\nDayNo=45\nTime=06:15\n"
        << 0 << 1
        << "06:15 | opt(2) | 07/03/2024 | Every Day in Every Month | day 45 bar 31 | path  | cmd  | "
           "Normal, with Focus | name Odd"
        << "00000011";
    // The example file has three tasks, so task 9 loads as an empty entry rather than failing.
    QTest::newRow("no such task") << kExampleFile << 0 << 9
                                  << ": | opt(0) | 1/1/1 | Every Day in Every Month | day 1 bar 1 | path  | cmd  | "
                                     "Normal, with Focus | name "
                                  << "11110000";
}

void FrmEditTest::editTaskShowsTheStoredTask()
{
    QFETCH(QString, file);
    QFETCH(int, american);
    QFETCH(int, taskNo);
    QFETCH(QString, expected);
    QFETCH(QString, enabled);
    // The file has to be in place before open, because the editor loads the task while it is being
    // built.
    dir = std::make_unique<TempDir>();
    writeFile(file);
    open(0, taskNo, american);
    QCOMPARE(editor->windowTitle(), QStringLiteral("Edit Task"));
    QCOMPARE(fields(), expected);
    QCOMPARE(enabledRuleControls(), enabled);
}

void FrmEditTest::listsHoldEveryEntryInCodeOrder()
{
    open(1, 1);
    const auto entries = [this](const char *name) {
        QStringList texts;
        const QComboBox *box = control<QComboBox>(name);
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    };
    const QStringList recur = entries("cmbRecur(0)");
    // The 38 entries are "Every Day", seven weekdays, two for weekday and weekend day, and four
    // weeks of seven days: 1 + 7 + 2 + 28. The order matters because the file stores the position
    // plus one, so "The 1st Monday" at index 11 is saved as Every=12.
    QCOMPARE(recur.size(), 38);
    QCOMPARE(recur.mid(0, 3), (QStringList{"Every Day", "Every Sunday", "Every Monday"}));
    QCOMPARE(recur.mid(8, 4), (QStringList{"Every Weekday", "Every Weekend Day", "The 1st Sunday", "The 1st Monday"}));
    QCOMPARE(recur.last(), QStringLiteral("The 4th Saturday"));
    // The same shift applies: index 0, "Every Month", is saved as In=1.
    QCOMPARE(entries("cmbRecur(1)"),
             (QStringList{"Every Month", "January", "February", "March", "April", "May", "June", "July",
                          "August", "September", "October", "November", "December"}));
    QCOMPARE(entries("cmbWindow"),
             (QStringList{"Normal, with Focus", "Minimized, with Focus", "Maximized, with Focus",
                          "Normal, without Focus", "Minimized, without Focus"}));
}

// The desktop's sans font is wider than the sizes were chosen for; no caption may be cut off.
void FrmEditTest::everyCaptionFitsItsBox()
{
    open(1, 1);
    // The pattern asks for an opening bracket after the prefix, which leaves out lblPreview. The
    // count below keeps the test from passing on an empty list if the names change.
    const auto captions = editor->findChildren<QWidget *>(QRegularExpression("^(lbl|opt)\\("));
    QCOMPARE(captions.size(), 12);
    // sizeHint gives the width the caption wants in the current font; a larger value than the real
    // width means cut-off text.
    for (QWidget *caption : captions)
        QVERIFY2(caption->sizeHint().width() <= caption->width(), qPrintable(caption->objectName()));
}

void FrmEditTest::layoutLookAndTabOrder()
{
    open(1, 1);
    QCOMPARE(editor->size(), QSize(370, 417 + 85));  // grown downward for the preview and "&More…" alone
    QVERIFY(control<QWidget>("lblPreview")->geometry().top() >= 417);
    // Equal limits fix the size of the dialog.
    QCOMPARE(editor->minimumSize(), editor->maximumSize());
    QCOMPARE(control<QWidget>("txtdte(2)")->geometry(), QRect(232, 64, 49, 28));
    QCOMPARE(control<QWidget>("cmd(1)")->geometry(), QRect(184, 384, 65, 25));
    QCOMPARE(editor->palette().color(QPalette::Window), QColor(224, 224, 224));
    QCOMPARE(control<QRadioButton>("opt(1)")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QVERIFY(control<QLabel>("lbl(0)")->font().bold());
    QCOMPARE(control<QLabel>("Label2")->font().pointSizeF(), 13.5);
    QCOMPARE(control<QLineEdit>("txttim(0)")->maxLength(), 2);
    QCOMPARE(control<QLineEdit>("txtdte(2)")->maxLength(), 4);
    QCOMPARE(control<QLineEdit>("txtmnthday")->maxLength(), 2);
    // The default button is what Enter presses, which enterSavesAndReloads relies on.
    QVERIFY(control<QPushButton>("cmd(0)")->isDefault());
    QCOMPARE(control<QPushButton>("cmd(1)")->text(), QStringLiteral("&Cancel"));

    const QStringList expected{"txttim(0)", "txttim(1)", "cmdNow", "opt(0)", "txtdte(0)", "txtdte(1)",
                               "txtdte(2)", "cmdToday", "opt(1)", "cmbRecur(0)", "cmbRecur(1)", "opt(2)",
                               "txtmnthday", "srlmnthday", "txtPath", "cmdBrowse", "txtCmdline",
                               "cmbWindow", "txtTaskName", "cmd(0)", "cmd(1)", "chkCatchUp", "cmdMore"};
    QStringList chain;
    QWidget *w = control<QWidget>("txttim(0)");
    // The focus chain is a ring, so the walk ends when it comes back to its first control. Helper
    // widgets that Qt puts inside lists and bars are also in the ring and are left out by name.
    do {
        if (w->focusPolicy() & Qt::TabFocus && expected.contains(w->objectName()))
            chain << w->objectName();
        w = w->nextInFocusChain();
    } while (w != control<QWidget>("txttim(0)"));
    QCOMPARE(chain, expected);
    // Focus settles only after the window has become active, hence the wait.
    QTRY_COMPARE(editor->focusWidget(), control<QWidget>("txttim(0)"));
}

void FrmEditTest::optionsEnableTheirRulesControls_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("enabled");
    QTest::newRow("once") << 0 << "11110000";
    QTest::newRow("recurring") << 1 << "00001100";
    QTest::newRow("day number") << 2 << "00000011";
}

void FrmEditTest::optionsEnableTheirRulesControls()
{
    QFETCH(int, option);
    QFETCH(QString, enabled);
    open(1, 1);
    // A real click is used, so the option has to be reachable by mouse as well as correct in its
    // effect.
    QTest::mouseClick(editor->findChild<QRadioButton *>(QStringLiteral("opt(%1)").arg(option)), Qt::LeftButton);
    QCOMPARE(enabledRuleControls(), enabled);
}

void FrmEditTest::disablingKeepsContents()
{
    open(1, 1);
    control<QLineEdit>("txtdte(0)")->setText(QStringLiteral("25"));
    // Switching to the second option disables the date fields and switching back disables the
    // lists. Each change is therefore made before its control is disabled and read after that.
    control<QRadioButton>("opt(1)")->click();
    control<QComboBox>("cmbRecur(0)")->setCurrentIndex(11);
    control<QRadioButton>("opt(0)")->click();
    QCOMPARE(text("txtdte(0)"), QStringLiteral("25"));
    QCOMPARE(control<QComboBox>("cmbRecur(0)")->currentText(), QStringLiteral("The 1st Monday"));
}

// By the user's own means: an arrow clicked, a key pressed on the bar, or the wheel turned.
void FrmEditTest::scrollDayNumber(const QString &how)
{
    auto *bar = control<DayNumberBar>("srlmnthday");
    const int middle = bar->width() / 2;
    // Clicks one pixel inside the top or bottom edge land on the arrows. The horizontal middle
    // keeps them clear of the sides.
    if (how == "upper arrow")
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(middle, 1));
    else if (how == "lower arrow")
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(middle, bar->height() - 2));
    else if (how == "Up key" || how == "Down key")
        QTest::keyClick(bar, how == "Up key" ? Qt::Key_Up : Qt::Key_Down);
    else {
        const QPointF at(middle, bar->height() / 2);
        // An angle of 120 is one notch of an ordinary wheel, and a positive value turns it away
        // from the user. sendEvent delivers the event before it returns.
        QWheelEvent wheel(at, bar->mapToGlobal(at), {}, {0, how == "wheel up" ? 120 : -120},
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar, &wheel);
    }
}

void FrmEditTest::scrollBarSetsTheDayNumberOneWay()
{
    open(1, 1);
    control<QRadioButton>("opt(2)")->click();
    auto *bar = control<DayNumberBar>("srlmnthday");
    QTest::keyClicks(control<QLineEdit>("txtmnthday"), QStringLiteral("20"));
    // Typing changes the field alone. The bar still stands at 1, so the next upper arrow gives 2
    // whatever was typed.
    QCOMPARE(bar->dayNumber(), 1);
    scrollDayNumber("upper arrow");
    QCOMPARE(text("txtmnthday"), QStringLiteral("2"));
    scrollDayNumber("lower arrow");
    // The first click goes from 2 to 1; the second finds the lower end and must change nothing.
    scrollDayNumber("lower arrow");
    QCOMPARE(bar->dayNumber(), 1);
    QCOMPARE(text("txtmnthday"), QStringLiteral("1"));
    // Thirty clicks lead from 1 to 31, so the other ten show that the bar stops there.
    for (int i = 0; i < 40; ++i)
        scrollDayNumber("upper arrow");
    QCOMPARE(text("txtmnthday"), QStringLiteral("31"));
}

void FrmEditTest::scrollBarRaisesTheNumberUpwards_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("expected");
    // An ordinary vertical scroll bar lowers its value towards the top. This one raises the day,
    // so from 15 up gives 16 and down gives 14, by arrow, key and wheel alike.
    QTest::newRow("upper arrow") << "upper arrow"
                                 << "16";
    QTest::newRow("lower arrow") << "lower arrow"
                                 << "14";
    QTest::newRow("Up key") << "Up key"
                            << "16";
    QTest::newRow("Down key") << "Down key"
                              << "14";
    QTest::newRow("wheel up") << "wheel up"
                              << "16";
    QTest::newRow("wheel down") << "wheel down"
                                << "14";
}

void FrmEditTest::scrollBarRaisesTheNumberUpwards()
{
    QFETCH(QString, how);
    QFETCH(QString, expected);
    dir = std::make_unique<TempDir>();
    writeFile(kExampleFile);
    open(0, 3);  // day number 15
    QVERIFY(QTest::qWaitForWindowExposed(editor.data()));
    scrollDayNumber(how);
    QCOMPARE(text("txtmnthday"), expected);
}

void FrmEditTest::nowAndTodayFillTheFields_data()
{
    QTest::addColumn<int>("american");
    QTest::addColumn<QString>("expected");
    QTest::newRow("day first") << 0 << "09:07 07/03/2024";
    QTest::newRow("month first") << 1 << "09:07 03/07/2024";
}

void FrmEditTest::nowAndTodayFillTheFields()
{
    QFETCH(int, american);
    QFETCH(QString, expected);
    open(1, 1, american);
    // Fills the fields with a value neither button would produce, so an untouched field shows up
    // in the comparison.
    for (const char *name : {"txttim(0)", "txttim(1)", "txtdte(0)", "txtdte(1)", "txtdte(2)"})
        control<QLineEdit>(name)->setText(QStringLiteral("1"));
    // The clock moves on after the editor opened at 14:05. Getting 09:07 shows that the button
    // reads the time when it is pressed, and that both parts are padded to two digits.
    clock.set({2024, 3, 7, 5, 9, 7, 0});
    QTest::mouseClick(control<QPushButton>("cmdNow"), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>("cmdToday"), Qt::LeftButton);
    QCOMPARE(text("txttim(0)") + ":" + text("txttim(1)") + " " + text("txtdte(0)") + "/"
                 + text("txtdte(1)") + "/" + text("txtdte(2)"),
             expected);
}

void FrmEditTest::browseStartsFromTheHeldPathAndSetsIt()
{
    dir = std::make_unique<TempDir>();
    // The folder and program exist on disk so that the file dialog can really start in that
    // folder.
    std::filesystem::create_directory(dir->path() / "tools");
    dir->write("tools/report", "#!/bin/sh\n");
    const QString report = QString::fromStdString(dir->file("tools/report"));
    writeFile("[General]\nNoTasks=1\nTask1=Report\n[Report]\nType=3\nTime=17:00\nPath=" + report + "\n");
    open(0, 1);

    QString startFolder;
    QFileDialog *seen = nullptr;
    // The runner records the dialog instead of showing it. The checks after the click read it
    // through this pointer, so the dialog must still exist once the click has returned.
    editor->setFileDialogRunner([&](QFileDialog &dialog) {
        seen = &dialog;
        startFolder = dialog.directory().absolutePath();
        return QString();  // cancelled
    });
    control<QPushButton>("cmdBrowse")->click();
    QVERIFY(seen);
    QCOMPARE(seen->objectName(), QStringLiteral("filDialog"));
    QCOMPARE(seen->windowTitle(), QStringLiteral("Select the Program this task should Execute"));
    QCOMPARE(seen->nameFilters(),
             (QStringList{"Program (*)", "Shortcut (*.desktop)", "Batch File (*.sh)"}));
    QCOMPARE(seen->selectedNameFilter(), QStringLiteral("Program (*)"));
    // The start folder is the one holding the task's present program, not the settings folder.
    QCOMPARE(startFolder, QString::fromStdString((dir->path() / "tools").string()));
    // The first run was cancelled, so the path is as it was loaded.
    QCOMPARE(text("txtPath"), report);

    chooseOnBrowse(QStringLiteral("/opt/tools/backup"));
    QCOMPARE(text("txtPath"), QStringLiteral("/opt/tools/backup"));
    // Cancelling after a successful choice must keep the chosen path rather than empty the field.
    chooseOnBrowse(QString());
    QCOMPARE(text("txtPath"), QStringLiteral("/opt/tools/backup"));
}

void FrmEditTest::saveWritesThePathInTheField_data()
{
    QTest::addColumn<QString>("browsed");  // chosen by "&Browse" before the typing, if any
    QTest::addColumn<QString>("typed");    // replaces the field's text, if any
    QTest::addColumn<QString>("chosen");   // chosen by "&Browse" after the typing, if any
    QTest::addColumn<QString>("saved");
    QTest::newRow("typed") << ""
                           << "/opt/tools/typed"
                           << ""
                           << "/opt/tools/typed";
    // The field decides, not the last file chosen: a path typed over an earlier choice must be the
    // one saved.
    QTest::newRow("typed over a chosen file") << "/opt/tools/backup"
                                              << "/opt/tools/other"
                                              << ""
                                              << "/opt/tools/other";
    QTest::newRow("chosen after typing") << ""
                                         << "/opt/tools/typed"
                                         << "/opt/tools/backup"
                                         << "/opt/tools/backup";
}

void FrmEditTest::saveWritesThePathInTheField()
{
    QFETCH(QString, browsed);
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QFETCH(QString, saved);
    open(1, 1);
    if (!browsed.isEmpty())
        chooseOnBrowse(browsed);
    auto *path = control<QLineEdit>("txtPath");
    // Selecting everything makes the typed text replace what the field holds instead of being
    // added to it.
    path->selectAll();
    QTest::keyClicks(path, typed);
    if (!chosen.isEmpty())
        chooseOnBrowse(chosen);
    QCOMPARE(path->text(), saved);
    QTest::keyClicks(control<QLineEdit>("txtTaskName"), QStringLiteral("Backup"));
    control<QPushButton>("cmd(0)")->click();
    // A refused save would leave no file to check, so its message is reported first.
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
    // The line breaks on both sides make sure the whole value matches, not just the start of a
    // longer path.
    QVERIFY(file().contains("\nPath=" + saved + "\n"));
}

void FrmEditTest::saveWritesWhatTheControlsHold()
{
    open(1, 1);
    chooseOnBrowse(QStringLiteral("/opt/tools/report"));
    control<QRadioButton>("opt(1)")->click();
    control<QComboBox>("cmbRecur(0)")->setCurrentIndex(11);
    control<QComboBox>("cmbRecur(1)")->setCurrentIndex(0);
    control<QComboBox>("cmbWindow")->setCurrentIndex(3);
    // Single digits are accepted and padded on saving: 7 and 5 become Time=07:05.
    control<QLineEdit>("txttim(0)")->setText(QStringLiteral("7"));
    control<QLineEdit>("txttim(1)")->setText(QStringLiteral("5"));
    control<QLineEdit>("txtCmdline")->setText(QStringLiteral("/q"));
    control<QLineEdit>("txtTaskName")->setText(QStringLiteral("Report"));
    control<QPushButton>("cmd(0)")->click();
    // List positions turn into codes one higher: 11 gives Every=12, 0 gives In=1 and 3 gives
    // WinStyle=4. With no earlier file the task's section comes before [General], and keys for
    // unset options are absent.
    QCOMPARE(file(), QStringLiteral("[Report]\nType=2\nEvery=12\nIn=1\nTime=07:05\nPath=/opt/tools/report\n"
                                    "CmdLine=/q\nWinStyle=4\n\n[General]\nNoTasks=1\nTask1=Report\n"));
}

void FrmEditTest::enterSavesAndReloads()
{
    open(1, 1);
    chooseOnBrowse(QStringLiteral("/opt/tools/backup"));
    QTest::keyClicks(control<QLineEdit>("txtTaskName"), QStringLiteral("Backup"));
    QTest::keyClick(control<QLineEdit>("txtTaskName"), Qt::Key_Return);
    // Deletion happens in the event loop after the key press has been handled, so the test waits
    // for it.
    QTRY_VERIFY(editor.isNull());
    QCOMPARE(list.lines.size(), std::size_t(1));
    // The list is filled again by a save. Its line shows the date with hyphens, unlike the three
    // separate fields.
    QCOMPARE(QString::fromStdString(list.lines[0]), QStringLiteral("Backup 14:05 07-03-2024"));
}

void FrmEditTest::escapeCancelsWithoutWriting()
{
    dir = std::make_unique<TempDir>();
    writeFile(kExampleFile);
    open(0, 2);
    control<QLineEdit>("txtTaskName")->setText(QStringLiteral("Changed"));
    // Both a text and the kind of rule are changed, so a write on Cancel could not leave the file
    // equal by chance.
    control<QRadioButton>("opt(2)")->click();
    QTest::keyClick(control<QLineEdit>("txtTaskName"), Qt::Key_Escape);
    QTRY_VERIFY(editor.isNull());
    QCOMPARE(file(), kExampleFile);
    // Cancel writes nothing but still reloads the list, which was empty before and now has the
    // file's three tasks.
    QCOMPARE(list.lines.size(), std::size_t(3));
}

void FrmEditTest::closeButtonDiscardsWithoutReloading()
{
    dir = std::make_unique<TempDir>();
    writeFile(kExampleFile);
    open(0, 2);
    control<QLineEdit>("txtTaskName")->setText(QStringLiteral("Changed"));
    editor->close();
    QTRY_VERIFY(editor.isNull());
    QCOMPARE(file(), kExampleFile);
    // The list stays empty because closing the window, unlike Cancel, does not reload it.
    QVERIFY(list.lines.empty());
}

void FrmEditTest::refusedSaveShowsOneMessageAndStaysOpen()
{
    dir = std::make_unique<TempDir>();
    writeFile(kExampleFile);
    open(0, 3);
    // "report" differs from the existing Report only in case, and still counts as taken.
    control<QLineEdit>("txtTaskName")->setText(QStringLiteral("report"));
    control<QLineEdit>("txttim(1)")->setText(QStringLiteral("75"));
    control<QPushButton>("cmd(0)")->click();
    // Two things are wrong at this point, the name and the minute, yet one message appears: the
    // time is checked first and the save stops there.
    QCOMPARE(messages, QStringList{"Invalid Minute number selected for execution time"});
    control<QLineEdit>("txttim(1)")->setText(QStringLiteral("15"));
    control<QPushButton>("cmd(0)")->click();
    QCOMPARE(messages.last(), QStringLiteral("That Task Name is already in use. Please use a different one."));
    QVERIFY(editor && editor->isVisible());
    QCOMPARE(text("txtTaskName"), QStringLiteral("report"));
    // Neither refusal may leave a partly written task behind.
    QCOMPARE(file(), kExampleFile);
    QVERIFY(list.lines.empty());
}

// A full disk, played by a file-size limit of one byte while Save runs.
void FrmEditTest::failedWriteKeepsTheDialogAndTheFile()
{
    dir = std::make_unique<TempDir>();
    writeFile(kExampleFile);
    open(0, 1);
    control<QLineEdit>("txttim(0)")->setText(QStringLiteral("10"));
    const QString before = fields();

    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Going over the limit raises SIGXFSZ, which would kill the test by default. Ignored, it lets
    // the write fail with an error that the editor can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    // Only the soft limit is lowered, so the process may raise it again. It holds for every file
    // this process writes, so nothing but the save runs under it, and it is lifted before the
    // checks, which return early on failure.
    tiny.rlim_cur = 1;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    control<QPushButton>("cmd(0)")->click();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].startsWith(QStringLiteral("The task was not saved: ")), qPrintable(messages[0]));
    QVERIFY(editor && editor->isVisible());
    // The changed hour is part of this line, so the user's input must have survived the failed
    // write.
    QCOMPARE(fields(), before);
    QCOMPARE(file(), kExampleFile);
    QVERIFY(list.lines.empty());
}

// The user made the settings file read-only: the save is refused, not done by a rename.
void FrmEditTest::readOnlyFileIsNotReplacedAndKeepsTheDialog()
{
    dir = std::make_unique<TempDir>();
    writeFile(kExampleFile);
    ::chmod(dir->file("QUILLMO.INI").c_str(), 0444);
    open(0, 1);
    control<QLineEdit>("txttim(0)")->setText(QStringLiteral("10"));
    const QString before = fields();
    control<QPushButton>("cmd(0)")->click();

    QCOMPARE(messages.size(), 1);
    // Two parts of the message are checked: that nothing was saved, and that the file being
    // read-only is the reason.
    QVERIFY2(messages[0].startsWith(QStringLiteral("The task was not saved: "))
                 && messages[0].contains(QStringLiteral("read-only")),
             qPrintable(messages[0]));
    QVERIFY(editor && editor->isVisible());
    QCOMPARE(fields(), before);
    QCOMPARE(file(), kExampleFile);
    // Replacing the file by a rename could keep its text but change its permissions, so the mode
    // is compared too. The mask removes the file type bits.
    struct stat info {};
    ::stat(dir->file("QUILLMO.INI").c_str(), &info);
    QCOMPARE(info.st_mode & 07777, 0444u);
}

// Another copy of the program deleted Backup while Payroll, task 3, was open here: Payroll is
// saved as task 2, and its own name is not taken for another task's.
void FrmEditTest::taskMovedMeanwhileIsSavedIntoItsOwnEntry()
{
    dir = std::make_unique<TempDir>();
    writeFile(kExampleFile);
    open(0, 3);
    control<QLineEdit>("txttim(0)")->setText(QStringLiteral("10"));
    // Plays the other copy's work: Report and Payroll each move up one place, Task3 stays as an
    // empty key and the count drops to 2.
    const QString moved = QString(kExampleFile).replace("NoTasks=3\nTask1=Backup\nTask2=Report\nTask3=Payroll", "NoTasks=2\nTask1=Report\nTask2=Payroll\nTask3=");
    // Written after opening, so the editor still believes that it holds task 3 and has to find
    // Payroll again when it saves.
    writeFile(moved);
    control<QPushButton>("cmd(0)")->click();
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
    QTRY_VERIFY(editor.isNull());
    const std::string settings = state.settingsFile();
    QCOMPARE(GetPrivateProfileString("General", "Task2", "", 250, settings), std::string("Payroll"));
    QCOMPARE(GetPrivateProfileString("General", "Task3", "<none>", 250, settings), std::string(""));
    QCOMPARE(GetPrivateProfileString("General", "NoTasks", "", 250, settings), std::string("2"));
    QCOMPARE(GetPrivateProfileString("Payroll", "Time", "", 250, settings), std::string("10:00"));
    // The reloaded list follows the changed count, two tasks rather than the three there were on
    // opening.
    QCOMPARE(list.lines.size(), std::size_t(2));
}

// Another copy deleted Payroll, task 3, while it was open here: nothing is saved and nothing
// typed is lost.
void FrmEditTest::taskGoneMeanwhileKeepsTheDialogAndTheInput()
{
    dir = std::make_unique<TempDir>();
    writeFile(kExampleFile);
    open(0, 3);
    control<QLineEdit>("txttim(0)")->setText(QStringLiteral("10"));
    control<QLineEdit>("txtCmdline")->setText(QStringLiteral("--all"));
    const QString before = fields();
    // Only the last entry goes, so no other task moves and Payroll is nowhere to be found in the
    // list.
    const QString gone = QString(kExampleFile).replace("NoTasks=3", "NoTasks=2").replace("Task3=Payroll", "Task3=");
    writeFile(gone);
    control<QPushButton>("cmd(0)")->click();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains("no longer in the task list"), qPrintable(messages[0]));
    QVERIFY(editor && editor->isVisible());
    QCOMPARE(fields(), before);
    // Compared with the other copy's version: saving must not bring the deleted task back.
    QCOMPARE(file(), gone);
    QVERIFY(list.lines.empty());
}

void FrmEditTest::messageBoxNeverOutlivesTheEditor_data()
{
    QTest::addColumn<QString>("whileOpen");
    QTest::addColumn<bool>("editorCloses");
    // The first column is either a button's object name or one of the words "close" and "OK",
    // which the test handles separately.
    QTest::newRow("Cancel pressed") << "cmd(1)" << true;
    QTest::newRow("Save pressed with the hour mended") << "cmd(0)" << true;
    QTest::newRow("editor closed by its window") << "close" << true;
    QTest::newRow("box dismissed") << "OK" << false;
}

// The real box of a refused Save. Whatever happens to the editor while the box is open (and in
// a build that keeps its own loop for the box, from within that loop), the box is gone with it,
// once, and nothing is freed twice; dismissed, it leaves the editor as it was.
void FrmEditTest::messageBoxNeverOutlivesTheEditor()
{
    QFETCH(QString, whileOpen);
    QFETCH(bool, editorCloses);
    openAsShipped(1, 1);
    chooseOnBrowse(QStringLiteral("/bin/sh"));  // a program that is there: no question first
    control<QLineEdit>("txtTaskName")->setText(QStringLiteral("Backup"));
    control<QLineEdit>("txttim(0)")->setText(QStringLiteral("24"));
    bool acted = false;
    // Set before the click, because a box that runs its own loop would keep the click from
    // returning. With the editor as its context the action is dropped if the editor is deleted
    // first.
    QTimer::singleShot(0, editor, [&] {
        // A failed check in here leaves only the lambda. acted then stays false, and the wait for
        // it in the test body fails as well.
        const QList<QMessageBox *> boxes = test::shownMessageBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0]->text(), QStringLiteral("Invalid Hour number selected for execution time"));
        QCOMPARE(boxes[0]->windowTitle(), QStringLiteral("Quillmorrow"));
        QCOMPARE(boxes[0]->standardButtons(), QMessageBox::Ok);
        if (whileOpen == "OK") {
            test::pressThroughAccessibility(boxes[0]->button(QMessageBox::Ok));
        } else if (whileOpen == "close") {
            editor->close();
        } else {
            // The hour is made valid while the box is open. That lets Save go through in its row
            // and makes no difference to Cancel.
            control<QLineEdit>("txttim(0)")->setText(QStringLiteral("12"));
            test::pressThroughAccessibility(control<QPushButton>(whileOpen.toLatin1().constData()));
        }
        acted = true;
    });
    control<QPushButton>("cmd(0)")->click();
    QTRY_VERIFY(acted);
    QTRY_VERIFY(test::shownMessageBoxes().isEmpty());
    if (editorCloses) {
        QTRY_VERIFY(editor.isNull());
    } else {
        // Gives a deletion that was wrongly queued the time to happen before the editor is
        // declared alive.
        QTest::qWait(50);
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(text("txttim(0)"), QStringLiteral("24"));
    }
    // A file appears in one of the four rows, where Save is pressed with the hour corrected to 12.
    QCOMPARE(dir->exists("QUILLMO.INI"), whileOpen == "cmd(0)");
}

// The open-file dialog does wait in a loop of its own; the editor discarded from within it
// takes the dialog along, and "&Browse" then sets nothing.
void FrmEditTest::cancelWhileTheFileDialogIsOpenEndsBoth()
{
    openAsShipped(1, 1);
    QPointer<QFileDialog> dialog;
    // The click on "&Browse" does not return while the dialog is open, so Cancel is pressed from a
    // timer that fires inside the dialog's loop.
    QTimer::singleShot(0, editor, [&] {
        dialog = editor->findChild<QFileDialog *>();
        QVERIFY(dialog && dialog->isVisible());
        test::pressThroughAccessibility(control<QPushButton>("cmd(1)"));
    });
    control<QPushButton>("cmdBrowse")->click();
    QTRY_VERIFY(editor.isNull());
    // Checked without waiting: by the time the editor is gone, its dialog must be gone too.
    QVERIFY(dialog.isNull());
    QCOMPARE(list.lines.size(), std::size_t(0));
}

}  // namespace quill

namespace quill {

// What the user does to a new task's fields (opened at 14:05 on Thursday 7 March 2024), and the
// preview's text after it. Each step is "control=text" for a field typed over, "control"
// for a button clicked, or "control#n" for a list's entry n.
void FrmEditTest::previewFollowsTheFields_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("preview");
    // The clock stands at exactly 14:05, and a start in the current minute still counts as to
    // come. The next row, one minute earlier, is already past.
    QTest::newRow("as opened") << QStringList{} << "Next starts: Thu 7 Mar 2024 14:05";
    QTest::newRow("a minute gone") << QStringList{"txttim(1)=04"} << "never: that date has passed";
    QTest::newRow("last year") << QStringList{"txtdte(2)=2023"} << "never: that date has passed";
    QTest::newRow("February 31st") << QStringList{"txtdte(0)=31", "txtdte(1)=02", "txtdte(2)=2025"}
                                   << "never: February has no day 31";
    QTest::newRow("no hour") << QStringList{"txttim(0)="} << "never: the time is not one from 00:00 to 23:59";
    // Entry 11 is "The 1st Monday". March's was the 4th, before the clock's 7th, so the three
    // starts begin in April.
    QTest::newRow("recurring") << QStringList{"opt(1)", "cmbRecur(0)#11"}
                               << "Next starts: Mon 1 Apr 2024 14:05, Mon 6 May 2024 14:05, Mon 3 Jun 2024 14:05";
    // Months without a day 31 are passed over: April and June are missing between the three dates.
    QTest::newRow("day 31 by the bar's field")
        << QStringList{"opt(2)", "txtmnthday=31", "txttim(0)=08", "txttim(1)=00"}
        << "Next starts: Sun 31 Mar 2024 08:00, Fri 31 May 2024 08:00, Wed 31 Jul 2024 08:00";
    QTest::newRow("day 32") << QStringList{"opt(2)", "txtmnthday=32"} << "never: no month has a day 32";
}

void FrmEditTest::previewFollowsTheFields()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, preview);
    // Day and month names depend on the locale, so it is fixed for the comparison and set back at
    // the end.
    QLocale::setDefault(QLocale::c());
    open(1, 1);
    QWidget *label = control<QLabel>("lblPreview");
    const QString opened = control<QLabel>("lblPreview")->text();
    // Opening the editor can announce changes too; only those caused by the steps are to count.
    announced.clear();
    // Events reach a handler only while a screen reader's bridge is active, as it is at a desktop.
    QPlatformAccessibility *bridge = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(bridge);
    bridge->setActive(true);
    // The handler is a plain function pointer, so the lambda cannot capture anything and writes to
    // the list outside the class. The previous handler is kept and put back before the checks,
    // since a failed check returns at once.
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
        if (event->type() == QAccessible::NameChanged)
            announced << event->object();
    });
    for (const QString &step : steps) {
        // The name ends at the first "=" or "#", so "cmbRecur(0)#11" gives cmbRecur(0). A step
        // with neither is a button's name as it stands.
        const QString name = step.section(QRegularExpression("[=#]"), 0, 0);
        if (step.contains('=')) {
            auto *field = control<QLineEdit>(qPrintable(name));
            field->selectAll();
            QTest::keyClicks(field, step.section('=', 1));
            // An empty text types no keys, so the selected content has to be deleted separately,
            // as in "txttim(0)=".
            if (step.endsWith('='))
                QTest::keyClick(field, Qt::Key_Delete);
        } else if (step.contains('#')) {
            control<QComboBox>(qPrintable(name))->setCurrentIndex(step.section('#', 1).toInt());
        } else {
            control<QAbstractButton>(qPrintable(name))->click();
        }
    }
    QAccessible::installUpdateHandler(before);
    bridge->setActive(false);
    QCOMPARE(control<QLabel>("lblPreview")->text(), preview);
    // What a screen reader reads, and that a change was announced.
    QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), preview);
    // Works both ways: a changed preview must be announced, and the row without steps must stay
    // silent.
    QCOMPARE(announced.contains(label), preview != opened);
    QLocale::setDefault(QLocale::system());
}

// The list a drop-down opens is a list of its own to a screen reader, named as its drop-down.
void FrmEditTest::dropDownPopupsAreNamedAsTheirLists()
{
    open(1, 1);
    control<QAbstractButton>("opt(1)")->click();
    const std::pair<const char *, QString> dropDowns[] = {
        {"cmbRecur(0)", "Recurring:"},
        {"cmbRecur(1)", "Recurring: in:"},
        {"cmbWindow", "The style of Window the Program should run in:"},
    };
    for (const auto &[name, expected] : dropDowns) {
        auto *dropDown = control<QComboBox>(name);
        dropDown->showPopup();
        // The list needs a moment to appear on some desktops, and its accessible name is read once
        // it is visible.
        QTRY_VERIFY(dropDown->view()->isVisible());
        QAccessibleInterface *popup = QAccessible::queryAccessibleInterface(dropDown->view());
        QVERIFY(popup);
        QCOMPARE(popup->role(), QAccessible::List);
        QCOMPARE(popup->text(QAccessible::Name), expected);
        dropDown->hidePopup();
    }
}

void FrmEditTest::startWhenMissedIsLoadedAndSaved()
{
    dir = std::make_unique<TempDir>();
    // Only Payroll has the command line -v, so the replacement puts CatchUp=1 into task 3 and no
    // other.
    writeFile(QString(kExampleFile).replace("CmdLine=-v\n", "CmdLine=-v\nCatchUp=1\n"));
    open(0, 3);
    QVERIFY(control<QCheckBox>("chkCatchUp")->isChecked());
    control<QCheckBox>("chkCatchUp")->click();
    control<QPushButton>("cmd(0)")->click();
    QTRY_VERIFY(editor.isNull());
    // A box that is cleared again writes CatchUp=0 and keeps the key, rather than taking the line
    // out.
    QVERIFY(file().contains("CmdLine=-v\nCatchUp=0\n") && !file().contains("CatchUp=1"));

    // The same folder is used again, so this second editor works on the file the first one saved.
    open(0, 2);
    QVERIFY(!control<QCheckBox>("chkCatchUp")->isChecked());
    control<QCheckBox>("chkCatchUp")->click();
    control<QPushButton>("cmd(0)")->click();
    QTRY_VERIFY(editor.isNull());
    // Report had no such key, so it is added after the last line of the section.
    QVERIFY(file().contains("WinStyle=3\nCatchUp=1\n"));
}

namespace {

ScheduleOptionsDialog *openScheduleOptions(frmEdit *editor, QStringList &messages)
{
    // "&More…" does not block: the dialog is already a child of the editor when click returns. The
    // result may be null, so callers check it or use a lookup that would fail.
    editor->findChild<QPushButton *>("cmdMore")->click();
    auto *dialog = editor->findChild<ScheduleOptionsDialog *>();
    if (dialog)
        dialog->setMessageSink([&messages](const QString &message) { messages << message; });
    return dialog;
}

template <typename T>
T *field(QDialog *dialog, const char *name)
{
    // The same lookup as control, but inside the options dialog, whose fields are not meant to be
    // searched for across the whole editor.
    T *found = dialog->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no field %s", name);
    return found;
}

// The OK button is found by its role in the button box, as its caption can differ between
// desktops.
void pressOk(QDialog *dialog) { dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click(); }

}  // namespace

// The task's keys fill the fields; OK refuses what cannot mean anything with the editor's kind
// of message and stays open; what it takes shows in the preview at once, and Save writes the
// keys set and takes out those cleared. The editor's own controls stay where they were.
void FrmEditTest::scheduleOptionsAreCheckedShownAndSaved()
{
    dir = std::make_unique<TempDir>();
    // The command line /q belongs to Report alone, so both keys land in task 2.
    writeFile(QString(kExampleFile).replace("CmdLine=/q\n", "CmdLine=/q\nFrom=2024-01-01\nEveryWeeks=2\n"));
    open(0, 2);  // Report: the 1st Monday of every month at 17:00
    // Kept to show later that opening and accepting the options moves nothing in the editor.
    const QRect saveButton = control<QWidget>("cmd(0)")->geometry();
    QCOMPARE(control<QPushButton>("cmdMore")->text(), QString("&More…"));
    ScheduleOptionsDialog *dialog = openScheduleOptions(editor, messages);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QString("Schedule options"));
    QCOMPARE(field<QLineEdit>(dialog, "txtFrom")->text(), QString("2024-01-01"));
    QCOMPARE(field<QLineEdit>(dialog, "txtEveryWeeks")->text(), QString("2"));
    for (QLineEdit *edit : dialog->findChildren<QLineEdit *>())
        QVERIFY2(!edit->accessibleName().isEmpty(), qPrintable(edit->objectName()));
    for (QCheckBox *box : dialog->findChildren<QCheckBox *>())
        QVERIFY2(!box->text().isEmpty() || !box->accessibleName().isEmpty(), qPrintable(box->objectName()));
    // Weekday numbers start with Sunday as 1, so number 2 is Monday; ticking it is saved as
    // Weekdays=2 further down.
    QCOMPARE(field<QCheckBox>(dialog, "chkWeekday2")->accessibleName(), QString("Monday"));

    // Clearing From alone leaves EveryWeeks=2 without a date to count from. Each of the next steps
    // mends one fault and makes another, so each OK meets a single new reason to refuse.
    field<QLineEdit>(dialog, "txtFrom")->clear();
    pressOk(dialog);
    QCOMPARE(messages, QStringList{"Every Weeks needs a From date to count the weeks from"});
    QVERIFY(dialog->isVisible());
    field<QLineEdit>(dialog, "txtEveryWeeks")->clear();
    field<QLineEdit>(dialog, "txtRepeat")->setText("0");
    pressOk(dialog);
    QCOMPARE(messages.last(), QString("Invalid Repeat: give the minutes between starts, from 1 to 720"));
    field<QLineEdit>(dialog, "txtRepeat")->setText("30");
    // The task starts at 17:00, so repeating until 16:00 would end before it began; 18:00 below is
    // accepted.
    field<QLineEdit>(dialog, "txtRepeatUntil")->setText("16:00");
    pressOk(dialog);
    QCOMPARE(messages.last(), QString("Repeat Until must not be before the task's time"));
    field<QLineEdit>(dialog, "txtRepeatUntil")->setText("18:00");
    // Turns the weekday choice on while no day is ticked, which is refused rather than taken as
    // every day.
    field<QCheckBox>(dialog, "chkWeekdays")->click();
    pressOk(dialog);
    QCOMPARE(messages.last(), QString("No weekday selected"));
    field<QCheckBox>(dialog, "chkWeekday2")->click();
    pressOk(dialog);
    // Four refusals so far; the last OK must add no message.
    QCOMPARE(messages.size(), 4);
    QTRY_VERIFY(!dialog->isVisible());

    // Monday 1 April 2024 is the next 1st Monday after Thursday 7 March.
    QVERIFY2(control<QLabel>("lblPreview")->text().contains("17:30"), qPrintable(control<QLabel>("lblPreview")->text()));
    QCOMPARE(control<QWidget>("cmd(0)")->geometry(), saveButton);
    control<QPushButton>("cmd(0)")->click();
    QTRY_VERIFY(editor.isNull());
    const IniDocument saved(file().toStdString());
    // The comparison with an optional also fails if the key is missing, so presence and value are
    // tested together.
    QCOMPARE(saved.value("Report", "Repeat"), std::optional<std::string_view>("30"));
    QCOMPARE(saved.value("Report", "RepeatUntil"), std::optional<std::string_view>("18:00"));
    QCOMPARE(saved.value("Report", "Weekdays"), std::optional<std::string_view>("2"));
    // From and EveryWeeks were in the file and must have been taken out. Until and OrLastDay were
    // not set and must not appear.
    for (const char *gone : {"From", "Until", "EveryWeeks", "OrLastDay"})
        QVERIFY2(!saved.value("Report", gone), gone);
    // The other tasks' sections must be left alone.
    QVERIFY(!saved.value("Payroll", "Repeat"));
    QVERIFY(list.lines[1].ends_with(", every 30 min until 18:00, on Mon"));
}

void FrmEditTest::scheduleOptionsAreDroppedWithCancel()
{
    dir = std::make_unique<TempDir>();
    writeFile(kExampleFile);
    open(0, 3);
    ScheduleOptionsDialog *dialog = openScheduleOptions(editor, messages);
    // OK in the options hands the choice to the editor only. It reaches the file when the editor
    // saves, so the editor's Cancel drops it as well.
    field<QCheckBox>(dialog, "chkOrLastDay")->click();
    pressOk(dialog);
    QTRY_VERIFY(!dialog->isVisible());
    control<QPushButton>("cmd(1)")->click();
    QTRY_VERIFY(editor.isNull());
    QCOMPARE(file(), kExampleFile);

    open(0, 3);
    // The earlier dialog went with its editor, so the pointer has to be fetched anew.
    dialog = openScheduleOptions(editor, messages);
    field<QLineEdit>(dialog, "txtRepeat")->setText("15");
    // Rejecting the options discards the 15, and the save that follows must not write it.
    dialog->reject();
    control<QPushButton>("cmd(0)")->click();
    QTRY_VERIFY(editor.isNull());
    QVERIFY(!file().contains("Repeat") && !file().contains("OrLastDay"));  // keys not set are not written
}

// Another group of fields below these: OK closes the dialog only when its check passes too.
void FrmEditTest::scheduleOptionsCheckEverySection()
{
    dir = std::make_unique<TempDir>();
    writeFile(kExampleFile);
    open(0, 1);
    QString verdict = "Invalid Retry count";
    // The signal comes before the dialog is shown, which is when a section can still be added. The
    // connection is tied to the editor and ends with it.
    connect(editor, &frmEdit::scheduleOptionsOpening, editor, [&verdict](ScheduleOptionsDialog *dialog) {
        auto *more = new QLineEdit;
        more->setObjectName("txtOther");
        // The check returns the message to show, and an empty string lets OK pass. It reads
        // verdict by reference, so the test can change the answer while the dialog is open.
        dialog->addSection(more, [&verdict] { return verdict.toStdString(); });
    });
    ScheduleOptionsDialog *dialog = openScheduleOptions(editor, messages);
    QVERIFY(dialog->findChild<QLineEdit *>("txtOther"));
    QVERIFY(field<QWidget>(dialog, "txtOther")->geometry().top() > field<QWidget>(dialog, "grpScheduleOptions")->geometry().bottom());
    pressOk(dialog);
    QCOMPARE(messages, QStringList{"Invalid Retry count"});
    QVERIFY(dialog->isVisible());
    // The same dialog is accepted once the check returns nothing, so a refusal does not stick.
    verdict.clear();
    pressOk(dialog);
    QTRY_VERIFY(!dialog->isVisible());
}

void FrmEditTest::aProgramThatCannotStartNowIsAskedAbout_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("question");  // what it says why; empty for no question
    QTest::newRow("a bare name along PATH") << "sh"
                                            << "";
    QTest::newRow("a full path that is there") << "/bin/sh"
                                               << "";
    // A bare name is searched for along PATH, so the reason given names PATH rather than a folder.
    QTest::newRow("a bare name nowhere along PATH")
        << "quill-no-such-program"
        << "quill-no-such-program: no such program along PATH";
    QTest::newRow("a relative path not beside the settings file")
        << "bin/report"
        << "bin/report: No such file or directory";
    QTest::newRow("a full path that is not there")
        << "/opt/none/report"
        << "/opt/none/report: No such file or directory";
}

// The program may be installed later, so the question lets the task be saved all the same.
void FrmEditTest::aProgramThatCannotStartNowIsAskedAbout()
{
    QFETCH(QString, path);
    QFETCH(QString, question);
    open(1, 1);
    control<QLineEdit>("txtPath")->setText(path);
    control<QLineEdit>("txtTaskName")->setText(QStringLiteral("Report"));
    // Refusing first shows whether a question comes at all: a program that is found must be saved
    // even with this answer.
    answerSaveAnyway = false;
    control<QPushButton>("cmd(0)")->click();
    if (question.isEmpty()) {
        QCOMPARE(questions, QStringList());
        QVERIFY(file().contains("\nPath=" + path + "\n"));
        return;
    }
    QCOMPARE(questions.size(), 1);
    // A relative path is taken from the settings file's folder and reported in full, so the
    // expected text gets that folder put in front.
    if (path.startsWith("bin/"))
        question.prepend(QString::fromStdString(dir->dir()));
    QVERIFY2(questions[0].contains(question), qPrintable(questions[0]));
    QVERIFY(questions[0].contains("Save it anyway?"));
    QVERIFY(editor && editor->isVisible());
    QVERIFY(!dir->exists("QUILLMO.INI"));
    answerSaveAnyway = true;
    // The refused question left the fields intact, so pressing Save again is enough; the question
    // comes once more and is now accepted.
    control<QPushButton>("cmd(0)")->click();
    QVERIFY(file().contains("\nPath=" + path + "\n"));
    QVERIFY(messages.isEmpty());
}

// The real box: Cancel keeps the editor as it was, "Save Anyway" saves.
void FrmEditTest::theRealQuestionSavesOnlyOnSaveAnyway()
{
    openAsShipped(1, 1);
    control<QLineEdit>("txtPath")->setText(QStringLiteral("quill-no-such-program"));
    control<QLineEdit>("txtTaskName")->setText(QStringLiteral("Report"));
    // Cancel has to come first, because the editor must survive it for the second round; "Save
    // Anyway" closes the editor.
    for (const QString &answer : {QStringLiteral("Cancel"), QStringLiteral("Save Anyway")}) {
        bool answered = false;
        // Set again for each round and before the click, so the box is answered whether or not it
        // keeps the click waiting.
        QTimer::singleShot(0, editor, [&] {
            const QList<QMessageBox *> boxes = test::shownMessageBoxes();
            QCOMPARE(boxes.size(), 1);
            QVERIFY(boxes[0]->text().contains("no such program along PATH"));
            // Button captions can hold an "&" for the shortcut key, which is removed before
            // comparing.
            for (QAbstractButton *button : boxes[0]->buttons())
                if (button->text().remove('&') == answer)
                    test::pressThroughAccessibility(button);
            answered = true;
        });
        control<QPushButton>("cmd(0)")->click();
        QTRY_VERIFY(answered);
        QTRY_VERIFY(test::shownMessageBoxes().isEmpty());
        // After Cancel there is no file yet; after "Save Anyway" there is one.
        QCOMPARE(dir->exists("QUILLMO.INI"), answer != "Cancel");
    }
    QTRY_VERIFY(editor.isNull());
}

}  // namespace quill

// Stands outside the namespace, so the class is named in full. The moc code follows because the
// class is declared in this source file.
QTEST_MAIN(quill::FrmEditTest)
#include "frmedit_test.moc"
