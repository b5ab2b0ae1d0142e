/*
 * Shows a task's run policy as form fields and reads it back. Each number field carries its own
 * range and message, which both the check and the reading use, so they agree on what is valid.
 * load() fills the fields and also notes whether the running choice was set, which policy() needs
 * later. Call check() before policy(), since a refused number is otherwise dropped without a word.
 */
#include "ui/SCHEDED/runpolicyfields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

namespace quill {
namespace {

QLineEdit *numberEdit(const char *objectName, const QString &placeholder, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setPlaceholderText(placeholder);
    // Five characters are just enough for 10080, the largest limit among the fields.
    edit->setMaxLength(5);
    return edit;
}

QString textOf(const std::optional<int> &value)
{
    return value ? QString::number(*value) : QString();
}

}  // namespace

RunPolicyFields::RunPolicyFields(QWidget *parent)
    : QWidget(parent),
      cmbIfRunning_(new QComboBox(this)),
      chkKeepAwake_(new QCheckBox(tr("Kee&p the computer awake while it runs"), this)),
      stopAfter_{numberEdit("txtStopAfter", tr("never"), this), 1, 10080,
                 QT_TR_NOOP("Invalid number of minutes given for Stop after (1 to 10080)")},
      retry_{numberEdit("txtRetry", tr("never"), this), 1, 10,
             QT_TR_NOOP("Invalid number of tries given for Retry (1 to 10)")},
      retryEvery_{numberEdit("txtRetryEvery", QString::number(kDefaultRetryEvery), this), 1, 1440,
                  QT_TR_NOOP("Invalid number of minutes given for Retry every (1 to 1440)")},
      catchUpWithin_{numberEdit("txtCatchUpWithin", tr("31 days"), this), 1, 744,
                     QT_TR_NOOP("Invalid number of hours given for Make up within (1 to 744)")}
{
    setObjectName("runPolicyFields");
    cmbIfRunning_->setObjectName("cmbIfRunning");
    // The position in this list is the value stored in the policy, so entries must not be
    // reordered: 0 starts another, 1 skips, 2 stops and starts.
    cmbIfRunning_->addItems({tr("Start another"), tr("Skip this start"), tr("Stop it, then start")});
    chkKeepAwake_->setObjectName("chkKeepAwake");
    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    // A screen reader names each field by its label, without the mnemonic's mark and the colon.
    const auto addNamedRow = [form](const QString &label, QWidget *field) {
        form->addRow(label, field);
        QString name = QString(label).remove(QLatin1Char('&'));
        if (name.endsWith(QLatin1Char(':')))
            name.chop(1);
        field->setAccessibleName(name.trimmed());
    };
    addNamedRow(tr("If it is &still running:"), cmbIfRunning_);
    addNamedRow(tr("S&top it after (minutes):"), stopAfter_.edit);
    addNamedRow(tr("If it fails, try &again (times):"), retry_.edit);
    addNamedRow(tr("Try again &every (minutes):"), retryEvery_.edit);
    addNamedRow(tr("&Make up a missed start within (hours):"), catchUpWithin_.edit);
    // The box carries its own text, so it needs neither a row label nor a separate accessible
    // name.
    form->addRow(chkKeepAwake_);
}

void RunPolicyFields::load(const RunPolicy &policy)
{
    // An unset choice and an explicit 0 both show the first entry; this flag is what tells them
    // apart when the policy is read back.
    ifRunningSet_ = policy.ifRunning.has_value();
    cmbIfRunning_->setCurrentIndex(policy.ifRunning.value_or(0));
    stopAfter_.edit->setText(textOf(policy.stopAfter));
    retry_.edit->setText(textOf(policy.retry));
    retryEvery_.edit->setText(textOf(policy.retryEvery));
    catchUpWithin_.edit->setText(textOf(policy.catchUpWithin));
    chkKeepAwake_->setChecked(policy.keepsAwake());
}

// Gives nothing for empty text, for text that is no integer or overflows one, and for a number
// outside the range. Both limits are allowed: for Retry, 1 and 10 pass while 0 and 11 do not.
std::optional<int> RunPolicyFields::numberOf(const NumberField &field) const
{
    bool isNumber = false;
    const int value = field.edit->text().trimmed().toInt(&isNumber);
    if (!isNumber || value < field.low || value > field.high)
        return std::nullopt;
    return value;
}

QString RunPolicyFields::check() const
{
    // Emptiness is tested first because numberOf() gives nothing for an empty field as well, and
    // empty is allowed. The messages were only marked for translation in the constructor; tr()
    // looks them up here.
    for (const NumberField *field : {&stopAfter_, &retry_, &retryEvery_, &catchUpWithin_})
        if (!field->edit->text().trimmed().isEmpty() && !numberOf(*field))
            return tr(field->message);
    return {};
}

RunPolicy RunPolicyFields::policy() const
{
    RunPolicy policy;
    const int ifRunning = cmbIfRunning_->currentIndex();
    // The default 0 is written only when the loaded policy already named it, so opening and
    // accepting the dialog adds no key. Any other choice is always written.
    if (ifRunning != 0 || ifRunningSet_)
        policy.ifRunning = ifRunning;
    policy.stopAfter = numberOf(stopAfter_);
    policy.retry = numberOf(retry_);
    policy.retryEvery = numberOf(retryEvery_);
    policy.catchUpWithin = numberOf(catchUpWithin_);
    // An unticked box leaves the key unset rather than storing 0.
    if (chkKeepAwake_->isChecked())
        policy.keepAwake = 1;
    return policy;
}

}  // namespace quill
