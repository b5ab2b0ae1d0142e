#pragma once
// Marks the lines of the tasks whose last start failed (could not start, a non-zero status, a
// signal) with an icon; the line's text stays as it is, since the tick reads the task's date
// back from it, and every line's text starts at the same place. The tooltip says how the start
// went.
//
// The marks follow the history file: the window asks for a refresh after each load of the
// list, and whoever watches the history asks for one after it changed.

#include "store/appstate.h"

#include <QObject>
#include <QTimer>

#include <string>

class QListWidget;

namespace quill {

// Whether a last start's result (LastStart::result) is a failure.
bool isFailedResult(const std::string &result);

class FailureMarks : public QObject {
    Q_OBJECT
public:
    FailureMarks(QListWidget *list, const AppState &state);

    // Refreshes the marks once the event loop comes back, after the list has been filled.
    void scheduleRefresh();
    void refresh();

signals:
    // The marks were read again from the history.
    void refreshed();

private:
    QListWidget *list_;
    const AppState &state_;
    QTimer pending_;
};

}  // namespace quill
