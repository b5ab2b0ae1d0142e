#pragma once
// The launcher the tick and the "&Run Task" command start programs through: it hands each
// request to the platform's launcher and writes the start, or the failure to start, to the
// history file. Whoever owns the platform's launcher brings it each started program's end
// (recordEnd), and how each start left to a readied one went (recordOutcome: recorded then,
// and a failure reported as RunTask reports one).
//
// Recording never stops a start: a history that cannot be written is said once on standard
// error (again only when the reason changes), and the program goes on. A line the history
// cannot take for now (its lock held by a stopped copy, no descriptor left) is kept, said once,
// and written before any later line, at the next event or wakeup of the tick: no record is
// lost for it, and none comes out of order.

#include "platform/time/clock.h"
#include "platform/launch/launcher.h"
#include "scheduler/decisions.h"
#include "store/history.h"

#include <deque>
#include <functional>
#include <string>
#include <unordered_map>

namespace quill {

// A start that failed, or a started program that ended with a non-zero status or by a signal.
struct TaskFailure {
    int taskNo = 0;
    std::string name;
    std::string result;  // as --list words it: "exit 3", "signal 9", "could not start: why"
    LocalTime time;      // when it failed or ended
};
using TaskFailureListener = std::function<void(const TaskFailure &)>;

class HistoryRecorder : public Launcher {
public:
    HistoryRecorder(Launcher &launcher, HistoryFile history, const Clock &clock);
    // Tries the kept lines once more, and says how many are lost when the history still
    // cannot take them.
    ~HistoryRecorder() override;
    HistoryRecorder(const HistoryRecorder &) = delete;
    HistoryRecorder &operator=(const HistoryRecorder &) = delete;

    LaunchResult launch(const LaunchRequest &request) override;
    std::vector<LaunchResult> launchAll(const std::vector<LaunchRequest> &requests) override;
    void readyStarts(const std::vector<LaunchRequest> &requests,
                     std::chrono::system_clock::time_point boundary) override
    {
        launcher_.readyStarts(requests, boundary);
    }
    void reapFinished() override
    {
        launcher_.reapFinished();
        writeKept();
    }
    std::vector<bool> takeReadied(const std::vector<LaunchRequest> &requests) override
    {
        return launcher_.takeReadied(requests);
    }

    // How a start that launchAll() gave as pending went.
    void recordOutcome(const LaunchRequest &request, const LaunchResult &result);
    // A program this recorder saw started has ended. One the program stopped (`stopped`) is
    // no failure: its stop line has said why.
    void recordEnd(const ProgramEnd &end, bool stopped = false);
    // Task `taskNo` was due at `due` but the minute passed with no tick to start it.
    void recordMissed(int taskNo, const std::string &name, const LocalTime &due);
    // A start of task `taskNo` was skipped, as its program `processId` still ran.
    void recordSkipped(int taskNo, const std::string &name, int processId);
    // The program `processId` of task `taskNo` is being stopped, `why` as the history words it
    // ("stopped after 30 min"); its end line follows when it has ended.
    void recordStop(int taskNo, const std::string &name, int processId, const std::string &why);

    const HistoryFile &history() const { return history_; }
    // Told of each start, failure to start, start made up and missed start it records, with
    // the task (decisions.h); none by default.
    void setDecisionSink(DecisionSink sink) { decisions_ = std::move(sink); }
    // What the starts made up after a miss go through, so that the tasks' run policies hold
    // for them too (runpolicylauncher.h); this recorder itself unless set.
    void setStartsThrough(Launcher *front) { front_ = front; }
    Launcher &startsThrough() { return front_ ? *front_ : *this; }
    // Told of each failure once it has been recorded.
    void setFailureListener(TaskFailureListener listener) { failureListener_ = std::move(listener); }

private:
    struct StartedTask {
        int taskNo = 0;
        std::string name;
    };

    void recordStart(const LaunchRequest &request, const LaunchResult &result);
    void record(const HistoryEvent &event);
    void writeKept();
    void tellOutcome(const HistoryAppend &appended);

    Launcher &launcher_;
    Launcher *front_ = nullptr;
    HistoryFile history_;
    const Clock &clock_;
    std::unordered_map<int, StartedTask> started_;  // by process id, until the program ends
    void tellFailure(int taskNo, const std::string &name, const std::string &result,
                     const LocalTime &time) const;

    std::string lastError_;
    TaskFailureListener failureListener_;
    bool compactionReported_ = false;  // a history that cannot be compacted is said once
    std::deque<HistoryEvent> kept_;    // what the history could not take yet, oldest first
    bool keeping_ = false;             // lines were kept at an earlier try, which was said
    DecisionSink decisions_;
};

}  // namespace quill
