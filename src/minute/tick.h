#pragma once
// The scheduling tick: the handler of the timer tmrSched, which wakes it at each minute
// boundary of the wall clock and whenever the clock is set.

#include "platform/time/clock.h"
#include "platform/ini/inidocument.h"
#include "platform/launch/launcher.h"
#include "minute/startledger.h"
#include "minute/wakeup.h"
#include "scheduler/decisions.h"
#include "scheduler/wallminute.h"
#include "store/appstate.h"
#include "store/tasklistview.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quill {

// Minutes whose second 0 passed with no tick: the clock was set forward, or the program was
// stopped or the machine slept. Their tasks are not started late. A task missed its start here
// when its startInstant (wallminute.h) lies in [from(), to()) and the ledger has no start of
// it for that minute.
struct SkippedMinutes {
    WallMinute lastHandled;  // the minute handled before them
    WallMinute resumed;      // the minute handled now, or the one after it when this one's tick came late

    std::chrono::sys_seconds from() const { return lastHandled.instant() + std::chrono::minutes(1); }
    std::chrono::sys_seconds to() const { return resumed.instant(); }
};

class SchedulingTick {
public:
    using SkipObserver = std::function<void(const SkippedMinutes &)>;
    using MinuteObserver = std::function<void(const WallMinute &)>;
    // A tick that comes this long or longer after a minute's second 0, with that minute not
    // yet handled, comes too late for its starts: the scheduler was away (stopped, a machine
    // that slept, a clock set forward), and the minute counts as missed, as it does for a
    // scheduler that starts only then. The readied starts wait no longer either.
    static constexpr std::chrono::seconds kLateBound = quill::kLateBound;

    // `lastHandled` is the minute already handled, e.g. by the copy that scheduled before this
    // one. Without it the minute in which the tick is made counts as handled unless it is made
    // in that minute's second 0: a program started at 13:05:30 leaves the tasks of 13:05 alone,
    // one started at 13:05:00.3 starts them at its first call.
    SchedulingTick(AppState &state, TaskListView &list, const Clock &clock, Launcher &launcher,
                   std::optional<WallMinute> lastHandled = std::nullopt);

    // Called at each wakeup of the timer. Handles each minute once, at the first call that
    // falls in it, and starts every due task in task-number order.
    void onTimer();

    // Told of every span of minutes that passed with no tick, just before the minute after it
    // is handled.
    void setSkipObserver(SkipObserver observer) { skipObserver_ = std::move(observer); }
    // Told of each minute just before its starts are made (or found missed), for a record
    // that outlives this process.
    void setMinuteObserver(MinuteObserver observer) { minuteObserver_ = std::move(observer); }

    // Told of each decision of a minute, with why (decisions.h); none by default.
    void setDecisionSink(DecisionSink sink) { decisions_ = std::move(sink); }

    std::optional<WallMinute> lastHandled() const { return lastHandled_; }
    // The latest minute handled since the clock was last set back by hand.
    std::optional<WallMinute> latestHandled() const { return latestHandled_; }
    // What has started for which minute: every start for a minute is claimed here.
    StartLedger &ledger() { return ledger_; }
    const StartLedger &ledger() const { return ledger_; }

    // How many tasks' times fall in the minute after the current one (their date rules
    // aside): only then is readyNext() worth a wakeup, and the more there are, the earlier.
    int nextMinuteTimedTaskCount() const;
    bool nextMinuteHasTimedTasks() const { return nextMinuteTimedTaskCount() > 0; }
    // Tells the launcher which tasks the next minute will start, as the table and the file
    // stand now, so that it can ready their starts (Launcher::readyStarts), which then run at the
    // boundary on their own; starts nothing itself. Called again after a change, it withdraws
    // what no longer starts then. The minute's own tick judges again, leaves to the readied
    // starts what they start and starts what is due besides.
    void readyNext();

    // Goes on as if made now with `lastHandled`: for a copy that takes the schedule over from
    // another, with the minute that one handled last.
    void resumeAfter(std::optional<WallMinute> lastHandled);

private:
    enum class WalkEnd {
        Done,
        TableChanged
    };

    enum class Starts {
        Make,
        TakeReadiedOnly
    };

    void handle(const WallMinute &minute, Starts starts);
    WalkEnd walk(const DueMinutes &due, const WallMinute &minute, Starts starts);
    void reportSkipped(const std::optional<WallMinute> &before, const WallMinute &resumed);
    void handleNewMinute(const WallMinute &current, bool late);
    bool reopenAfterSetBack(const LocalTime &now, const WallMinute &current);
    void withdrawReadied(const WallMinute &current);
    bool nextMinuteIsHandled() const;
    bool stillInMinute();
    DueMinutes dueInNextMinute() const;
    bool fileHoldsJudgedTask(int taskNo);
    std::vector<LocalTime> dueReadingsOf(int taskNo, const DueMinutes &due) const;
    bool isDue(int taskNo, const std::vector<LocalTime> &readings);
    const IniDocument &settings();
    void dropSnapshot();
    void noteVerdict(const WallMinute &minute, int taskNo, const std::vector<LocalTime> &readings,
                     bool due);
    void noteTask(const WallMinute &minute, int taskNo, std::string_view what);
    void noteReadied(const WallMinute &minute, const std::vector<LaunchRequest> &requests);

    AppState &state_;
    TaskListView &list_;
    const Clock &clock_;
    Launcher &launcher_;
    std::optional<WallMinute> lastHandled_;  // the minute the last walk handled
    // The latest minute handled since the clock was last set back by a minute or more.
    std::optional<WallMinute> latestHandled_;
    // The clock's reading at the last call, and the steady clock's then.
    std::optional<LocalTime> lastReading_;
    std::chrono::steady_clock::time_point lastSteady_;
    std::optional<IniDocument> settings_;  // the settings file as this walk read it
    bool readied_ = false;                 // the launcher holds readied starts
    StartLedger ledger_;
    SkipObserver skipObserver_;
    MinuteObserver minuteObserver_;
    DecisionSink decisions_;
    std::vector<std::string> readiedNoted_;  // the starts last said readied, for the sink
};

}  // namespace quill
