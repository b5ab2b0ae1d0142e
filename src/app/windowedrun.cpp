#include "app/windowedrun.h"
#include "app/ownfiles.h"

#include "app/programendwatch.h"
#include "app/displayfailure.h"
#include "app/quitonsignal.h"
#include "app/schedulerrole.h"
#include "app/settingswatch.h"
#include "app/windowturn.h"
#include "platform/time/clock.h"
#include "platform/launch/posixlauncher.h"
#include "platform/x11/x11windowstyler.h"
#include "scheduler/historyrecorder.h"
#include "scheduler/missedstarts.h"
#include "store/appstate.h"
#include "ui/SCHED/frmscriptcfg.h"
#include "ui/SCHED/minutetimer.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

void warnIfSet(const std::string &warning)
{
    if (!warning.empty())
        std::fprintf(stderr, "quillmorrow: %s\n", warning.c_str());
}

// The window's tick runs only while this copy holds the turn at scheduling; a copy without
// the turn shows and edits the tasks and takes the turn over when the copy that has it ends.
void scheduleInTurn(quill::SchedulerRole &role, quill::frmScriptcfg &window, const quill::Clock &clock)
{
    quill::MinuteTimer &timer = *window.tmrSched();
    QObject::disconnect(&timer, &quill::MinuteTimer::timeout, nullptr, nullptr);
    quill::scheduleInTurn(role, timer, window.tick(), clock);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int quillRunWindowed(const WindowedStart &start)
{
    int argc = 1;
    char *argv[] = {start.programName, nullptr};
    std::optional<QApplication> app;
    {
        quill::DisplayFailureGuard displayFailure;
        app.emplace(argc, argv);
    }
    quill::QuitOnSignal quitOnSignal;
    quill::AppState state;
    state.settings = start.settings;
    quill::WindowTurn turn = quill::takeWindowTurn(state.settingsFile());
    if (turn.exitStatus)
        return *turn.exitStatus;
    warnIfSet(turn.warning);
    quill::SchedulerRole role(state.settingsFile());
    role.tryTake();
    quill::SystemClock clock;
    quill::X11WindowStyler windowStyles;
    quill::PosixLauncher launcher;
    launcher.setStarter(quill::ownFilePath(start.appDir, quill::kStarterName));
    launcher.setWindowStyler(&windowStyles);
    quill::ProgramEndWatch programEndWatch(launcher);
    quill::HistoryRecorder recorder(launcher, state.settingsFile(), clock);
    quill::frmScriptcfg window(state, recorder, clock, start.appDir);
    quill::recordMissedStartsOf(window.tick(), state, window, clock, recorder);
    scheduleInTurn(role, window, clock);
    warnIfSet(role.error());
    quill::WindowRequests requests(turn.listener);
    QObject::connect(&requests, &quill::WindowRequests::showRequested, &window,
                     &quill::frmScriptcfg::bringToFront);
    quill::SettingsWatch watch(state.settingsFile());
    warnIfSet(watch.error());
    QObject::connect(&watch, &quill::SettingsWatch::changed, &window,
                     &quill::frmScriptcfg::refreshTasks);
    window.show();
    // For the start-up benchmark (bench/resources.sh): leave once the loop has taken the window.
    const char *quitAfterStart = std::getenv("QUILL_QUIT_AFTER_START");
    if (quitAfterStart && *quitAfterStart)
        QTimer::singleShot(0, &*app, &QCoreApplication::quit);
    return app->exec();
}
