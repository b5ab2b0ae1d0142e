#pragma once
// Desktop notices of failed tasks, through the freedesktop Notifications service on the session
// bus: summary "<task name> failed", body the result as --list words it and the time. A task
// that keeps failing replaces its own earlier notice; the notice's default action asks
// showTask for the task's line in the window. Its signals are believed only from the owner of
// the service's name, never from another peer on the bus.
//
// Every call is asynchronous: with no bus, no service or a service that does not answer,
// nothing waits and nothing else changes. Notify=0 in [General] of the settings file, read at
// each notice, turns the notices off.

#include "scheduler/historyrecorder.h"
#include "store/history.h"

#include <QDBusConnection>
#include <QObject>

#include <functional>
#include <map>
#include <optional>
#include <string>

class QDBusPendingCallWatcher;

namespace quill {

class DesktopNotices : public QObject {
    Q_OBJECT
public:
    using ShowTask = std::function<void(int taskNo)>;

    DesktopNotices(QDBusConnection bus, std::string settingsFile, ShowTask showTask,
                   QObject *parent = nullptr);

    void failed(const TaskFailure &failure);
    // A notice that names no task and offers nothing to choose, such as why the settings file
    // is not used; it replaces none and none replaces it.
    void tell(const std::string &summary, const std::string &body);
    // Told after each change whether any notice may still be chosen: one is shown, or its
    // Notify call has not been answered yet.
    void setShownListener(std::function<void(bool)> listener) { shownListener_ = std::move(listener); }

private slots:
    void actionInvoked(uint id, const QString &action);
    void noticeClosed(uint id, uint reason);

private:
    // What is known of one task's notice; a failure that comes while the service has not yet
    // said the id of the one before waits, so that it can replace it.
    struct Notice {
        uint id = 0;
        int taskNo = 0;
        bool awaitingId = false;
        std::optional<TaskFailure> waiting;
    };

    bool wanted() const;
    void post(const TaskFailure &failure, Notice &notice);
    void posted(const std::string &name, QDBusPendingCallWatcher *call);
    void tellShown() const;

    QDBusConnection bus_;
    std::string settingsFile_;
    ShowTask showTask_;
    std::function<void(bool)> shownListener_;
    std::map<std::string, Notice, NameOrder> notices_;  // by task name
};

// Body of a notice: "exit 3 at 17:05:00".
std::string noticeBody(const TaskFailure &failure);

}  // namespace quill
