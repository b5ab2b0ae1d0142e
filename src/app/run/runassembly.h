#pragma once
// Both runs, put together in one order, written once: the services that start programs, the
// turn at scheduling, the settings watch (before the first load, so that a save made while the
// run starts up is not missed), start-up and the first load, the reload on change, the tick
// and the missed starts, the minute timer driving the tick, the starts made up after a start,
// and the desktop notices. The runs differ only in what they hand in: a window, or none.
//
// The windowless run keeps its task list in memory and is refused when it cannot have the
// turn; the window lists the tasks, shows what the run tells it, and goes on without the turn.

#include "app/quitonsignal.h"
#include "app/run/runservices.h"
#include "app/run/scheduling.h"
#include "app/schedulerrole.h"
#include "platform/files/settingslocation.h"
#include "platform/loop/eventloop.h"
#include "platform/session/sessionbus.h"
#include "minute/tick.h"
#include "store/appstate.h"
#include "store/loadtasks.h"
#include "store/tasklistview.h"
#include "minute/minutetimer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quill {

class NoticesOnceTheBusAnswers;
class RunningNotices;
class TaskWindowOpener;

// What the window's run hands in.
class RunWindow {
public:
    virtual ~RunWindow() = default;
    // The list the tasks are loaded into.
    virtual TaskListView &taskList() = 0;
    // The first load's problems, already told on standard error and in the log.
    virtual void loaded(const std::vector<LoadProblem> &problems) = 0;
    // The settings file changed on disk (and was judged): the list is loaded again.
    virtual void reload() = 0;
    // The tick, already driven by `tmrSched`, for the window's commands.
    virtual void takeSchedule(SchedulingTick &tick, MinuteTimer &tmrSched) = 0;
    // A notice's task chosen.
    virtual void showTask(int taskNo) = 0;
    // A message for the user, with an OK button.
    virtual void showMessage(const std::string &text) = 0;
};

struct RunStart {
    std::string appDir;
    SettingsLocation settings;
    // The session bus as checked before the toolkit was started (notices.h); none: it is
    // greeted in the background, so that no start waits for it.
    std::optional<SessionBus> bus;
    // Makes the window once the services are there; empty for the windowless run.
    std::function<std::unique_ptr<RunWindow>(AppState &state, RunServices &services)> makeWindow;
};

class RunAssembly {
public:
    // Builds the whole run on `loop`, which then only has to be run.
    RunAssembly(EventLoop &loop, RunStart start);
    ~RunAssembly();
    RunAssembly(const RunAssembly &) = delete;
    RunAssembly &operator=(const RunAssembly &) = delete;

    // For the windowless run that cannot have the turn (another copy has it, or no lock can
    // be had): the status to end with, the reason said on standard error; nothing was built
    // past the turn. The window's run is never refused.
    std::optional<int> refusal() const { return refusal_; }

    AppState &state() { return state_; }
    RunServices &services() { return *services_; }
    RunScheduling &scheduling() { return *scheduling_; }
    SchedulerRole &role() { return *role_; }

private:
    bool takeTheTurn();
    void loadAndWatch();
    void scheduleTheMinutes();
    void startNoticesOfFailures();

    EventLoop &loop_;
    RunStart start_;
    std::optional<int> refusal_;
    QuitOnSignal quitOnSignal_;
    AppState state_;
    std::unique_ptr<SchedulerRole> role_;
    std::unique_ptr<RunServices> services_;
    std::unique_ptr<RunScheduling> scheduling_;
    std::unique_ptr<RunWindow> window_;
    PlainTaskList plainList_;  // the windowless run's list
    LoadProblemMemory said_;
    std::unique_ptr<SchedulingTick> tick_;
    std::unique_ptr<MinuteTimer> tmrSched_;
    std::unique_ptr<TaskWindowOpener> opener_;
    std::unique_ptr<RunningNotices> notices_;  // the window's, gone before the recorder
    std::unique_ptr<NoticesOnceTheBusAnswers> noticesOnceTheBusAnswers_;
};

}  // namespace quill
