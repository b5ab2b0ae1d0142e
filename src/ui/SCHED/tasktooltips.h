#pragma once
// The tooltip of each line of the task list: when the task starts next, and when it last
// started with how that went, in the user's locale. It is worked out when the pointer rests
// on a line, from the settings file and its history as they are then.

#include "platform/time/clock.h"
#include "scheduler/taskoverview.h"
#include "store/appstate.h"

#include <QObject>
#include <QString>

class QListWidget;
class QLocale;

namespace quill {

// "Next start: …" and "Last start: …, result" on two lines; "none" where there is none.
QString taskToolTip(const TaskOverview &task, const QLocale &locale);

class TaskToolTips : public QObject {
    Q_OBJECT
public:
    // Watches `list`'s lines, which LoadTasks fills from `state`; all three outlive it.
    TaskToolTips(QListWidget *list, const AppState &state, const Clock &clock);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString toolTipOf(int taskNo) const;

    QListWidget *list_;
    const AppState &state_;
    const Clock &clock_;
};

}  // namespace quill
