#pragma once
// "Schedule options": the choices of a task beyond its date rule (repeats within the day,
// weekdays, the month's last day, a span of dates, every n-th week), behind the editor's
// "&More…". The dialog is a column of sections, these fields first; another group of fields
// can be added below them with addSection, and OK closes the dialog only when every section
// passes its check. Its fields start from the task's keys as they stand and give them back as
// typed; an empty field is a key not set.

#include "store/scheduleoptions.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QFormLayout;
class QLineEdit;
class QVBoxLayout;

namespace quill {

class ScheduleOptionsDialog : public QDialog {
    Q_OBJECT

public:
    // A section's check: the message for the user when its fields fail, else empty.
    using SectionCheck = std::function<std::string()>;
    using MessageSink = std::function<void(const QString &text)>;

    // `taskMinute` gives the task's time as the editor holds it (RepeatUntil may not be
    // before it), nothing when its fields hold no time.
    ScheduleOptionsDialog(const ScheduleOptionTexts &texts, std::function<std::optional<int>()> taskMinute,
                          QWidget *parent = nullptr);

    // Adds `section` below the sections there are, its check run at OK after theirs.
    void addSection(QWidget *section, SectionCheck check);
    void setMessageSink(MessageSink sink);

    ScheduleOptionTexts texts() const;

private:
    QWidget *createOptionFields(const ScheduleOptionTexts &texts);
    QLineEdit *addField(QFormLayout *form, const QString &label, const QString &accessibleName,
                        const std::optional<std::string> &text);
    void showWeekdays(const std::optional<std::string> &text);
    std::string checkOptionFields() const;
    void accept() override;

    std::function<std::optional<int>()> taskMinute_;
    MessageSink showMessage_;
    QVBoxLayout *sections_ = nullptr;
    std::vector<SectionCheck> checks_;

    QLineEdit *txtRepeat = nullptr;
    QLineEdit *txtRepeatUntil = nullptr;
    QCheckBox *chkWeekdays = nullptr;
    std::array<QCheckBox *, 7> chkWeekday{};  // Sunday first, as the weekdays are numbered
    QCheckBox *chkOrLastDay = nullptr;
    QLineEdit *txtFrom = nullptr;
    QLineEdit *txtUntil = nullptr;
    QLineEdit *txtEveryWeeks = nullptr;
};

}  // namespace quill
