// The editor's preview of the next starts, and the "start when missed" choice beneath it.

#include "ui/SCHEDED/frmedit.h"
#include "ui/SCHEDED/frmeditpreview.h"

#include "platform/time/clock.h"
#include "scheduler/rulepreview.h"
#include "store/taskfile.h"
#include "ui/SCHEDED/scheduleoptionsdialog.h"
#include "ui/twips.h"
#include "ui/SCHEDED/runpolicyfields.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>

namespace quill {
namespace {

// Starts fall on whole minutes: the locale's short time without its seconds.
QString startText(const LocalTime &t, const QLocale &locale)
{
    const QDate date(t.year, t.month, t.day);
    QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
    timeFormat.remove(QRegularExpression(QStringLiteral("[:.]ss?")));
    return locale.toString(date, QStringLiteral("ddd ")) + locale.toString(date, QLocale::ShortFormat)
        + " " + locale.toString(QTime(t.hour, t.minute), timeFormat);
}

QString previewText(const RulePreview &preview, const QLocale &locale)
{
    if (preview.starts.empty())
        return QString::fromStdString(preview.never);
    QStringList starts;
    for (const LocalTime &start : preview.starts)
        starts << startText(start, locale);
    return QObject::tr("Next starts: %1").arg(starts.join(QStringLiteral(", ")));
}

}  // namespace

void frmEdit::createPreviewControls()
{
    lblPreview = new QLabel(this);
    lblPreview->setObjectName(QStringLiteral("lblPreview"));
    lblPreview->setWordWrap(true);
    lblPreview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblPreview->setAccessibleDescription(tr("The next starts of the rule as it stands"));
    chkCatchUp = new QCheckBox(tr("Start when m&issed (once, as soon as it can)"), this);
    chkCatchUp->setObjectName(QStringLiteral("chkCatchUp"));
    cmdMore = new QPushButton(tr("&More…"), this);
    cmdMore->setObjectName(QStringLiteral("cmdMore"));
    cmdMore->setAccessibleName(tr("More"));
    cmdMore->setAccessibleDescription(tr("Opens the schedule options: repeats, weekdays, dates"));
}

void frmEdit::placePreviewControls()
{
    lblPreview->setGeometry(twipsRect(120, 6255, 5295, 480));
    chkCatchUp->setGeometry(twipsRect(120, 6255 + 495, 5295, 285));
    cmdMore->setGeometry(twipsRect(120, 6255 + 840, 975, 375));
}

// Every field the rule is made of; the day-number bar moves the day field.
void frmEdit::connectPreview()
{
    for (QLineEdit *field : {txttim[0], txttim[1], txtdte[0], txtdte[1], txtdte[2], txtmnthday})
        connect(field, &QLineEdit::textChanged, this, &frmEdit::showPreview);
    for (QComboBox *list : cmbRecur)
        connect(list, &QComboBox::currentIndexChanged, this, &frmEdit::showPreview);
    for (QRadioButton *option : opt)
        connect(option, &QRadioButton::toggled, this, &frmEdit::showPreview);
    connect(cmdMore, &QPushButton::clicked, this, &frmEdit::cmdMoreClicked);
    // The starts are counted from now, which moves on while the dialog is open.
    auto *minutely = new QTimer(this);
    connect(minutely, &QTimer::timeout, this, &frmEdit::showPreview);
    minutely->start(std::chrono::seconds(20));
    showPreview();
}

// The dialog is window-modal and opened, not run: the editor's event loop goes on. What its OK
// gives back shows in the preview at once and is written by Save.
void frmEdit::cmdMoreClicked()
{
    auto *dialog = new ScheduleOptionsDialog(
        scheduleOptions_, [this] { return taskMinute(); }, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *policyFields = new RunPolicyFields(dialog);
    policyFields->load(runPolicy_.value_or(openedRunPolicy_));
    dialog->addSection(policyFields, [policyFields] { return policyFields->check().toStdString(); });
    connect(dialog, &QDialog::accepted, this, [this, dialog, policyFields] {
        scheduleOptions_ = dialog->texts();
        runPolicy_ = policyFields->policy();
        showPreview();
    });
    emit scheduleOptionsOpening(dialog);
    dialog->open();
}

std::optional<int> frmEdit::taskMinute() const
{
    const TaskForm form = taskForm();
    const auto hour = toInteger(form.hour);
    const auto minute = toInteger(form.minute);
    if (!hour || !minute || *hour > 23 || *minute > 59)
        return std::nullopt;
    return *hour * 60 + *minute;
}

// A screen reader reads a label by its name, which therefore carries the text, and hears of a
// new one by the event.
void frmEdit::showPreview()
{
    const QString text = previewText(previewRule(taskForm(), state_.AmericanDates, clock_), QLocale());
    if (text == lblPreview->text())
        return;
    lblPreview->setText(text);
    lblPreview->setAccessibleName(text);
    QAccessibleEvent changed(lblPreview, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

}  // namespace quill
