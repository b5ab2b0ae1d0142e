#pragma once
// The starts a launcher has readied (readiedstart.h), from their readying until their
// starters have answered, with one descriptor an event loop can watch for all of them.
//
// The descriptor (epoll) becomes readable when a starter answers, and also when the first of
// them has not answered within kAnswerBound of its boundary (a timer in the same set, aimed
// again at each wakeup from what the wall clock says, since the boundary and the starter's
// wait follow the wall clock), so the answers are collected as they come and a starter that
// was stopped before its exec, or hangs, never holds the loop: it is withdrawn, given up and
// reported as a start that did not happen. A starter that ended before it claimed its exec
// (killed) ran nothing: it is forgotten, and a tick that asks for its start spawns it.
// A start whose starter has answered is kept until a later minute is readied, so that a tick
// that comes late still finds it and does not start its program again.

#include "platform/launch/launcher.h"
#include "platform/launch/launchplan.h"
#include "platform/launch/readiedstart.h"
#include "platform/time/clock.h"

#include <chrono>
#include <optional>
#include <vector>

namespace quill {

class ReadiedStarts {
public:
    static constexpr std::chrono::seconds kAnswerBound = ReadiedStart::kLateBound;
    // What collect() gives for a starter that did not answer in time.
    static constexpr int kNoAnswer = -2;

    // Whether an answer leaves the minute's start to the tick: the starter ended before its
    // claim (killed), or woke too late or after its minute. Any other answer is the start of
    // that minute, run or failed, and the tick must not start the task again.
    static constexpr bool leavesItToTheTick(int answer)
    {
        return answer == ReadiedStart::kMinutePassed || answer == ReadiedStart::kEndedUnstarted
            || answer == ReadiedStart::kTooLate;
    }

    struct Start {
        LaunchRequest request;
        LaunchPlan plan;
        std::string startupId;  // empty for a start without a style
        int capture;            // the pipe its output goes to (outputcapture.h), or -1
        ReadiedStart start;
        std::chrono::system_clock::time_point boundary;
        std::chrono::steady_clock::time_point boundaryOnSteadyClock;
        std::chrono::system_clock::time_point runsAt;  // the boundary, or the readying if later
        bool claimed = false;                          // a tick has asked for it
        bool answered = false;
        bool ranNothing = false;  // answered, and left the start to the tick (leavesItToTheTick)
    };
    struct Answer {
        LaunchRequest request;
        LaunchPlan plan;
        std::string startupId;
        int capture = -1;
        int processId = 0;
        std::chrono::steady_clock::time_point startedAt;
        std::chrono::system_clock::time_point runsAt;
        int answer = 0;        // ReadiedStart::outcome(), or kNoAnswer
        bool claimed = false;  // a tick had asked for it
    };

    ReadiedStarts();
    ~ReadiedStarts();
    ReadiedStarts(const ReadiedStarts &) = delete;
    ReadiedStarts &operator=(const ReadiedStarts &) = delete;

    // The wall clock the boundaries are judged on (Clock::wallNow); the system's until set.
    // `clock` must outlive this.
    void setClock(const Clock &clock) { clock_ = &clock; }
    const Clock &clock() const { return *clock_; }

    // Takes a start that has just been given its go-ahead.
    void add(Start start);
    // What a tick's request finds among the starts of the minute it is in.
    struct Claim {
        const Start *start = nullptr;  // the start left to run it, now marked as asked for
        // A start of the same task, readied as the entry stood before a change, that was
        // withdrawn in time: the request is to be spawned. Its process id and output pipe.
        std::optional<int> withdrawnProcessId;
        int withdrawnCapture = -1;
    };
    // How a request finds the start readied for its task: `SameTask`, the start readied for
    // the request itself or else for a task of its name; `SameNumber`, one readied for its
    // task number under a name none of the minute's requests (`asked`) has, for a task renamed
    // since. The requests of a minute are paired by task first, all of them, then by number.
    enum class Match {
        SameTask,
        SameNumber
    };
    // The start so found whose boundary has come and is still in its minute, and that no tick
    // has asked for yet. One readied as the entry stood before a change is withdrawn when it
    // still can be, else (it runs already) it is the request's: the task has started for this
    // minute.
    Claim claim(const LaunchRequest &request, Match match, const std::vector<LaunchRequest> &asked);
    // Whether a start not yet at its boundary is readied for `request` with `plan`, `boundary`
    // and a startup id or none (`styled`): it can stay as it is.
    bool holds(const LaunchRequest &request, const LaunchPlan &plan,
               std::chrono::system_clock::time_point boundary, bool styled) const;
    // Withdraws every start whose starter has not claimed its exec, nor asked for, for which
    // `keep` says no, and forgets the answered ones of minutes before `boundary`; gives the
    // process ids of the withdrawn, whose starters end running nothing, and their output pipes.
    struct Withdrawn {
        int processId;
        int capture;
    };
    template <typename Keep>
    std::vector<Withdrawn> withdrawUnless(Keep keep, std::chrono::system_clock::time_point boundary);
    // The answers that have come, and the starters given up for want of one. Never waits.
    std::vector<Answer> collect();

    int descriptor() const { return epoll_; }
    std::size_t waiting() const;

private:
    bool hasCome(const Start &start) const;
    bool isOpenFor(const Start &start, std::chrono::system_clock::time_point now) const;
    std::vector<Withdrawn> withdraw(const std::vector<bool> &wanted,
                                    std::chrono::system_clock::time_point boundary);
    void armTimer();

    int epoll_ = -1;
    int timer_ = -1;
    std::vector<Start> starts_;
    SystemClock systemClock_;
    const Clock *clock_ = &systemClock_;
};

template <typename Keep>
std::vector<ReadiedStarts::Withdrawn> ReadiedStarts::withdrawUnless(
    Keep keep, std::chrono::system_clock::time_point boundary)
{
    std::vector<bool> wanted;
    for (const Start &start : starts_)
        wanted.push_back(keep(start));
    return withdraw(wanted, boundary);
}

}  // namespace quill
