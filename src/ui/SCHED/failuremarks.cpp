#include "ui/SCHED/failuremarks.h"

#include "store/history.h"

#include <QApplication>
#include <QListWidget>
#include <QStyle>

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

// The line of task n is row n - 1, named in the table as it was loaded.
void FailureMarks::refresh()
{
    const LastStarts last = lastStarts(HistoryFile(historyFileFor(state_.settingsFile())).read(),
                                       processExists);
    const QIcon failed = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (int row = 0; row < list_->count(); ++row) {
        const auto found = last.find(state_.table.TaskName.at(row + 1));
        const bool marked = found != last.end() && isFailedResult(found->second.result);
        list_->item(row)->setIcon(marked ? failed : QIcon());
    }
    emit refreshed();
}

}  // namespace quill
