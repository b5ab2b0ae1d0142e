#include "app/windowedrun.h"

#include "app/programendwatch.h"
#include "app/displayfailure.h"
#include "app/quitonsignal.h"
#include "platform/clock.h"
#include "platform/posixlauncher.h"
#include "platform/x11windowstyler.h"
#include "scheduler/historyrecorder.h"
#include "scheduler/missedstarts.h"
#include "store/appstate.h"
#include "ui/SCHED/frmscriptcfg.h"

#include <QApplication>
#include <QTimer>

#include <cstdlib>
#include <optional>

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
    quill::SystemClock clock;
    quill::X11WindowStyler windowStyles;
    quill::PosixLauncher launcher;
    launcher.setWindowStyler(&windowStyles);
    quill::ProgramEndWatch programEndWatch(launcher);
    quill::HistoryRecorder recorder(launcher, state.settingsFile(), clock);
    quill::frmScriptcfg window(state, recorder, clock, start.appDir);
    quill::recordMissedStartsOf(window.tick(), state, window, clock, recorder);
    window.show();
    // For the start-up benchmark (bench/resources.sh): leave once the loop has taken the window.
    const char *quitAfterStart = std::getenv("QUILL_QUIT_AFTER_START");
    if (quitAfterStart && *quitAfterStart)
        QTimer::singleShot(0, &*app, &QCoreApplication::quit);
    return app->exec();
}
