// The windows in German, French and as written: every text a person reads walked over the
// widgets, against the same windows built without a translation; and no window whose
// mnemonics clash, in any language.

#include "app/translations/qttranslations.h"
#include "platform/text/translation.h"
#include "platform/time/clock.h"
#include "store/appstate.h"
#include "store/history.h"
#include "support/recordinglauncher.h"
#include "support/tempdir.h"
#include "minute/startup.h"
#include "ui/SCHED/frmscriptcfg.h"
#include "ui/SCHED/historywindow.h"
#include "ui/SCHED/tasktray.h"
#include "ui/SCHEDABT/frmabout.h"
#include "ui/SCHEDED/frmedit.h"
#include "ui/SCHEDED/ruletexts.h"
#include "ui/SCHEDED/scheduleoptionsdialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QShortcut>
#include <QTableWidget>
#include <QTest>

#include <map>
#include <tuple>
#include <memory>

namespace quill {
namespace {

// Builds the program's windows first without a translation and then in German or French, and
// compares their texts place by place. speak() sets the language, windowTexts() rebuilds the main
// window and opens the one asked for, and textsOf() flattens its widgets into a map from place to
// text. speak() has to come before windowTexts(), because a window takes its texts from the
// translators installed while it is made. Further tests provoke the editor's refusals, look for
// clashing mnemonics and check the wording of run results. init() gives each data row a fresh
// directory with these tasks and a history.
constexpr const char *kTasks = R"([General]
NoTasks=4
Task1=Payroll
Task2=Report
Task3=Backup
Task4=Standup

[Payroll]
Type=3
DayNo=5
Time=08:00
Path=/bin/true
CmdLine=
WinStyle=1

[Report]
Type=2
Every=13
In=4
Time=17:00
Path=/bin/true
CmdLine=
WinStyle=2

[Backup]
Type=2
Every=9
In=1
Time=22:30
Path=/bin/true
CmdLine=
WinStyle=1
Paused=1

[Standup]
Type=3
DayNo=31
Time=09:00
Path=/bin/true
CmdLine=
WinStyle=1
Repeat=15
RepeatUntil=17:00
Weekdays=2,4,6
OrLastDay=1
From=2027-01-04
Until=2027-06-30
EveryWeeks=2
)";

// A fixed clock shows both builds of a window the same moment, so a difference between their texts
// comes from the language and not from the time.
constexpr LocalTime kNow{1997, 3, 5, 3, 8, 0, 0};

// Texts that read the same in the language as in English: the program's name, a version, "OK",
// words the language shares with English, and texts without a word.
bool sameInTheLanguage(const QString &text, const QString &lang)
{
    static const QStringList kEveryLanguage = {QStringLiteral("Quillmorrow"), QStringLiteral("Version 1.0"),
                                               QStringLiteral("&OK"), QStringLiteral("OK")};
    // Exact texts, keyed by the first two letters of the locale. at() below throws for a language
    // without an entry, so a new language needs one here, even if it is empty.
    static const std::map<QString, QStringList> kShared = {
        {QStringLiteral("de"), {"April", "August", "September", "November"}},
        {QStringLiteral("fr"), {"&Invisible", "signal 9"}},
    };
    // A text counts as having a word once two ASCII letters stand together: "17:00" passes as
    // wordless, "Day 5" does not.
    return kEveryLanguage.contains(text) || kShared.at(lang.left(2)).contains(text)
        || !text.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2}")));
}

using Texts = std::map<QString, QString>;  // where a text is shown -> the text

void addText(Texts &texts, const QString &where, const QString &text)
{
    // Empty texts leave no entry, so a text that vanishes in translation shows up as a difference
    // in the maps' sizes.
    if (!text.isEmpty())
        texts[where] = text;
}

// Every text of `window` and its children a person reads (not what the user typed); the file
// dialog's own widgets are Qt's, translated by Qt.
Texts textsOf(QWidget *window)
{
    Texts texts;
    // findChildren() goes through all levels but leaves out the window itself, which is therefore
    // put in front.
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *widget : widgets) {
        // Skips what lies inside a file dialog but keeps the dialog itself, since its title and
        // name filters are still to be compared.
        if (widget != window && qobject_cast<QFileDialog *>(widget->window()) && !qobject_cast<QFileDialog *>(widget))
            continue;
        // A widget without an object name is known by its class and its position in the list, such
        // as "QLabel7". The keys match across languages only while the window creates its widgets
        // in the same order in each.
        const QString at = widget->objectName().isEmpty()
            ? QString::fromLatin1(widget->metaObject()->className()) + QString::number(widgets.indexOf(widget))
            : widget->objectName();
        if (widget->isWindow())
            addText(texts, at + ".title", widget->windowTitle());
        addText(texts, at + ".toolTip", widget->toolTip());
        addText(texts, at + ".name", widget->accessibleName());
        addText(texts, at + ".description", widget->accessibleDescription());
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            addText(texts, at, button->text());
        if (auto *label = qobject_cast<QLabel *>(widget))
            addText(texts, at, label->text());
        // Only the placeholder is taken; the field's content belongs to the user and is not
        // translated.
        if (auto *field = qobject_cast<QLineEdit *>(widget))
            addText(texts, at + ".placeholder", field->placeholderText());
        if (auto *output = qobject_cast<QPlainTextEdit *>(widget))
            addText(texts, at + ".placeholder", output->placeholderText());
        if (auto *list = qobject_cast<QComboBox *>(widget))
            for (int i = 0; i < list->count(); ++i)
                addText(texts, at + "." + QString::number(i), list->itemText(i));
        if (auto *list = qobject_cast<QListWidget *>(widget))
            for (int i = 0; i < list->count(); ++i)
                addText(texts, at + "." + QString::number(i), list->item(i)->text());
        // Expects a header item in each column and an item in column 2 of each row; a missing one
        // would be a null pointer here.
        if (auto *table = qobject_cast<QTableWidget *>(widget)) {
            for (int i = 0; i < table->columnCount(); ++i)
                addText(texts, at + ".header" + QString::number(i), table->horizontalHeaderItem(i)->text());
            // The result column; the others hold times, names and durations.
            for (int row = 0; row < table->rowCount(); ++row)
                addText(texts, at + ".result" + QString::number(row), table->item(row, 2)->text());
        }
        if (auto *dialog = qobject_cast<QFileDialog *>(widget))
            addText(texts, at + ".filters", dialog->nameFilters().join(QLatin1Char('|')));
        // Keyed by position in the menu. A separator has no text and adds no entry, but it still
        // counts, so the entries after it keep their places.
        if (auto *menu = qobject_cast<QMenu *>(widget))
            for (QAction *action : menu->actions())
                addText(texts, at + "." + QString::number(menu->actions().indexOf(action)), action->text());
    }
    return texts;
}

// The mnemonic letters of the texts, each once; empty when two share one.
QString clashingMnemonics(const QStringList &captions)
{
    std::map<QChar, QStringList> byLetter;
    for (const QString &caption : captions) {
        // "&&" shows a plain ampersand and is no mnemonic. It is replaced by two characters so
        // that positions still fit the original: in "A && &B" the mark is found at 5 and the
        // letter B read at 6.
        const qsizetype amp = QString(caption).replace(QStringLiteral("&&"), QStringLiteral("__")).indexOf(QLatin1Char('&'));
        // Lower case, because mnemonics ignore case: "&New" and "E&nd" both land under n. An
        // ampersand at the very end marks no letter.
        if (amp >= 0 && amp + 1 < caption.size())
            byLetter[caption.at(amp + 1).toLower()] << caption;
    }
    // Stays empty when no letter is shared. Otherwise it lists the captions for each shared
    // letter, such as "&New / E&nd; ", ready to be the failure message.
    QString clashes;
    for (const auto &[letter, texts] : byLetter)
        if (texts.size() > 1)
            clashes += texts.join(QStringLiteral(" / ")) + QStringLiteral("; ");
    return clashes;
}

// The buttons' captions and those of the labels that lead to a field.
QStringList captionsOf(QWidget *window)
{
    QStringList captions;
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        if (!qobject_cast<QFileDialog *>(button->window()))
            captions << button->text();
    // A label's mnemonic works only through its buddy, the field that gets the focus, so labels
    // without one cannot clash.
    for (QLabel *label : window->findChildren<QLabel *>())
        if (label->buddy() && !qobject_cast<QFileDialog *>(label->window()))
            captions << label->text();
    // Menu entries are actions, not widgets, so findChildren() for buttons does not reach them.
    if (auto *menu = qobject_cast<QMenu *>(window))
        for (QAction *action : menu->actions())
            captions << action->text();
    return captions;
}

// What the editor says of a form that fails one of its checks.
struct FailedCheck {
    // Names the check in the "said nothing" entry when no message comes.
    const char *tag;
    // Object name of the widget to change: a line edit, or in the schedule options possibly a
    // check box.
    const char *field;
    // The text typed into a line edit; a check box ignores it and is simply ticked.
    const char *value;
};
// Each entry spoils one field of the task "Report" and leaves the others as loaded. "Payroll" is
// in use because task 1 has that name. The hour comes first, and a test relies on that for the
// first message.
constexpr FailedCheck kFailedChecks[] = {
    {"hour", "txttim(0)", "25"},
    {"minute", "txttim(1)", "61"},
    {"path", "txtPath", ""},
    {"name", "txtTaskName", ""},
    {"name in use", "txtTaskName", "Payroll"},
    {"open quote", "txtCmdline", "\"unclosed"},
};

// What the schedule options say of fields that fail their checks; the task's time is 17:00.
constexpr FailedCheck kFailedOptions[] = {
    {"repeat", "txtRepeat", "0"},
    {"repeat until", "txtRepeatUntil", "25:00"},
    {"repeat until before the time", "txtRepeatUntil", "16:59"},
    {"no weekday", "chkWeekdays", ""},
    {"from", "txtFrom", "2027-02-30"},
    {"until", "txtUntil", "2027-13-01"},
    {"every weeks", "txtEveryWeeks", "1"},
    {"every weeks without from", "txtEveryWeeks", "2"},
    {"stop after", "txtStopAfter", "0"},
    {"retry", "txtRetry", "11"},
    {"retry every", "txtRetryEvery", "1441"},
    {"catch up within", "txtCatchUpWithin", "745"},
};

}  // namespace

// Qt Test calls a slot once for each row of its _data partner, with init() before and cleanup()
// after each row, so no row sees another's windows or files.
class TranslationsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void noTextOfAWindowIsEnglish_data();
    void noTextOfAWindowIsEnglish();
    void theEditorsChecksSpeakTheLanguage_data();
    void theEditorsChecksSpeakTheLanguage();
    void underCOrEnglishNothingIsLoaded_data();
    void underCOrEnglishNothingIsLoaded();
    void noWindowHasClashingMnemonics_data();
    void noWindowHasClashingMnemonics();
    void aRunPolicysResultIsSaidInTheLanguage_data();
    void aRunPolicysResultIsSaidInTheLanguage();

private:
    void speak(const char *lang);
    void quiet();
    Texts windowTexts(const QString &which);
    QStringList editorMessages();
    ScheduleOptionsDialog *openScheduleOptions();

    // Owns the installed translators. speak() fills it and quiet() empties it; empty after speak()
    // means that no translation was loaded for that language.
    std::vector<std::unique_ptr<QTranslator>> translators_;
    std::unique_ptr<test::TempDir> dir_;
    AppState state_;
    test::RecordingLauncher launcher_;
    FixedClock clock_{kNow};
    // Declared last and so destroyed first, before the state, launcher and clock it was built
    // with.
    std::unique_ptr<frmScriptcfg> window_;
};

void TranslationsTest::init()
{
    // These outrank LANG, the one variable speak() sets. Clearing them also removes the LANGUAGE
    // that an earlier row may have set.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        qunsetenv(name);
    dir_ = std::make_unique<test::TempDir>();
    dir_->write("QUILLMO.INI", kTasks);
    // A start of each outcome, which the history window and the lines' tooltips word.
    using Kind = HistoryEvent::Kind;
    // The entries of one run share the number after the task's name. Run 4003 starts at 09:00:00
    // and ends at 09:30:01, hence its 1801 seconds.
    const HistoryEvent events[] = {
        {Kind::Start, "1997-03-04T08:00:00", 1, "Payroll", 4001, "/bin/true"},
        {Kind::End, "1997-03-04T08:00:01", 1, "Payroll", 4001, "exit 3", 1.0},
        {Kind::Start, "1997-03-04T17:00:00", 2, "Report", 4002, "/bin/true"},
        {Kind::End, "1997-03-04T17:00:02", 2, "Report", 4002, "signal 9", 2.0},
        {Kind::Failure, "1997-03-04T22:30:00", 3, "Backup", 0, "backup: no such program along PATH"},
        {Kind::Missed, "1997-03-05T07:00:00", 3, "Backup"},
        // What a run policy records: a start skipped, a run stopped, a start made again.
        {Kind::Skipped, "1997-03-05T08:00:00", 1, "Payroll", 4001, "still running"},
        {Kind::Start, "1997-03-05T09:00:00", 1, "Payroll", 4003, "/bin/true"},
        {Kind::Stop, "1997-03-05T09:30:00", 1, "Payroll", 4003, "stopped after 30 min"},
        {Kind::End, "1997-03-05T09:30:01", 1, "Payroll", 4003, "signal 15", 1801.0},
        {Kind::Start, "1997-03-05T09:35:00", 1, "Payroll", 4004, "/bin/true", 0, "", "", "retry 1 of 3"},
        {Kind::End, "1997-03-05T09:35:01", 1, "Payroll", 4004, "exit 3", 1.0},
    };
    const HistoryFile history(dir_->file("QUILLMO.HISTORY"));
    // A failure in init() makes Qt Test skip the row's test, so no test runs on half a history.
    for (const HistoryEvent &event : events)
        QVERIFY(history.append(event));
}

void TranslationsTest::cleanup()
{
    quiet();
    // The window goes before the directory, so that it is not left open on a settings file that
    // has been deleted.
    window_.reset();
    dir_.reset();
    qputenv("LANG", "C.UTF-8");
}

// The translators the window installs for the environment's language.
void TranslationsTest::speak(const char *lang)
{
    // Without this the previous language would stay installed and answer for texts the new one
    // lacks.
    quiet();
    // wantedLanguages() takes no argument: the language reaches it through the environment, so
    // LANG has to be set first.
    qputenv("LANG", lang);
    translators_ = loadTranslators(QUILL_TRANSLATIONS, wantedLanguages());
    // Qt asks the translator installed last first, so the order of the vector decides which one
    // answers when several know a text.
    for (const auto &translator : translators_)
        QCoreApplication::installTranslator(translator.get());
    // Sends texts looked up through the program's own translation hook to the same translators.
    // With none installed, translate() returns the source text, so the hook can stay in place
    // after quiet().
    setTranslator([](const char *context, const char *text) {
        return QCoreApplication::translate(context, text).toStdString();
    });
}

void TranslationsTest::quiet()
{
    for (const auto &translator : translators_)
        QCoreApplication::removeTranslator(translator.get());
    translators_.clear();
}

// The windows as the program opens them, made afresh in the language spoken now.
Texts TranslationsTest::windowTexts(const QString &which)
{
    // The old window goes before its state is replaced, and takes along the dialogs, menus and
    // tray that are its children. Later findChild() calls therefore meet only what was opened in
    // this build.
    window_.reset();
    state_ = AppState{};
    state_.settings.file = dir_->file("QUILLMO.INI");
    window_ = std::make_unique<frmScriptcfg>(state_, launcher_, clock_);
    window_->showStartUpProblems(startUp(state_, *window_, dir_->dir()));
    if (which == "main window")
        return textsOf(window_.get());
    if (which.endsWith("line menu")) {
        // Rows follow the order of kTasks from 0: row 2 is Backup, the one task with Paused=1, and
        // row 0 is Payroll.
        const int row = which.startsWith("paused") ? 2 : 0;
        QListWidget *list = window_->lstTasks();
        list->setCurrentRow(row);
        // Emits the list's signal with the middle of the row as its position, which stands for a
        // right click without needing a real mouse event.
        emit list->customContextMenuRequested(list->visualItemRect(list->item(row)).center());
        auto *menu = window_->findChild<QMenu *>("taskMenu");
        // An empty map stands for a menu that did not open; the check for more than 3 texts then
        // fails the test.
        return menu ? textsOf(menu) : Texts{};
    }
    if (which == "about box")
        return textsOf(frmAbout::showAbout(window_.get()));
    if (which == "history window") {
        window_->lstTasks()->clearSelection();  // every task's starts
        // Triggers the shortcut directly, since a simulated key press would depend on the window
        // having the focus.
        emit window_->findChild<QShortcut *>("historyKey")->activated();
        if (!window_->history())
            return {};
        // The window reads the history after it opens.
        auto *table = window_->history()->findChild<QTableWidget *>("tblHistory");
        // Runs the event loop until four rows are there, for at most 10 seconds. A timeout is not
        // reported here; the test notices it by the missing "tblHistory.result3".
        QTest::qWaitFor([table] { return table->rowCount() >= 4; }, 10000);
        return textsOf(window_->history());
    }
    if (which == "tray menu") {
        // Created as a child of the window, so that findChild() reaches it later and the next
        // rebuild deletes it.
        auto *tray = new TaskTray(*window_, clock_, window_.get());
        return textsOf(tray->menu());
    }
    if (which == "schedule options") {
        ScheduleOptionsDialog *dialog = openScheduleOptions();
        return dialog ? textsOf(dialog) : Texts{};
    }
    // What remains is "new task" or "edit task"; a name not handled above would also open the
    // editor on an existing task.
    state_.NewTask = which == "new task" ? 1 : 0;
    // Task numbers count from 1, so 2 is "Report".
    state_.EditTaskNo = 2;
    auto *editor = new frmEdit(state_, *window_, clock_, window_.get());
    return textsOf(editor);
}

// The dialog behind the editor's "More" for the task "Report" (17:00), opened as a user opens it.
ScheduleOptionsDialog *TranslationsTest::openScheduleOptions()
{
    // Called for its effect, a fresh main window with an open editor; the texts are not needed.
    // windowTexts() calls back here only for "schedule options", so the two do not go round in
    // circles.
    windowTexts("edit task");
    auto *editor = window_->findChild<frmEdit *>();
    editor->findChild<QAbstractButton *>("cmdMore")->click();
    return editor->findChild<ScheduleOptionsDialog *>();
}

QStringList TranslationsTest::editorMessages()
{
    QStringList messages;
    // A fresh editor for each check, so that one bad value cannot trigger or hide the next check's
    // message.
    for (const FailedCheck &check : kFailedChecks) {
        windowTexts("edit task");
        auto *editor = window_->findChild<frmEdit *>();
        editor->setMessageSink([&](const QString &message) { messages << message; });
        // The second argument, the action to take on a yes, is never called: the question is
        // recorded and stays unanswered.
        editor->setQuestionSink([&](const QString &question, const std::function<void()> &) { messages << question; });
        editor->findChild<QLineEdit *>(check.field)->setText(QString::fromUtf8(check.value));
        editor->findChild<QAbstractButton *>("cmd(0)")->click();
        if (messages.size() != static_cast<qsizetype>(&check - kFailedChecks + 1))
            messages << QStringLiteral("(%1 said nothing)").arg(check.tag);
    }
    for (const FailedCheck &check : kFailedOptions) {
        ScheduleOptionsDialog *dialog = openScheduleOptions();
        // Counted from here rather than from the start, because the editor's messages are already
        // in the list.
        const qsizetype before = messages.size();
        dialog->setMessageSink([&](const QString &message) { messages << message; });
        // The one check without a line edit is "no weekday": its box is ticked while no weekday is
        // chosen, as Report has none set.
        if (auto *field = dialog->findChild<QLineEdit *>(check.field))
            field->setText(QString::fromUtf8(check.value));
        else
            dialog->findChild<QCheckBox *>(check.field)->setChecked(true);
        dialog->findChild<QDialogButtonBox *>("buttons")->button(QDialogButtonBox::Ok)->click();
        if (messages.size() != before + 1)
            messages << QStringLiteral("(%1 said nothing)").arg(check.tag);
    }
    // A program that is not there: the question before "Save Anyway".
    windowTexts("edit task");
    auto *editor = window_->findChild<frmEdit *>();
    editor->setQuestionSink([&](const QString &question, const std::function<void()> &) { messages << question; });
    editor->findChild<QLineEdit *>("txtPath")->setText(QStringLiteral("no-such-program-here"));
    editor->findChild<QAbstractButton *>("cmd(0)")->click();
    // 19 entries when each check speaks once: 6 from the editor, 12 from the schedule options and
    // the question about the program. The callers compare by position, so the order has to be the
    // same in each language.
    return messages;
}

void TranslationsTest::noTextOfAWindowIsEnglish_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("which");
    // Two languages by nine windows give 18 rows, each named after both, such as "de_DE.UTF-8 tray
    // menu".
    for (const char *lang : {"de_DE.UTF-8", "fr_FR.UTF-8"})
        for (const char *which : {"main window", "line menu", "paused line menu", "new task", "edit task",
                                  "about box", "history window", "tray menu", "schedule options"})
            QTest::addRow("%s %s", lang, which) << QString::fromLatin1(lang) << QString::fromLatin1(which);
}

void TranslationsTest::noTextOfAWindowIsEnglish()
{
    QFETCH(QString, lang);
    QFETCH(QString, which);
    // The untranslated texts are built in the same process and serve as the reference, so a
    // changed caption needs no change here.
    speak("C");
    const Texts english = windowTexts(which);
    // Catches a window that did not open; two empty maps would otherwise agree and the test would
    // pass.
    QVERIFY(english.size() > 3);
    if (which == "history window")
        QVERIFY2(english.count("tblHistory.result3"), "the history window shows no starts");
    speak(lang.toLatin1().constData());
    QVERIFY2(!translators_.empty(), "no translation loaded");
    const Texts translated = windowTexts(which);
    // Equal sizes are checked before at() below, which throws if a place of the English window is
    // missing in the translated one.
    QCOMPARE(translated.size(), english.size());
    // Collected over the whole window, so that one run names all the texts still to be translated.
    QStringList untranslated;
    for (const auto &[where, text] : english)
        if (translated.at(where) == text && !sameInTheLanguage(text, lang))
            untranslated << where + ": " + text;
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QStringLiteral(" | "))));
}

void TranslationsTest::theEditorsChecksSpeakTheLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("de") << QStringLiteral("de_DE.UTF-8");
    QTest::newRow("fr") << QStringLiteral("fr_FR.UTF-8");
}

void TranslationsTest::theEditorsChecksSpeakTheLanguage()
{
    QFETCH(QString, lang);
    speak("C");
    const QStringList english = editorMessages();
    // Pins the order of the list: the first entry belongs to the hour check, which typed 25.
    QCOMPARE(english.value(0), QStringLiteral("Invalid Hour number selected for execution time"));
    QVERIFY2(english.last().contains("no-such-program-here: no such program along PATH"), qPrintable(english.last()));
    speak(lang.toLatin1().constData());
    const QStringList translated = editorMessages();
    QCOMPARE(translated.size(), english.size());
    for (qsizetype i = 0; i < english.size(); ++i) {
        QVERIFY2(translated[i] != english[i], qPrintable(english[i]));
        // Finds messages translated only in part, which the comparison above lets through. The
        // spaces around "the" keep it from matching inside a longer word.
        for (const char *english : {"Invalid", "Please", " the ", "given", "could not", "such program"})
            QVERIFY2(!translated[i].contains(QLatin1String(english)), qPrintable(translated[i]));
    }
    // The program's name stays as the user wrote it.
    QVERIFY(translated.last().contains("no-such-program-here"));
}

void TranslationsTest::underCOrEnglishNothingIsLoaded_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("language");
    QTest::newRow("C") << "C"
                       << "";
    QTest::newRow("POSIX") << "POSIX"
                           << "";
    QTest::newRow("C.UTF-8, LANGUAGE ignored") << "C.UTF-8"
                                               << "de";
    QTest::newRow("en_US") << "en_US.UTF-8"
                           << "";
    // English comes first in LANGUAGE, so German is not loaded, although it is next in the list
    // and also named by LANG.
    QTest::newRow("en_GB before German") << "de_DE.UTF-8"
                                         << "en_GB:de";
}

void TranslationsTest::underCOrEnglishNothingIsLoaded()
{
    QFETCH(QString, lang);
    QFETCH(QString, language);
    // Has to happen before speak(), which works out the languages from the environment. An empty
    // column leaves the variable unset, as init() made it.
    if (!language.isEmpty())
        qputenv("LANGUAGE", language.toLatin1());
    speak(lang.toLatin1().constData());
    QVERIFY(translators_.empty());
    const Texts texts = windowTexts("main window");
    // Literal texts here, unlike the comparisons between two builds: this test pins the English
    // wording itself.
    QCOMPARE(texts.at("cmd(0)"), QStringLiteral("&New Task"));
    QCOMPARE(texts.at("cmd(6)"), QStringLiteral("E&xit"));
    // Report's Every=13 and In=4 in kTasks, put into words.
    QCOMPARE(texts.at("lstTasks.1"), QStringLiteral("Report 17:00 The 1st Tuesday in March"));
    QCOMPARE(texts.at("lstTasks.0"), QStringLiteral("Payroll 08:00 Day Number: 05"));
    // Weekdays=2,4,6 reads as Mon Wed Fri, so the stored numbers count from Sunday as 1.
    QCOMPARE(texts.at("lstTasks.3"), QStringLiteral("Standup 09:00 Day Number: 31, every 15 min until 17:00, on Mon "
                                                    "Wed Fri, or the last day, every 2 weeks, from 2027-01-04, "
                                                    "until 2027-06-30"));
    QCOMPARE(textsOf(frmAbout::showAbout(window_.get())).at("frmAbout.title"), QStringLiteral("About Quillmorrow"));
}

void TranslationsTest::noWindowHasClashingMnemonics_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("which");
    // "C" is included because the captions as written can clash too. Three languages by eight
    // windows give 24 rows.
    for (const char *lang : {"C", "de_DE.UTF-8", "fr_FR.UTF-8"})
        for (const char *which : {"main window", "line menu", "paused line menu", "edit task", "about box",
                                  "history window", "tray menu", "schedule options"})
            QTest::addRow("%s %s", lang, which) << QString::fromLatin1(lang) << QString::fromLatin1(which);
}

void TranslationsTest::noWindowHasClashingMnemonics()
{
    QFETCH(QString, lang);
    QFETCH(QString, which);
    speak(lang.toLatin1().constData());
    // Only opens the window; the map below then looks it up by type or name.
    windowTexts(which);
    // Built whole for each row, so the entries of windows not opened this time are null. The tray
    // is tested before its menu is asked for, and both line menus share one name because a rebuild
    // opens just one of them.
    const std::map<QString, QWidget *> windows = {
        {"main window", window_.get()},
        {"line menu", window_->findChild<QMenu *>("taskMenu")},
        {"paused line menu", window_->findChild<QMenu *>("taskMenu")},
        {"about box", window_->findChild<frmAbout *>()},
        {"history window", window_->history()},
        {"tray menu", window_->findChild<TaskTray *>() ? window_->findChild<TaskTray *>()->menu() : nullptr},
        {"edit task", window_->findChild<frmEdit *>()},
        {"schedule options", window_->findChild<ScheduleOptionsDialog *>()},
    };
    QWidget *shown = windows.at(which);
    QVERIFY(shown);
    // Mnemonics matter only within one window, so the captions are compared there and not across
    // windows.
    const QStringList captions = captionsOf(shown);
    QVERIFY(captions.size() >= 1);
    const QString clashes = clashingMnemonics(captions);
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes));
}

// What the history window and the tooltips show of a run policy's results, a retry's with
// the result of its own run before it.
void TranslationsTest::aRunPolicysResultIsSaidInTheLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("shown");
    // The middle text is the English form of a result. The cases cover results with and without a
    // retry suffix, and different numbers in it, so the numbers have to be carried over into the
    // translation.
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"de_DE.UTF-8", "skipped: still running", "ausgelassen: lief noch"},
        {"de_DE.UTF-8", "stopped after 30 min", "nach 30 min beendet"},
        {"de_DE.UTF-8", "stopped by the user (retry 2 of 3)", "vom Benutzer beendet (Wiederholung 2 von 3)"},
        {"de_DE.UTF-8", "exit 3 (retry 1 of 10)", "Rückgabewert 3 (Wiederholung 1 von 10)"},
        {"fr_FR.UTF-8", "stopped to start again", "arrêté pour redémarrer"},
        {"fr_FR.UTF-8", "running (retry 1 of 3)", "en cours (nouvel essai 1 sur 3)"},
        {"fr_FR.UTF-8", "stopped after 1440 min (retry 3 of 3)", "arrêté après 1440 min (nouvel essai 3 sur 3)"},
        {"C", "stopped after 30 min (retry 1 of 3)", "stopped after 30 min (retry 1 of 3)"},
    };
    for (const auto &[lang, result, shown] : cases)
        QTest::addRow("%s %s", lang, result) << QString::fromLatin1(lang) << QString::fromUtf8(result)
                                             << QString::fromUtf8(shown);
}

void TranslationsTest::aRunPolicysResultIsSaidInTheLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QString, result);
    QFETCH(QString, shown);
    speak(lang.toLatin1().constData());
    // Needs no window: startResult() is called directly with the English text. Under "C" the same
    // text has to come back unchanged.
    QCOMPARE(startResult(result.toStdString()), shown);
}

}  // namespace quill

// Widgets need a QApplication, which this macro creates in a program that uses the widgets module.
QTEST_MAIN(quill::TranslationsTest)
#include "translations_test.moc"
