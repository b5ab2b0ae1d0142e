#pragma once
// The main window's tick, driven by a minute timer of its own as a run that holds the turn
// drives it (app/run/runassembly.h), and handed to the window. Drop it before the window: the
// tick walks the window's list.

#include "app/run/qteventloop.h"
#include "platform/launch/launcher.h"
#include "platform/time/clock.h"
#include "minute/tick.h"
#include "store/appstate.h"
#include "ui/SCHED/frmscriptcfg.h"
#include "minute/minutetimer.h"

namespace quill::test {

struct DrivenSchedule {
    DrivenSchedule(frmScriptcfg &window, AppState &state, const Clock &clock, Launcher &launcher)
        : tick(state, window, clock, launcher), tmrSched(loop, clock)
    {
        tmrSched.onTimeout([this] { tick.onTimer(); });
        window.setSchedule(tick, tmrSched);
    }

    QtEventLoop loop;
    SchedulingTick tick;
    MinuteTimer tmrSched;
};

}  // namespace quill::test
