#include "ui/SCHEDED/frmedit.h"

#include "platform/time/clock.h"
#include "platform/ini/profile.h"
#include "platform/launch/launchplan.h"
#include "store/descriptions.h"
#include "store/loadtasks.h"
#include "store/rulecodes.h"
#include "store/taskfile.h"
#include "store/taskflags.h"
#include "ui/SCHEDED/daynumberbar.h"
#include "ui/SCHEDED/ruletexts.h"
#include "ui/messagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace quill {
namespace {

QString q(const std::string &text) { return QString::fromStdString(text); }
std::string s(const QString &text) { return text.toStdString(); }

template <std::size_t N>
void fillList(QComboBox *list, const std::array<std::string, N> &texts)
{
    for (const std::string &text : texts)
        list->addItem(listText(text));
    list->setCurrentIndex(0);
}

// A stored code selects its entry; a code that names no entry leaves the list without one.
void selectCode(QComboBox *list, int code)
{
    // Codes count from 1 and entries from 0: code 3 selects entry 2, while code 0, or 13 in a list
    // of twelve, gives -1.
    list->setCurrentIndex(code >= 1 && code <= list->count() ? code - 1 : -1);
}

// The inverse of selectCode(): a list without a selection has index -1 and so yields code 0.
int selectedCode(const QComboBox *list) { return list->currentIndex() + 1; }

QString runModally(QFileDialog &dialog)
{
    // value(0) yields an empty text should the list of files be empty, so that case looks like a
    // cancel to the caller.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

}  // namespace

frmEdit::frmEdit(AppState &state, TaskListView &list, const Clock &clock, QWidget *parent)
    : QDialog(parent), state_(state), list_(list), clock_(clock), runFileDialog_(runModally)
{
    showMessage_ = [this](const QString &text) { openMessageBox(this, text); };
    askQuestion_ = [this](const QString &question, std::function<void()> saveAnyway) {
        openQuestionBox(this, question, tr("Save &Anyway"), std::move(saveAnyway));
    };
    setAttribute(Qt::WA_DeleteOnClose);
    createControls();
    nameControls();
    placeControls();
    applyLook();
    setTabOrderOfControls();
    connectControls();
    centreOnScreen();
    FillLists();
    loadTask();
    connectPreview();
}

// The runner must be callable, since cmdBrowseClicked() calls it unchecked and an empty
// std::function throws.
void frmEdit::setFileDialogRunner(FileDialogRunner runner) { runFileDialog_ = std::move(runner); }

void frmEdit::setMessageSink(MessageSink sink) { showMessage_ = std::move(sink); }

void frmEdit::setQuestionSink(QuestionSink sink) { askQuestion_ = std::move(sink); }

void frmEdit::keyPressEvent(QKeyEvent *event)
{
    // Esc is "&Cancel", which reloads the list; the frame's close button only discards.
    if (event->matches(QKeySequence::Cancel)) {
        // QDialog's own answer to Esc is reject(), which would leave out the reload in cancel().
        cmd[1]->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmEdit::connectControls()
{
    for (int i = 0; i < 2; ++i)
        connect(cmd[i], &QPushButton::clicked, this, [this, i] { cmdClicked(i); });
    connect(cmdNow, &QPushButton::clicked, this, &frmEdit::cmdNowClicked);
    connect(cmdToday, &QPushButton::clicked, this, &frmEdit::cmdTodayClicked);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmEdit::cmdBrowseClicked);
    for (int i = 0; i < 3; ++i)
        connect(opt[i], &QRadioButton::toggled, this, [this, i](bool checked) {
            // Changing the option emits toggled twice, once for the button that goes off and once
            // for the one that comes on. Acting on the first as well would enable the controls of
            // the rule just left.
            if (checked)
                optSelected(i);
        });
    connect(srlmnthday, &QScrollBar::valueChanged, this, &frmEdit::srlmnthdayChanged);
}

void frmEdit::centreOnScreen()
{
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    // Uses the size without the window frame, which placeControls() has already fixed.
    if (screen)
        move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
}

void frmEdit::FillLists()
{
    fillList(cmbRecur[0], recurrenceTexts());
    fillList(cmbRecur[1], monthTexts());
    fillList(cmbWindow, windowStyleTexts());
    cmbRecur[0]->setEnabled(false);
    cmbRecur[1]->setEnabled(false);
}

void frmEdit::loadTask()
{
    if (state_.NewTask == 1)
        loadNewTask();
    else
        loadExistingTask();
}

void frmEdit::loadNewTask()
{
    setWindowTitle(tr("New Task"));
    const LocalTime now = clock_.now();
    showTime(now.hour, now.minute);
    opt[0]->setChecked(true);
    showToday(now);
}

// One snapshot of the file serves the whole load.
void frmEdit::loadExistingTask()
{
    setWindowTitle(tr("Edit Task"));
    const IniDocument doc = readProfile(state_.settingsFile());
    const std::string name = profileString(doc, kGeneral, taskKey(state_.EditTaskNo), "", kTextCapacity);
    txtTaskName->setText(q(name));
    openedName_ = name;
    // Today, as for a new task, until the rule shows a date of its own: a switch to "Once"
    // then starts from a date that can be saved.
    showToday(clock_.now());
    loadRule(doc, name);
    txtPath->setText(q(profileString(doc, name, "Path", "", kTextCapacity)));
    txtCmdline->setText(q(profileString(doc, name, "CmdLine", "", kTextCapacity)));
    const QString time = q(profileString(doc, name, "Time", "", 6));
    txttim[0]->setText(time.left(2));
    txttim[1]->setText(time.right(2));
    selectCode(cmbWindow, profileInt(doc, name, "WinStyle", 1));
    chkCatchUp->setChecked(taskFlag(doc, name, kCatchUpKey));
    scheduleOptions_ = scheduleOptionTexts(doc, name);
    openedRunPolicy_ = readRunPolicy(doc, name);
}

void frmEdit::loadRule(const IniDocument &doc, const std::string &name)
{
    switch (profileInt(doc, name, "Type", kOnceType)) {
    case kOnceType:
        opt[0]->setChecked(true);
        showDate(QString::number(profileInt(doc, name, "DateDay", 1)),
                 QString::number(profileInt(doc, name, "DateMonth", 1)),
                 QString::number(profileInt(doc, name, "DateYear", 1)));
        break;
    case kRecurringType:
        opt[1]->setChecked(true);
        selectCode(cmbRecur[0], profileInt(doc, name, "Every", kEveryDay));
        selectCode(cmbRecur[1], profileInt(doc, name, "In", kEveryMonth));
        break;
    case kDayNumberType: {
        opt[2]->setChecked(true);
        const int dayNo = profileInt(doc, name, "DayNo", 1);
        srlmnthday->setDayNumber(dayNo);              // the bar stops at 1 and 31 ...
        txtmnthday->setText(QString::number(dayNo));  // ... the field shows what is stored
        break;
    }
    default:  // no rule: every rule's controls stay disabled
        break;
    }
}

void frmEdit::cmdClicked(int index)
{
    if (index == 0)
        save();
    else
        cancel();
}

void frmEdit::cmdNowClicked()
{
    const LocalTime now = clock_.now();
    showTime(now.hour, now.minute);
}

void frmEdit::cmdTodayClicked() { showToday(clock_.now()); }

// The dialog starts from the path in the field, typed or chosen; a cancel leaves the field as is.
void frmEdit::cmdBrowseClicked()
{
    if (!txtPath->text().isEmpty())
        filDialog->selectFile(txtPath->text());
    // The same dialog object is used each time, so a later "&Browse" does not build a new one.
    const QString chosen = runFileDialog_(*filDialog);
    if (!chosen.isEmpty())
        txtPath->setText(chosen);
}

// Disabling keeps a control's content, so switching back shows what was there.
void frmEdit::optSelected(int index)
{
    for (QLineEdit *field : txtdte)
        field->setEnabled(index == 0);
    cmdToday->setEnabled(index == 0);
    for (QComboBox *list : cmbRecur)
        list->setEnabled(index == 1);
    txtmnthday->setEnabled(index == 2);
    srlmnthday->setEnabled(index == 2);
}

// One way only: typing a day number does not move the bar.
void frmEdit::srlmnthdayChanged() { txtmnthday->setText(QString::number(srlmnthday->dayNumber())); }

void frmEdit::showTime(int hour, int minute)
{
    txttim[0]->setText(q(twoDigits(hour)));
    txttim[1]->setText(q(twoDigits(minute)));
}

void frmEdit::showToday(const LocalTime &now)
{
    showDate(q(twoDigits(now.day)), q(twoDigits(now.month)),
             QStringLiteral("%1").arg(now.year, 4, 10, QLatin1Char('0')));
}

void frmEdit::showDate(const QString &day, const QString &month, const QString &year)
{
    // The one place where the order is chosen: callers pass day before month, and 5 March becomes
    // "03", "05" when AmericanDates is 1 and "05", "03" otherwise.
    const bool monthFirst = state_.AmericanDates == 1;
    txtdte[0]->setText(monthFirst ? month : day);
    txtdte[1]->setText(monthFirst ? day : month);
    txtdte[2]->setText(year);
}

TaskForm frmEdit::taskForm() const
{
    TaskForm form;
    form.hour = s(txttim[0]->text());
    form.minute = s(txttim[1]->text());
    form.rule = opt[0]->isChecked() ? kOnceType
        : opt[1]->isChecked()       ? kRecurringType
        : opt[2]->isChecked()       ? kDayNumberType
                                    : 0;
    for (std::size_t i = 0; i < txtdte.size(); ++i)
        form.date[i] = s(txtdte[i]->text());
    form.every = selectedCode(cmbRecur[0]);
    form.in = selectedCode(cmbRecur[1]);
    form.dayNo = s(txtmnthday->text());
    form.path = s(txtPath->text());
    form.cmdLine = s(txtCmdline->text());
    form.winStyle = selectedCode(cmbWindow);
    form.name = s(txtTaskName->text());
    form.openedName = openedName_;
    form.catchUp = chkCatchUp->isChecked();
    form.scheduleOptions = scheduleOptions_;
    form.runPolicy = runPolicy_;
    return form;
}

// Why the form's program could not be started now, put as a question; empty when it could, or
// when the form fails a check of its own, which the save then reports.
std::string frmEdit::programQuestion(const TaskForm &form) const
{
    const IniDocument doc = readProfile(state_.settingsFile());
    const std::optional<int> taskNo = taskNumberFor(doc, state_, form);
    if (!taskNo || !checkTask(doc, form, *taskNo, state_.AmericanDates))
        return {};
    const LaunchPlan plan =
        planLaunch({form.path, form.cmdLine, {}}, settingsFolderOf(state_.settingsFile()));
    if (plan.error.empty())
        return {};
    return tr("This task could not start now: %1.\n\nSave it anyway? It will start once its program is there.")
        .arg(checkMessage(plan.error))
        .toStdString();
}

void frmEdit::save()
{
    const std::string question = programQuestion(taskForm());
    if (question.empty()) {
        saveAsItStands();
        return;
    }
    askQuestion_(q(question), [editor = QPointer<frmEdit>(this)] {
        if (editor)
            editor->saveAsItStands();
    });
}

void frmEdit::saveAsItStands()
{
    const SaveOutcome outcome = saveTask(state_, taskForm());
    if (outcome.result != SaveOutcome::Result::saved) {
        showMessage_(checkMessage(outcome.message));  // the dialog stays open, every field as it was
        return;
    }
    LoadTasks(state_, list_);  // a damaged task shows as its line with no description
    emit taskSaved(outcome.taskNo);
    close();
}

void frmEdit::cancel()
{
    LoadTasks(state_, list_);
    close();
}

}  // namespace quill
