/*
 * Builds the schedule options form, from the task's texts to widgets and back to texts, and
 * refuses OK while something in it is wrong. The fields hold plain text and are parsed when OK is
 * pressed, so a faulty entry can be shown and corrected instead of being lost. Sections added from
 * outside sit below the built-in fields, and their checks run after the built-in one in the order
 * they were added. The caller reads texts() once the dialog has been accepted.
 */
#include "ui/SCHEDED/scheduleoptionsdialog.h"

#include "ui/SCHEDED/ruletexts.h"
#include "ui/messagebox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quill {
namespace {

QString q(const std::string &text) { return QString::fromStdString(text); }

// An empty field is a key not set.
std::optional<std::string> textOf(const QLineEdit *field)
{
    // Spaces around the text are dropped, so a field holding only blanks also counts as not set.
    const std::string text = field->text().trimmed().toStdString();
    return text.empty() ? std::nullopt : std::optional(text);
}

// A weekday's name for a screen reader and the short form beside its box.
struct WeekdayName {
    const char *name;
    const char *shortName;
};
// Kept in the order of the weekday numbers: index i stands for weekday i + 1, so Sunday is 1 and
// Saturday 7. The strings are only marked here and translated by tr() when the boxes are made,
// which is why the context must name this class.
const std::array<WeekdayName, 7> kWeekdayNames = {{
    {QT_TRANSLATE_NOOP("quill::ScheduleOptionsDialog", "Sunday"), QT_TRANSLATE_NOOP("quill::ScheduleOptionsDialog", "Sun")},
    {QT_TRANSLATE_NOOP("quill::ScheduleOptionsDialog", "Monday"), QT_TRANSLATE_NOOP("quill::ScheduleOptionsDialog", "Mon")},
    {QT_TRANSLATE_NOOP("quill::ScheduleOptionsDialog", "Tuesday"), QT_TRANSLATE_NOOP("quill::ScheduleOptionsDialog", "Tue")},
    {QT_TRANSLATE_NOOP("quill::ScheduleOptionsDialog", "Wednesday"), QT_TRANSLATE_NOOP("quill::ScheduleOptionsDialog", "Wed")},
    {QT_TRANSLATE_NOOP("quill::ScheduleOptionsDialog", "Thursday"), QT_TRANSLATE_NOOP("quill::ScheduleOptionsDialog", "Thu")},
    {QT_TRANSLATE_NOOP("quill::ScheduleOptionsDialog", "Friday"), QT_TRANSLATE_NOOP("quill::ScheduleOptionsDialog", "Fri")},
    {QT_TRANSLATE_NOOP("quill::ScheduleOptionsDialog", "Saturday"), QT_TRANSLATE_NOOP("quill::ScheduleOptionsDialog", "Sat")},
}};

}  // namespace

ScheduleOptionsDialog::ScheduleOptionsDialog(const ScheduleOptionTexts &texts,
                                             std::function<std::optional<int>()> taskMinute,
                                             QWidget *parent)
    : QDialog(parent), taskMinute_(std::move(taskMinute))
{
    setObjectName(QStringLiteral("frmScheduleOptions"));
    setWindowTitle(tr("Schedule options"));
    setAccessibleName(tr("Schedule options"));
    // The default way to show a failed check; setMessageSink() replaces it.
    showMessage_ = [this](const QString &text) { openMessageBox(this, text); };
    auto *column = new QVBoxLayout(this);
    // The sections get a layout of their own above the buttons, so one added after construction
    // still lands above OK and Cancel.
    sections_ = new QVBoxLayout;
    column->addLayout(sections_);
    sections_->addWidget(createOptionFields(texts));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    buttons->button(QDialogButtonBox::Ok)->setAccessibleName(tr("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleName(tr("Cancel"));
    // OK leads to this class's accept(), which runs the checks, and not straight to closing.
    connect(buttons, &QDialogButtonBox::accepted, this, &ScheduleOptionsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ScheduleOptionsDialog::reject);
    column->addWidget(buttons);
}

QLineEdit *ScheduleOptionsDialog::addField(QFormLayout *form, const QString &label,
                                           const QString &accessibleName,
                                           const std::optional<std::string> &text)
{
    // Made without a parent: addRow() hands the field to the group box that owns the form, which
    // then deletes it.
    auto *field = new QLineEdit(q(text.value_or("")));
    field->setAccessibleName(accessibleName);
    form->addRow(label, field);
    return field;
}

QWidget *ScheduleOptionsDialog::createOptionFields(const ScheduleOptionTexts &texts)
{
    auto *group = new QGroupBox(tr("When it starts"));
    group->setObjectName(QStringLiteral("grpScheduleOptions"));
    auto *form = new QFormLayout(group);
    txtRepeat = addField(form, tr("&Repeat every (minutes, 1 to 720):"), tr("Repeat every, in minutes"),
                         texts.repeat);
    txtRepeat->setObjectName(QStringLiteral("txtRepeat"));
    txtRepeatUntil = addField(form, tr("Repeat &until (HH:MM):"), tr("Repeat until, a time of day"),
                              texts.repeatUntil);
    txtRepeatUntil->setObjectName(QStringLiteral("txtRepeatUntil"));

    chkWeekdays = new QCheckBox(tr("Only on these &weekdays:"));
    chkWeekdays->setObjectName(QStringLiteral("chkWeekdays"));
    auto *days = new QHBoxLayout;
    for (std::size_t i = 0; i < chkWeekday.size(); ++i) {
        chkWeekday[i] = new QCheckBox(tr(kWeekdayNames[i].shortName));
        chkWeekday[i]->setObjectName(QStringLiteral("chkWeekday%1").arg(i + 1));
        chkWeekday[i]->setAccessibleName(tr(kWeekdayNames[i].name));
        days->addWidget(chkWeekday[i]);
    }
    form->addRow(chkWeekdays, days);
    // Runs before the connection below exists, so showWeekdays() has to enable or disable the day
    // boxes itself.
    showWeekdays(texts.weekdays);
    connect(chkWeekdays, &QCheckBox::toggled, this, [this](bool on) {
        for (QCheckBox *day : chkWeekday)
            day->setEnabled(on);
    });

    chkOrLastDay = new QCheckBox(tr("With a day number: or the &last day of a shorter month"));
    chkOrLastDay->setObjectName(QStringLiteral("chkOrLastDay"));
    // Only the exact text "1" ticks the box, and texts() gives the same "1" back.
    chkOrLastDay->setChecked(texts.orLastDay == "1");
    form->addRow(chkOrLastDay);
    txtFrom = addField(form, tr("&From (YYYY-MM-DD):"), tr("From, the first date"), texts.from);
    txtFrom->setObjectName(QStringLiteral("txtFrom"));
    txtUntil = addField(form, tr("U&ntil (YYYY-MM-DD):"), tr("Until, the last date"), texts.until);
    txtUntil->setObjectName(QStringLiteral("txtUntil"));
    txtEveryWeeks = addField(form, tr("Every n wee&ks from From (2 to 52):"),
                             tr("Every how many weeks, counted from the week of From"), texts.everyWeeks);
    txtEveryWeeks->setObjectName(QStringLiteral("txtEveryWeeks"));
    return group;
}

// A list the checks would refuse (a weekday 8) leaves the set on with what can be shown of it,
// so OK says what is wrong rather than the task losing its weekdays unseen.
void ScheduleOptionsDialog::showWeekdays(const std::optional<std::string> &text)
{
    chkWeekdays->setChecked(text.has_value());
    // The weekday text is parsed alone, without the other options or the task's time, so faults
    // elsewhere cannot affect which boxes are ticked.
    const ScheduleOptionsRead read = parseScheduleOptions({.weekdays = text}, std::nullopt);
    for (std::size_t i = 0; i < chkWeekday.size(); ++i) {
        // onWeekday() counts from 1, so the first box, at index 0, asks for weekday 1, Sunday.
        chkWeekday[i]->setChecked(read.options.weekdays && read.options.onWeekday(int(i) + 1));
        chkWeekday[i]->setEnabled(text.has_value());
    }
}

// The layout makes the section a child of this dialog, so a check may hold a pointer to its
// section for as long as the dialog can call it.
void ScheduleOptionsDialog::addSection(QWidget *section, SectionCheck check)
{
    sections_->addWidget(section);
    checks_.push_back(std::move(check));
}

void ScheduleOptionsDialog::setMessageSink(MessageSink sink) { showMessage_ = std::move(sink); }

// Returns the entries unchecked, apart from the trimming, so the result may hold text that the
// parser refuses. checkOptionFields() relies on that to find the faults.
ScheduleOptionTexts ScheduleOptionsDialog::texts() const
{
    ScheduleOptionTexts texts{.repeat = textOf(txtRepeat),
                              .repeatUntil = textOf(txtRepeatUntil),
                              .from = textOf(txtFrom),
                              .until = textOf(txtUntil),
                              .everyWeeks = textOf(txtEveryWeeks)};
    // The main box decides: when it is off the key stays unset, even if day boxes are still ticked
    // from before.
    if (chkWeekdays->isChecked()) {
        std::string list;
        for (std::size_t i = 0; i < chkWeekday.size(); ++i)
            if (chkWeekday[i]->isChecked())
                list += (list.empty() ? "" : ",") + std::to_string(i + 1);
        // Monday, Wednesday and Friday give "2,4,6". With the main box on and no day ticked the
        // list is empty but set, which differs from a key not set.
        texts.weekdays = list;
    }
    if (chkOrLastDay->isChecked())
        texts.orLastDay = "1";
    return texts;
}

std::string ScheduleOptionsDialog::checkOptionFields() const
{
    // The task's time is asked for at each check, so it is the one the editor holds now and not
    // the one from when the dialog opened. Calling an empty std::function would throw, hence the
    // test before it.
    const ScheduleOptionsRead read = parseScheduleOptions(texts(), taskMinute_ ? taskMinute_() : std::nullopt);
    // Only the first fault is reported; a further one shows up at the next OK.
    return read ? std::string() : read.faults.front().message;
}

// The first section that fails says why, and the dialog stays open as it is.
void ScheduleOptionsDialog::accept()
{
    // The built-in fields are put in front, so their faults are reported before those of added
    // sections.
    std::vector<SectionCheck> checks{[this] { return checkOptionFields(); }};
    checks.insert(checks.end(), checks_.begin(), checks_.end());
    for (const SectionCheck &check : checks)
        if (const std::string message = check(); !message.empty()) {
            // The message passes through checkMessage() for translation, so a section's check may
            // return the store's English wording.
            showMessage_(checkMessage(message));
            return;
        }
    // Reached only when every check gave an empty message. The base class closes the dialog and
    // emits accepted(), on which the editor reads the fields.
    QDialog::accept();
}

}  // namespace quill
