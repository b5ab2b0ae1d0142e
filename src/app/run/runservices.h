#pragma once
// The services both runs start programs with, made in this order and kept for the whole run:
// the clock, the window styles, the launcher with its starter and the folder for what the
// programs print, the watch that collects ended programs and drains their output, and the
// recorder that writes every start, end and failure to the history.

#include "app/launcherwatch.h"
#include "platform/launch/posixlauncher.h"
#include "platform/time/clock.h"
#include "platform/x11/x11windowstyler.h"
#include "scheduler/historyrecorder.h"

#include <string>

namespace quill {

struct RunServices {
    // `appDir` is the program's folder, where its starter lives; the history is the one of
    // `settingsFile`. Ended programs are collected on `loop`.
    RunServices(EventLoop &loop, const std::string &appDir, const std::string &settingsFile);
    RunServices(const RunServices &) = delete;
    RunServices &operator=(const RunServices &) = delete;

    SystemClock clock;
    X11WindowStyler windowStyles;
    PosixLauncher launcher;
    LauncherWatch launcherWatch;
    HistoryRecorder recorder;  // the launcher the tick and "&Run Task" start programs through
};

}  // namespace quill
