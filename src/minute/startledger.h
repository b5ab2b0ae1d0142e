#pragma once
// The one record of which task has started for which minute, that every start made for a
// minute goes through: the tick's walk (with the starts readied for it), and the starts made
// up for a missed minute. A start is claimed here once, before it is made, so however a minute
// comes to be handled again (a step back of the clock, a walk that starts over after a
// reload, a made-up start for a minute that did start), a task never starts twice for it. The
// "missed" lines ask it too: a minute a task started in is not missed.
//
// A task is known by its name, as the history knows it: an edit of what it runs, saved too
// late to withdraw the start readied for it, is the same task, and its minute has its start.
// A clock set back by hand makes the minutes that come again startable again (reopen()), but
// what started in them stays known.

#include <chrono>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

class StartLedger {
public:
    // How long claims are kept: as far back as missed starts are looked for.
    static constexpr std::chrono::days kKept{31};

    // Claims the start of task `name` for the minute that begins at `minute`: true when it
    // is this call's to make, false when the task has started (or been claimed) for it since
    // the minute was last reopened.
    bool claim(std::string_view name, std::chrono::sys_seconds minute);
    // Whether task `name` has been claimed for `minute`, reopened or not.
    bool started(std::string_view name, std::chrono::sys_seconds minute) const;
    // Whether a claim of task `name` for `minute` would be refused.
    bool claimed(std::string_view name, std::chrono::sys_seconds minute) const;
    // The clock went back by hand: the minutes from `from` on may start again.
    void reopen(std::chrono::sys_seconds from);

private:
    struct Claim {
        std::string name;
        bool open = false;  // reopened: the minute may start the task again
    };
    const Claim *find(std::string_view name, std::chrono::sys_seconds minute) const;

    std::map<std::chrono::sys_seconds, std::vector<Claim>> claims_;  // by minute
};

}  // namespace quill
