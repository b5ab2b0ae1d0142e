#include "app/windowedrun.h"

#include "app/displayfailure.h"
#include "app/quitonsignal.h"
#include "app/run/notices.h"
#include "app/run/qteventloop.h"
#include "app/run/runservices.h"
#include "app/run/scheduling.h"
#include "app/run/warning.h"
#include "app/schedulerrole.h"
#include "app/settingswatch.h"
#include "app/windowturn.h"
#include "store/appstate.h"
#include "store/history.h"
#include "ui/SCHED/failuremarks.h"
#include "ui/SCHED/frmscriptcfg.h"
#include "ui/SCHED/tasktray.h"
#include "ui/messagebox.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// The window still lists and edits the tasks; the message says why none will start from it.
void tellNoScheduling(QWidget &window, const std::string &why)
{
    quill::openMessageBox(&window, QString::fromStdString(why)
                                       + QStringLiteral("\n\nThis window does not start any task."));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int quillRunWindowed(const WindowedStart &start)
{
    // The toolkit is told which displays to try, and in which order; it gets no other argument.
    const quill::DisplayEnvironment displays = quill::displayEnvironment();
    if (const std::string refusal = quill::unreachableDisplay(displays); !refusal.empty()) {
        std::fputs(refusal.c_str(), stderr);
        return 2;
    }
    std::string platforms = quill::platformsToTry(displays);
    std::string platformOption = "-platform";
    std::vector<char *> argv{start.programName};
    if (!platforms.empty())
        argv.insert(argv.end(), {platformOption.data(), platforms.data()});
    int argc = static_cast<int>(argv.size());
    argv.push_back(nullptr);
    // Before the toolkit, whose own parts would wait for a silent bus for ever.
    const quill::SessionBus bus = quill::keepAwayFromASilentBus();
    std::optional<QApplication> app;
    {
        quill::DisplayFailureGuard displayFailure;
        app.emplace(argc, argv.data());
        displayFailure.opened(QGuiApplication::platformName().toStdString());
    }
    quill::QtEventLoop loop;
    quill::QuitOnSignal quitOnSignal(loop);
    quill::AppState state;
    state.settings = start.settings;
    quill::WindowTurn turn = quill::takeWindowTurn(start.settings);
    if (turn.exitStatus)
        return *turn.exitStatus;
    quill::warnIfSet(turn.warning);
    // A copy without the turn at scheduling shows and edits the tasks, and takes the turn over
    // when the copy that has it ends; a copy that cannot have the turn at all says why.
    quill::SchedulerRole role(start.settings);
    role.tryTake();
    quill::RunServices services(loop, start.appDir, state.settingsFile());
    quill::RunScheduling scheduling(loop, role, state, services.clock, services.recorder);
    quill::frmScriptcfg window(loop, state, services.recorder, services.clock, start.appDir,
                               scheduling.tickDriver());
    scheduling.recordMissedStarts(window.tick(), window);
    scheduling.makeUpAfterStart(window.tick(), window);
    quill::startNotices(bus,
                        {services.recorder, state.settingsFile(), start.appDir,
                         [&window](int taskNo) { window.showTask(taskNo); }, {},
                         &scheduling.trustReport()},
                        &*app);
    quill::warnIfSet(role.error());
    quill::WindowRequests requests(loop, turn.listener,
                                   {[&window] { window.bringToFront(); },
                                    [&window](int taskNo) { window.showTask(taskNo); }});
    scheduling.trustReport().setWindowMessage([&window](const std::string &text) {
        quill::openMessageBox(&window, QString::fromStdString(text));
    });
    scheduling.reloadOnChange([&window] { window.refreshTasks(); });
    // The marks of failed starts follow the history, whichever copy writes it.
    quill::SettingsWatch historyWatch(loop, quill::historyFileFor(state.settingsFile()),
                                      [&window] { window.failureMarks()->scheduleRefresh(); });
    quill::TaskTray tray(window, services.clock);
    window.show();
    if (!role.canSchedule())
        tellNoScheduling(window, role.error());
    // For the start-up benchmark (bench/resources.sh): leave once the loop has taken the window.
    const char *quitAfterStart = std::getenv("QUILL_QUIT_AFTER_START");
    if (quitAfterStart && *quitAfterStart)
        loop.post([&loop] { loop.quit(0); });
    return loop.run();
}
