#pragma once
// The services both runs start programs with, made in this order and kept for the whole run:
// the clock, the window styles, the launcher with its starter and the folder for what the
// programs print, the watch that collects ended programs and drains their output, and the
// recorder that writes every start, end and failure to the history, and in front of it what
// the tasks' run policies make of their starts.

#include "app/launcherwatch.h"
#include "app/run/logindwatch.h"
#include "app/run/policytimer.h"
#include "platform/launch/posixlauncher.h"
#include "platform/time/clock.h"
#include "platform/x11/x11windowstyler.h"
#include "scheduler/historyrecorder.h"
#include "scheduler/runpolicylauncher.h"
#include "store/tasktable.h"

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
    HistoryRecorder recorder;  // writes every start, end and failure to the history
    RunPolicyLauncher policy;  // the launcher the tick and "&Run Task" start programs through
    PolicyTimer policyTimer;
    LogindWatch logind;  // sleep locks of KeepAwake tasks, and word of a resume

    // The tasks' run policies are those of `table` as last loaded.
    void usePolicies(const TaskTable &table);
};

}  // namespace quill
