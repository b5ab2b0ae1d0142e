#pragma once
// The history file: one line per event (a task started, a started program ended, a start
// failed, a start was missed), beside the settings file. QUILLMO.LOG is not touched.
//
// A line is the local time, the kind, the task number and name, the process id and a detail,
// separated by tabs, with backslash, tab, CR and LF in the texts written as \\, \t, \r and \n:
//
//   2024-03-08T17:00:00  start           2  Report  4711  /usr/bin/report --month
//   2024-03-08T17:00:12  end             2  Report  4711  exit 0  12.034
//   2024-03-08T17:05:00  could not start 3  Backup  0     /opt/backup: No such file or directory
//   2024-03-09T08:00:00  missed          4  Payroll 0
//
// The end line carries how long the program ran, in seconds, as a seventh field, and the file
// that kept what the program printed, when one did, as an eighth. A start that
// makes up for a missed one (CatchUp=1) carries the minute it makes up for as a seventh field:
//
//   2024-03-09T08:00:03  start           4  Payroll 4712  /opt/payroll  2024-03-08T17:00
//
// A task's run policy adds three kinds. A start its policy skipped, as the task still ran:
//
//   2024-03-09T08:05:00  skipped         4  Payroll 4712  still running
//
// a run the program stopped, before its end line, with why (the end line then says the signal):
//
//   2024-03-09T08:35:00  stop            4  Payroll 4712  stopped after 30 min
//
// and a start made again after a failed one carries which try it is as an eighth field (the
// seventh, the minute made up for, may then be empty):
//
//   2024-03-09T08:10:00  start           4  Payroll 4713  /opt/payroll    retry 1 of 3
//
// Lines are appended whole, one write each, so two copies may append at once and a reader
// never sees half a line (it skips an unfinished last line). When the file passes kHistoryLimit
// it is rewritten with its newest lines (at least the last kHistoryKept events) and atomically
// put in place under a lock that appenders respect, so no line is lost to the rewrite.

#include "platform/time/clock.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

inline constexpr std::size_t kHistoryLimit = 2 * 1024 * 1024;
inline constexpr std::size_t kHistoryKept = 1000;

struct HistoryEvent {
    enum class Kind {
        Start,
        End,
        Failure,
        Missed,
        Skipped,
        Stop
    };
    Kind kind = Kind::Start;
    std::string time = {};  // local, 2024-03-08T17:00:05
    int taskNo = 0;
    std::string name = {};
    int processId = 0;            // Start and End
    std::string detail = {};      // Start: the command line; End: "exit N" or "signal N"; Failure: why
    double seconds = 0;           // End: how long the program ran
    std::string madeUpFor = {};   // Start: the missed minute it makes up for (ISO); else empty
    std::string outputFile = {};  // End: the file that kept what the program printed, if any
    std::string retry = {};       // Start: "retry 2 of 3" for a start made again after a failure

    bool operator==(const HistoryEvent &) const = default;
};

// The history file of a settings file: in its folder, its name with the extension (if any)
// replaced by ".HISTORY": QUILLMO.INI gives QUILLMO.HISTORY.
std::string historyFileFor(const std::string &settingsFile);
// The folder beside it for what started programs print: QUILLMO.INI gives QUILLMO.OUTPUT.
std::string outputFolderFor(const std::string &settingsFile);

// Local ISO 8601: 2024-03-08T17:00, or with seconds 2024-03-08T17:00:05.
std::string isoMinute(const LocalTime &t);
std::string isoSecond(const LocalTime &t);

struct HistoryAppend {
    std::string error;   // why the line could not be written; empty when it was
    std::string notice;  // written, but the file outgrew its limit and could not be replaced by
                         // its newest lines, so it was cut to them in place
    bool later = false;  // not written for now, but it may be soon: the history's lock was held
                         // too long (a copy stopped in a compaction), or no descriptor was left
    explicit operator bool() const { return error.empty(); }
};

// How long an append waits for the history's lock, which a compaction holds for a moment: a
// copy stopped in the middle of one must not hold up every other copy's tick and window.
inline constexpr std::chrono::milliseconds kHistoryLockWait{2000};

// Holds two descriptors back for appends to the history, for a process that may run out of
// them (a scheduler with many programs running): an append that finds none left uses them.
void reserveHistoryDescriptors();

class HistoryFile {
public:
    explicit HistoryFile(std::string path, std::size_t limit = kHistoryLimit);

    // Appends one line (long texts cut), waiting at most `lockWait` for the lock. The file must be a regular file of this user that
    // others may not write, reached without a symbolic link, in a folder others may not write
    // (as the settings file must be); it is made (mode 0600) when missing.
    HistoryAppend append(const HistoryEvent &event,
                         std::chrono::milliseconds lockWait = kHistoryLockWait) const;

    // The events in the file's last `limit` bytes, oldest first (the file is that small unless
    // it could not be compacted); lines that do not read are skipped. Only a file append()
    // would write is read: anything else has no events.
    std::vector<HistoryEvent> read() const;

    const std::string &path() const { return path_; }

private:
    struct Attempt {
        bool replaced;  // a compaction put a new file at the path: try again
        HistoryAppend outcome;
    };
    using Deadline = std::chrono::steady_clock::time_point;
    Attempt appendToCurrentFile(const std::string &line, Deadline lockDeadline) const;
    // The notice of a compaction that had to cut the file in place; empty otherwise.
    std::string compactIfNeeded(std::size_t size, Deadline lockDeadline) const;

    std::string path_;
    std::size_t limit_;
};

// The line of an event, without its line end, and back.
std::string historyLine(const HistoryEvent &event);
std::optional<HistoryEvent> parseHistoryLine(std::string_view line);

// What the history says of one task's last start (a start made, failed or missed).
struct LastStart {
    std::string time;      // local ISO 8601 with seconds
    std::string result;    // "exit N", "signal N", "running", "missed", "could not start: why",
                           // "skipped: still running", "stopped after N min", "stopped by the
                           // user", "stopped to start again"; a retry's with " (retry 2 of 3)";
                           // empty when a started program's end is unknown and it runs no more
    bool running = false;  // the program of the task's latest start still runs
};

// Task names in the order of the settings file's name comparison (ASCII case ignored).
struct NameOrder {
    bool operator()(const std::string &a, const std::string &b) const;
};

// The last start of each task, by task name. `isRunning(start)` tells whether the program a
// start made, whose end is not recorded, still runs.
using LastStarts = std::map<std::string, LastStart, NameOrder>;
using RunningCheck = std::function<bool(const HistoryEvent &start)>;
LastStarts lastStarts(const std::vector<HistoryEvent> &events, const RunningCheck &isRunning);
// The same for the events of `lines`, the file's text (oldest first; a last line without its
// line end is left out), parsed line by line in place: memory for the tasks it names, not for
// every event.
LastStarts lastStartsOfLines(std::string_view lines, const RunningCheck &isRunning);

// Whether process `processId` exists.
bool processExists(int processId);

// How far the start of a started program's process may lie from the recorded start: a start
// readied ahead began its process a second or so before the minute.
inline constexpr double kStartTimeSlack = 10.0;

// Whether a process that began `processAge` seconds ago is the one started at `startTime`
// (local ISO 8601 with seconds) when the clock reads `now`. A process id that the system has
// since given to another process belongs to one that began later.
bool isStartedProgram(double processAge, const std::string &startTime, const LocalTime &now);

}  // namespace quill
