#include "app/run/runassembly.h"

#include "app/run/notices.h"
#include "app/run/taskwindowopener.h"
#include "app/run/warning.h"
#include "platform/text/shown.h"
#include "platform/text/translation.h"
#include "minute/startup.h"

#include <cstdio>

namespace quill {

RunAssembly::RunAssembly(EventLoop &loop, RunStart start)
    : loop_(loop), start_(std::move(start)), quitOnSignal_(loop)
{
    state_.settings = start_.settings;
    if (!takeTheTurn())
        return;
    services_ = std::make_unique<RunServices>(loop_, start_.appDir, state_.settingsFile());
    scheduling_ = std::make_unique<RunScheduling>(loop_, *role_, state_, services_->clock,
                                                  services_->recorder);
    if (start_.makeWindow)
        window_ = start_.makeWindow(state_, *services_);
    loadAndWatch();
    scheduleTheMinutes();
    startNoticesOfFailures();
    warnIfSet(role_->error());
}

RunAssembly::~RunAssembly() = default;

// A window without the turn lists and edits the tasks, and takes the turn over when the copy
// that has it ends; a windowless copy without it has nothing to do.
bool RunAssembly::takeTheTurn()
{
    role_ = std::make_unique<SchedulerRole>(state_.settings);
    const bool held = role_->tryTake();
    if (start_.makeWindow)
        return true;
    if (!role_->canSchedule()) {
        std::fprintf(stderr, "quillmorrow: %s\n", shown(role_->error()).c_str());
        refusal_ = 1;
    } else if (!held) {
        const std::string running = withArgs(
            translated("quill::main", QT_TRANSLATE_NOOP("quill::main", "already running for %1 (process %2)")),
            {shown(state_.settingsFile()), std::to_string(role_->holderPid())});
        std::fprintf(stderr, "quillmorrow: %s\n", running.c_str());
        refusal_ = 1;
    }
    return !refusal_;
}

// A reload after the file changed says what is newly wrong with it, as start-up does: on
// standard error (the journal of a user service) and in the log. A file refused since the
// change loads no task, which the trust report has said once.
void RunAssembly::loadAndWatch()
{
    TaskListView &list = window_ ? window_->taskList() : plainList_;
    const std::vector<LoadProblem> problems = startUp(state_, list, start_.appDir);
    if (window_) {
        window_->loaded(problems);
        scheduling_->trustReport().setWindowMessage(
            [this](const std::string &text) { window_->showMessage(text); });
        scheduling_->reloadOnChange([this] { window_->reload(); });
        return;
    }
    said_.unsaid(problems);
    scheduling_->reloadOnChange([this] {
        const std::vector<LoadProblem> reloaded = LoadTasks(state_, plainList_);
        if (!scheduling_->trustReport().refused())
            tellLoadProblems(said_.unsaid(reloaded));
    });
}

void RunAssembly::scheduleTheMinutes()
{
    TaskListView &list = window_ ? window_->taskList() : plainList_;
    services_->usePolicies(state_.table);
    tick_ = std::make_unique<SchedulingTick>(state_, list, services_->clock, services_->policy);
    scheduling_->recordMissedStarts(*tick_, list);
    tmrSched_ = std::make_unique<MinuteTimer>(loop_, services_->clock);
    scheduling_->drive(*tmrSched_, *tick_);
    scheduling_->makeUpAfterStart(*tick_, list);
    services_->policy.adoptRunning();
    services_->logind.onResume([this] { scheduling_->tickNow(); });
    if (window_)
        window_->takeSchedule(*tick_, *tmrSched_);
}

// A notice's task is shown in the window; the windowless run asks the copy with the window,
// or starts one.
void RunAssembly::startNoticesOfFailures()
{
    std::function<void(int)> showTask;
    if (window_) {
        showTask = [this](int taskNo) { window_->showTask(taskNo); };
    } else {
        opener_ = std::make_unique<TaskWindowOpener>(state_.settingsFile());
        showTask = [this](int taskNo) { opener_->show(taskNo); };
    }
    NoticesFor notices{services_->recorder, state_.settingsFile(), start_.appDir, std::move(showTask), {}, &scheduling_->trustReport()};
    if (start_.bus)
        notices_ = startNotices(*start_.bus, notices, loop_);
    else
        noticesOnceTheBusAnswers_ =
            std::make_unique<NoticesOnceTheBusAnswers>(loop_, std::move(notices));
}

}  // namespace quill
