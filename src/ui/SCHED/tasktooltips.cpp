/*
 * Answers the tooltip events of the task list's viewport with text worked out at that moment. The
 * event filter turns the pointer's position into a row and the row into a task number counted from
 * 1; the history and the settings file are then read again for that one answer, and nothing is
 * kept between tooltips. The free functions only put a finished overview into words in the given
 * locale.
 */
#include "ui/SCHED/tasktooltips.h"

#include "platform/ini/profile.h"
#include "platform/launch/processinfo.h"
#include "store/historytail.h"
#include "ui/SCHEDED/ruletexts.h"

#include <QDateTime>
#include <QHelpEvent>
#include <QListWidget>
#include <QLocale>
#include <QRegularExpression>
#include <QToolTip>

namespace quill {
namespace {

QDateTime dateTimeOf(const LocalTime &t)
{
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
}

// The locale's long time format names the zone; a tooltip about this machine's clock does not
// need it.
QString withSeconds(const QLocale &locale, const QTime &time)
{
    QString format = locale.timeFormat(QLocale::LongFormat);
    // Takes out a run of t as a word of its own with the spaces around it: "h:mm:ss AP t" becomes
    // "h:mm:ss AP".
    format.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b\\s*")));
    return locale.toString(time, format.trimmed());
}

QString nextText(const TaskOverview &task, const QLocale &locale)
{
    if (!task.next)
        return QObject::tr("none");
    const QDateTime next = dateTimeOf(*task.next);
    return locale.toString(next.date(), QLocale::LongFormat) + " "
        + locale.toString(next.time(), QLocale::ShortFormat);
}

QString lastText(const TaskOverview &task, const QLocale &locale)
{
    const QDateTime last =
        QDateTime::fromString(QString::fromStdString(task.lastStart), Qt::ISODate);
    // An empty or unreadable lastStart parses to an invalid date, which is shown as "none".
    if (!last.isValid())
        return QObject::tr("none");
    QString text = locale.toString(last.date(), QLocale::LongFormat) + " "
        + withSeconds(locale, last.time());
    if (!task.lastResult.empty())
        text += ", " + startResult(task.lastResult);
    return text;
}

}  // namespace

QString taskToolTip(const TaskOverview &task, const QLocale &locale)
{
    const QString text = QObject::tr("Next start: %1\nLast start: %2")
                             .arg(nextText(task, locale), lastText(task, locale));
    return task.paused ? text + QObject::tr("\nPaused: only Run Task starts it until it is resumed")
                       : text;
}

TaskToolTips::TaskToolTips(QListWidget *list, const AppState &state, const Clock &clock)
    : QObject(list), list_(list), state_(state), clock_(clock)
{
    // Mouse and tooltip events over the lines go to the viewport, and indexAt() takes positions in
    // its coordinates.
    list_->viewport()->installEventFilter(this);
}

bool TaskToolTips::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: while the list is being destroyed its viewport still sends events here,
    // and the half-destroyed list must not be asked for its viewport then.
    if (event->type() != QEvent::ToolTip || watched != list_->viewport())
        return QObject::eventFilter(watched, event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const QModelIndex line = list_->indexAt(help->pos());
    // Over the blank space below the lines, a tip left from a line is taken down.
    if (!line.isValid()) {
        QToolTip::hideText();
        return true;
    }
    // The rectangle makes Qt hide the tip once the pointer leaves this line.
    QToolTip::showText(help->globalPos(), toolTipOf(line.row() + 1), list_->viewport(),
                       list_->visualRect(line));
    return true;
}

QString TaskToolTips::toolTipOf(int taskNo) const
{
    const std::string file = state_.settingsFile();
    const LastStarts last = readLastStarts(historyFileFor(file), [this](const HistoryEvent &start) {
        return startedProgramRuns(start, clock_, processAgeSeconds);
    });
    const auto tasks = taskOverviews(state_, readProfile(file), list_->count(), last, clock_);
    // The empty text returned here makes showText() hide the tip.
    if (taskNo < 1 || taskNo > static_cast<int>(tasks.size()))
        return {};
    return taskToolTip(tasks[taskNo - 1], QLocale());
}

}  // namespace quill
