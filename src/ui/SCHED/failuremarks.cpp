#include "ui/SCHED/failuremarks.h"

#include "store/history.h"

#include <QApplication>
#include <QListWidget>
#include <QPixmap>
#include <QStyle>

#include <algorithm>
#include <vector>

namespace quill {

bool isFailedResult(const std::string &result)
{
    return result.starts_with("could not start") || result.starts_with("signal ")
        || (result.starts_with("exit ") && result != "exit 0");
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
    const LastStarts last = lastStarts(HistoryFile(historyFileFor(state_.settingsFile())).read(),
                                       [](const HistoryEvent &start) {
                                           return processExists(start.processId);
                                       });
    std::vector<bool> marked(static_cast<std::size_t>(list_->count()));
    for (int row = 0; row < list_->count(); ++row) {
        const auto found = last.find(state_.table.TaskName.at(row + 1));
        marked[row] = found != last.end() && isFailedResult(found->second.result);
    }
    const bool anyMarked = std::find(marked.begin(), marked.end(), true) != marked.end();
    const QIcon failed = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    QPixmap nothing(list_->iconSize().isValid() ? list_->iconSize() : QSize(16, 16));
    nothing.fill(Qt::transparent);
    const QIcon blank = anyMarked ? QIcon(nothing) : QIcon();
    for (int row = 0; row < list_->count(); ++row)
        list_->item(row)->setIcon(marked[row] ? failed : blank);
    emit refreshed();
}

}  // namespace quill
