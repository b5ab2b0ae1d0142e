// Many simulated minutes of a scheduler under everything that happens around a boundary: edits
// saved in its last instants, small steps back of the clock, clocks set forward, a process
// stopped over minutes, readied starts that are killed. The launcher stands in for the real
// one as the scheduler sees it: a readied start runs at its boundary on its own unless it was
// withdrawn first, and a request for a task whose start was readied as its entry stood before
// takes that start when it can no longer be withdrawn. From the history alone: no task ever
// starts twice for one minute, and none that was due is lost without a "missed" or "could not
// start" line.

#include "scheduler/historyrecorder.h"
#include "minute/missedstarts.h"
#include "minute/tick.h"
#include "store/loadtasks.h"
#include "support/currentdirectory.h"
#include "support/settingsfile.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace quill {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// A wall clock at UTC and a steady clock, both moved by the simulation.
class SimClock : public Clock {
public:
    LocalTime now() const override { return localTimeAtOffset(floor<seconds>(wall), 0); }
    LocalTime at(sys_seconds t) const override { return localTimeAtOffset(t, 0); }
    steady_clock::time_point steadyNow() const override { return steady_clock::time_point(real); }

    sys_time<milliseconds> wall;
    milliseconds real{0};
};

class SimLauncher : public Launcher {
public:
    explicit SimLauncher(const SimClock &clock) : clock_(clock) {}

    struct Readied {
        LaunchRequest request;
        sys_seconds boundary;
        enum State {
            Waiting,
            Ran,
            RanNothing
        } state = Waiting;
        bool claimed = false;
        int processId = 0;
    };

    LaunchResult launch(const LaunchRequest &request) override { return launchAll({request}).front(); }

    std::vector<LaunchResult> launchAll(const std::vector<LaunchRequest> &requests) override
    {
        std::vector<LaunchResult> results;
        for (const Readied *readied : pair(requests))
            results.push_back(readied ? LaunchResult{true, readied->processId, {}, true}
                                      : LaunchResult{true, ++processIds_, {}});
        return results;
    }

    std::vector<bool> takeReadied(const std::vector<LaunchRequest> &requests) override
    {
        std::vector<bool> taken;
        for (const Readied *readied : pair(requests))
            taken.push_back(readied != nullptr);
        return taken;
    }

    void readyStarts(const std::vector<LaunchRequest> &requests, system_clock::time_point boundary) override
    {
        const sys_seconds minute = floor<seconds>(boundary);
        const auto listed = [&](const Readied &r) {
            return r.boundary == minute
                && std::find(requests.begin(), requests.end(), r.request) != requests.end();
        };
        for (Readied &r : readied_)
            if (r.state == Readied::Waiting && !r.claimed && !listed(r))
                r.state = Readied::RanNothing;  // withdrawn
        std::erase_if(readied_, [&](const Readied &r) { return r.state != Readied::Waiting && r.boundary < minute; });
        for (const LaunchRequest &request : requests)
            if (std::none_of(readied_.begin(), readied_.end(), [&](const Readied &r) {
                    return r.state == Readied::Waiting && r.boundary == minute && r.request == request;
                }))
                readied_.push_back({request, minute, Readied::Waiting, false, ++processIds_});
    }

    void reapFinished() override { run(); }

    // The starters whose boundary the wall clock has reached run, unless they woke too late.
    void run()
    {
        for (Readied &r : readied_) {
            if (r.state != Readied::Waiting || clock_.wall < r.boundary)
                continue;
            const bool tooLate = clock_.wall >= r.boundary + SchedulingTick::kLateBound;
            r.state = tooLate ? Readied::RanNothing : Readied::Ran;
            if (!tooLate)
                recorder->recordOutcome(r.request, {true, r.processId, {}, false, r.boundary});
            else if (r.claimed)
                recorder->recordOutcome(r.request, {false, 0, "did not answer", false, r.boundary});
        }
    }

    // Kills a starter still waiting for its boundary: it runs nothing.
    void killOne(std::mt19937 &random)
    {
        std::vector<Readied *> waiting;
        for (Readied &r : readied_)
            if (r.state == Readied::Waiting && !r.claimed)
                waiting.push_back(&r);
        if (!waiting.empty())
            waiting[std::uniform_int_distribution<std::size_t>(0, waiting.size() - 1)(random)]->state =
                Readied::RanNothing;
    }

    HistoryRecorder *recorder = nullptr;

private:
    // The readied start each request takes: by the request or its task's name first, for all
    // of them, then by task number under a name none of them has. One found still waiting
    // for a changed request is withdrawn, and the request spawned.
    std::vector<Readied *> pair(const std::vector<LaunchRequest> &requests)
    {
        run();
        std::vector<Readied *> paired(requests.size(), nullptr);
        std::vector<bool> settled(requests.size(), false);
        const auto open = [&](auto same) -> Readied * {
            for (Readied &r : readied_)
                if (!r.claimed && r.state != Readied::RanNothing && r.boundary <= clock_.wall
                    && clock_.wall < r.boundary + 1min && same(r.request))
                    return &r;
            return nullptr;
        };
        for (const bool byNumber : {false, true}) {
            for (std::size_t i = 0; i < requests.size(); ++i) {
                if (settled[i])
                    continue;
                const LaunchRequest &request = requests[i];
                Readied *found = nullptr;
                if (!byNumber) {
                    found = open([&](const LaunchRequest &r) { return r == request; });
                    if (!found)
                        found = open([&](const LaunchRequest &r) { return r.taskName == request.taskName; });
                } else {
                    found = open([&](const LaunchRequest &r) {
                        return r.taskNo == request.taskNo
                            && std::none_of(requests.begin(), requests.end(),
                                            [&](const LaunchRequest &a) { return a.taskName == r.taskName; });
                    });
                }
                if (!found)
                    continue;
                settled[i] = true;
                if (found->request != request && found->state == Readied::Waiting) {
                    found->state = Readied::RanNothing;  // withdrawn in time: the request is spawned
                    continue;
                }
                found->claimed = true;
                paired[i] = found;
            }
        }
        return paired;
    }

    const SimClock &clock_;
    std::vector<Readied> readied_;
    int processIds_ = 100;
};

struct SimTask {
    std::string name;
    int minute;  // of 09:mm
    bool catchUp;
    int version = 0;                 // what it runs: its parameters
    milliseconds added{-1'000'000};  // when it was saved (simulated time), for one added on the way
};

std::string settingsOf(const std::vector<SimTask> &tasks)
{
    std::string text = "[General]\nNoTasks=" + std::to_string(tasks.size()) + "\n";
    for (std::size_t i = 0; i < tasks.size(); ++i)
        text += "Task" + std::to_string(i + 1) + "=" + tasks[i].name + "\n";
    for (const SimTask &t : tasks)
        text += "[" + t.name + "]\nType=2\nTime=09:" + (t.minute < 10 ? "0" : "") + std::to_string(t.minute)
            + "\nPath=/bin/" + t.name + "\nCmdLine=v" + std::to_string(t.version)
            + "\nWinStyle=1\nCatchUp=" + (t.catchUp ? "1" : "0") + "\n";
    return text;
}

class Simulation {
public:
    explicit Simulation(unsigned seed) : random_(seed)
    {
        for (int i = 0; i < 16; ++i)
            tasks_.push_back({"T" + std::to_string(i + 1), pick(1, 20), pick(0, 3) == 0});
        test::writeSettings(state_, dir_, settingsOf(tasks_));
        EXPECT_TRUE(LoadTasks(state_, list_).empty());
        clock_.wall = sys_time<milliseconds>(start_) + 30s;
        launcher_.recorder = &recorder_;
        tick_ = std::make_unique<SchedulingTick>(state_, list_, clock_, recorder_);
        recordMissedStartsOf(*tick_, state_, list_, clock_, recorder_);
        timeout();
    }

    void run()
    {
        while (clock_.wall < sys_time<milliseconds>(end_)) {
            const int event = pick(0, 99);
            if (event < 8)
                edit();
            else if (event < 12)
                stepBack(milliseconds(pick(100, 5000)));
            else if (event < 17)
                stepBackAcrossTheBoundary();
            else if (event < 19)
                setForward(seconds(pick(1, 150)), pick(0, 1) == 0);
            else if (event < 23)
                launcher_.killOne(random_);
            else if (event < 25)
                insertFirst();
            else if (event < 55)
                advance(milliseconds(pick(20, 1500)));
            else
                advanceTo(nextBoundary_ - milliseconds(pick(0, 120)));
        }
    }

    // Every minute whose second 0 the clock reached, for each task due then that was saved at
    // least 2 s before the clock first reached it: at most one start, and a start, a missed
    // line or a failure.
    void check(unsigned seed) const
    {
        std::map<std::pair<std::string, std::string>, int> starts, accounted;
        for (const HistoryEvent &e : recorder_.history().read()) {
            const std::string minute = e.madeUpFor.empty() ? e.time.substr(0, 16) : e.madeUpFor;
            const auto key = std::pair(e.name, minute);
            if (e.kind == HistoryEvent::Kind::Start)
                ++starts[key];
            if (e.kind != HistoryEvent::Kind::End)
                ++accounted[key];
        }
        for (const auto &[key, count] : starts)
            EXPECT_LE(count, 1) << "seed " << seed << ": " << key.first << " started " << count
                                << " times for " << key.second;
        for (const auto &[minute, firstReached] : reached_) {
            if (minute + 10s > end_)
                continue;
            const LocalTime at = clock_.at(minute);
            for (const SimTask &t : tasks_) {
                if (at.hour == 9 && at.minute == t.minute && firstReached > t.added + 2s) {
                    EXPECT_GE(accounted.count({t.name, isoMinute(at)}), 1u)
                        << "seed " << seed << ": " << t.name << " due at " << isoMinute(at)
                        << " has no line";
                }
            }
        }
    }

private:
    int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random_); }

    // The minute timer: a wakeup at each boundary, and at once when the clock was set.
    void timeout()
    {
        tick_->onTimer();
        nextBoundary_ = floor<minutes>(clock_.wall) + 1min;
        readied_ = false;
        if (reloadPending_)
            reload();
        readyIfDue();
    }

    void readyIfDue()
    {
        if (!readied_ && clock_.wall >= nextBoundary_ - 1s && tick_->nextMinuteTimedTaskCount() > 0) {
            tick_->readyNext();
            readied_ = true;
        }
    }

    void moved(bool clockSet)
    {
        launcher_.run();
        if (clockSet || clock_.wall >= nextBoundary_ || clock_.wall < nextBoundary_ - 1min)
            timeout();
        else
            readyIfDue();
    }

    void noteReached(sys_time<milliseconds> from, sys_time<milliseconds> to)
    {
        for (sys_seconds m = ceil<minutes>(from); m <= to; m += 1min)
            if (m > from)
                reached_.emplace(m, clock_.real);
    }

    void advance(milliseconds by)
    {
        noteReached(clock_.wall, clock_.wall + by);
        clock_.wall += by;
        clock_.real += by;
        moved(false);
    }

    void advanceTo(sys_time<milliseconds> to)
    {
        if (to > clock_.wall)
            advance(to - clock_.wall);
    }

    void stepBack(milliseconds by)
    {
        clock_.wall -= by;
        moved(true);
    }

    // A time service's step of a second or so, just after a boundary, back across it.
    void stepBackAcrossTheBoundary()
    {
        advanceTo(nextBoundary_ + milliseconds(pick(0, 900)));
        stepBack(clock_.wall - floor<minutes>(clock_.wall) + milliseconds(pick(1, 1500)));
    }

    // A clock set forward, or (`asleep`) a process stopped or a machine asleep that long.
    void setForward(seconds by, bool asleep)
    {
        noteReached(clock_.wall, clock_.wall + by);
        clock_.wall += by;
        if (asleep)
            clock_.real += by;
        moved(!asleep);
    }

    // What one task runs changes; the copy reloads and readies the next minute again.
    void edit()
    {
        SimTask &t = tasks_[static_cast<std::size_t>(pick(0, static_cast<int>(tasks_.size()) - 1))];
        ++t.version;
        saved();
    }

    // A new task as task 1, due in the coming minute: every other task's number moves on.
    void insertFirst()
    {
        if (tasks_.size() >= 22)
            return;
        const int minute = static_cast<int>(duration_cast<minutes>(nextBoundary_ - start_).count());
        tasks_.insert(tasks_.begin(), {"N" + std::to_string(tasks_.size()), minute, false, 0, clock_.real});
        saved();
    }

    // The copy reloads at once, or, for a save in the last seconds before a minute, maybe
    // only after that minute's tick.
    void saved()
    {
        dir_.write("QUILLMO.INI", settingsOf(tasks_));
        if (clock_.wall >= nextBoundary_ - 2s && pick(0, 1) == 0)
            reloadPending_ = true;
        else
            reload();
    }

    void reload()
    {
        reloadPending_ = false;
        LoadTasks(state_, list_);
        readied_ = false;
        readyIfDue();
    }

    std::mt19937 random_;
    const sys_seconds start_ = sys_days(2024y / 5 / 6) + 9h;
    const sys_seconds end_ = start_ + 22min;
    test::TempDir dir_;
    std::vector<SimTask> tasks_;
    AppState state_;
    PlainTaskList list_;
    SimClock clock_;
    SimLauncher launcher_{clock_};
    HistoryRecorder recorder_{launcher_, HistoryFile(dir_.file("QUILLMO.HISTORY")), clock_};
    std::unique_ptr<SchedulingTick> tick_;
    sys_time<milliseconds> nextBoundary_;
    bool readied_ = false;
    bool reloadPending_ = false;
    std::map<sys_seconds, milliseconds> reached_;  // minute, when (simulated) it was first reached
};

TEST(MinuteSimulation, NoTaskStartsTwiceForAMinuteAndNoneDueIsLostWithoutALine)
{
    const test::TempDir logs;
    const test::CurrentDirectoryGuard here(logs.path());  // where QUILLMO.LOG of the failures goes
    for (unsigned seed = 1; seed <= 60; ++seed) {
        Simulation simulation(seed);
        simulation.run();
        simulation.check(seed);
        if (testing::Test::HasFailure())
            break;
    }
}

}  // namespace
}  // namespace quill
