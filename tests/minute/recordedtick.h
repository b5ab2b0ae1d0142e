#pragma once
// A scheduling tick on a fixed clock, starting through a recording launcher, with its history
// recorded in a file of a temporary folder: for the tests of what a tick records and makes up.

#include "scheduler/historyrecorder.h"
#include "minute/tick.h"
#include "store/loadtasks.h"
#include "support/civiltime.h"
#include "support/recordinglauncher.h"
#include "support/settingsfile.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <vector>

namespace quill::test {

class RecordedTickTest : public testing::Test, protected SettingsFolder {
protected:
    void load(const std::vector<TaskEntry> &tasks)
    {
        ASSERT_TRUE(SettingsFolder::load(tasks).empty());
    }
    void tickAt(const LocalTime &t)
    {
        clock.set(t);
        tick.onTimer();
    }

    FixedClock clock{localTime(2024, 3, 8, 8, 59, 30)};
    RecordingLauncher launcher{clock};
    HistoryRecorder recorder{launcher, HistoryFile(dir.file("QUILLMO.HISTORY")), clock};
    SchedulingTick tick{state, list, clock, recorder};
};

}  // namespace quill::test
