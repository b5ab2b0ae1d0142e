#include "ui/SCHED/failuremarks.h"

#include "store/history.h"
#include "store/historytail.h"
#include "ui/SCHEDED/ruletexts.h"

#include <QApplication>
#include <QListWidget>
#include <QPixmap>
#include <QStyle>

#include <algorithm>
#include <vector>

namespace quill {
namespace {

// The item data role that holds a line's accessible description as it was before a failure
// was added to it (the paused task's sign included).
constexpr int kDescriptionWithoutFailureRole = Qt::UserRole + 2;

// A screen reader sees no icon: the line's description says it after the rest, as it says
// "paused", with how the start went. The description without it is kept with the line, since
// the marks are refreshed on a line many times.
void describeFailure(QListWidgetItem &line, const std::string &failure)
{
    if (!line.data(kDescriptionWithoutFailureRole).isValid())
        line.setData(kDescriptionWithoutFailureRole, line.data(Qt::AccessibleDescriptionRole));
    const QString described = line.data(kDescriptionWithoutFailureRole).toString();
    if (failure.empty()) {
        line.setData(Qt::AccessibleDescriptionRole, described);
        return;
    }
    const QString said = QObject::tr("last start failed (%1)").arg(startResult(failure));
    line.setData(Qt::AccessibleDescriptionRole, described.isEmpty() ? said : described + ", " + said);
}

}  // namespace

// A retry's result carries which try it was: "exit 0 (retry 2 of 3)" went well.
bool isFailedResult(const std::string &result)
{
    const std::string how = result.substr(0, result.find(" (retry "));
    return how.starts_with("could not start") || how.starts_with("signal ")
        || (how.starts_with("exit ") && how != "exit 0");
}

FailureMarks::FailureMarks(QListWidget *list, const AppState &state)
    : QObject(list), list_(list), state_(state)
{
    pending_.setSingleShot(true);
    pending_.setInterval(0);
    connect(&pending_, &QTimer::timeout, this, &FailureMarks::refresh);
}

void FailureMarks::scheduleRefresh() { pending_.start(); }

// The line of task n is row n - 1, named in the table as it was loaded. While any line is
// marked, the others get a blank icon of the same size, so that every line's text still starts
// at the same place; with none marked the list looks as it always did.
void FailureMarks::refresh()
{
    // Only failures are marked: whether a start without an end still runs changes no mark.
    const LastStarts last = readLastStarts(historyFileFor(state_.settingsFile()),
                                           [](const HistoryEvent &start) {
                                               return processExists(start.processId);
                                           });
    std::vector<bool> marked(static_cast<std::size_t>(list_->count()));
    for (int row = 0; row < list_->count(); ++row) {
        const auto found = last.find(state_.table.TaskName.at(row + 1));
        marked[row] = found != last.end() && isFailedResult(found->second.result);
    }
    const bool anyMarked = std::find(marked.begin(), marked.end(), true) != marked.end();
    // Asked for only when a line is marked: the style's icon comes from the icon theme, whose
    // index is read and searched, a few milliseconds at every start-up otherwise.
    QIcon failed;
    QIcon blank;
    if (anyMarked) {
        failed = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        QPixmap nothing(list_->iconSize().isValid() ? list_->iconSize() : QSize(16, 16));
        nothing.fill(Qt::transparent);
        blank = QIcon(nothing);
    }
    for (int row = 0; row < list_->count(); ++row) {
        QListWidgetItem *line = list_->item(row);
        line->setIcon(marked[row] ? failed : blank);
        describeFailure(*line, marked[row] ? last.at(state_.table.TaskName.at(row + 1)).result : std::string());
    }
    emit refreshed();
}

}  // namespace quill
