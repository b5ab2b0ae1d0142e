// Any bytes as the settings file, loaded as at start-up and then ticked through one whole day,
// minute by minute, with a launcher that only records. The load never crashes or hangs and gives
// one list line per task it decided on, and the day starts nothing the file does not name: each
// start is the Path and CmdLine (as read, cut to 249 characters) of a loaded task whose time is
// that minute, and each such task starts at most once.
#include "platform/time/clock.h"
#include "platform/ini/profile.h"
#include "minute/tick.h"
#include "scheduler/daterule.h"
#include "store/loadtasks.h"
#include "store/taskfile.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace quill;

// Every minute with a due task makes the tick parse the whole file once, so a day costs up to
// 1440 parses of the input; larger inputs only slow the search down.
constexpr std::size_t kMaxInput = 8192;

// The day that is ticked through: a Thursday, so that weekday rules have something to match.
constexpr int kYear = 1998, kMonth = 3, kDay = 5, kWeekday = 5;

struct Start {
    std::string program;
    std::string parameters;
    bool operator==(const Start &) const = default;
};

class RecordingLauncher : public Launcher {
public:
    LaunchResult launch(const LaunchRequest &request) override
    {
        starts.push_back({request.program, request.parameters});
        return {true, 1, {}};
    }
    std::vector<Start> starts;
};

const std::string &fuzzDir()
{
    static const std::string dir = [] {
        char pattern[] = "/dev/shm/quill-fuzz-XXXXXX";
        const char *made = ::mkdtemp(pattern);
        return std::string(made ? made : "/tmp") + "/";
    }();
    return dir;
}

// What RunTask would start for task i, read from the file as it stands.
Start namedStart(const IniDocument &doc, int taskNo)
{
    const std::string name = profileString(doc, kGeneral, taskKey(taskNo), "", kTextCapacity);
    return {profileString(doc, name, "Path", "", kTextCapacity),
            profileString(doc, name, "CmdLine", "", kTextCapacity)};
}

// The starts one tick made must each be claimed by a different task due at that time.
void checkStarts(const std::vector<Start> &starts, std::vector<Start> candidates)
{
    for (const Start &start : starts) {
        const auto found = std::find(candidates.begin(), candidates.end(), start);
        if (found == candidates.end())
            std::abort();
        candidates.erase(found);
    }
}

// Whether minute `m` of the day is the task's time or, with Repeat, one of its repeats.
bool isSeriesStart(const TaskTable &table, int i, int m)
{
    const int time = table.TaskHour[i] * 60 + table.TaskMinute[i];
    return seriesStartFrom(table.TaskOptions[i], time, m) == m;
}

std::vector<Start> candidatesAt(const AppState &state, const IniDocument &doc, int count, int hour,
                                int minute)
{
    std::vector<Start> candidates;
    for (int i = 1; i <= count; ++i)
        if (isSeriesStart(state.table, i, hour * 60 + minute))
            candidates.push_back(namedStart(doc, i));
    return candidates;
}

void tickThroughTheDay(AppState &state, PlainTaskList &list, const IniDocument &doc)
{
    FixedClock clock({kYear, kMonth, kDay, kWeekday, 0, 0, 0});
    RecordingLauncher launcher;
    SchedulingTick tick(state, list, clock, launcher);
    for (int hour = 0; hour < 24; ++hour) {
        for (int minute = 0; minute < 60; ++minute) {
            clock.set({kYear, kMonth, kDay, kWeekday, hour, minute, 0});
            launcher.starts.clear();
            tick.onTimer();
            if (!launcher.starts.empty())
                checkStarts(launcher.starts, candidatesAt(state, doc, list.taskCount(), hour, minute));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > kMaxInput)
        return 0;
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::ofstream(fuzzDir() + kSettingsFileName, std::ios::binary | std::ios::trunc) << text;

    AppState state;
    state.AppDir = fuzzDir();
    state.settings.file = fuzzDir() + "QUILLMO.INI";
    state.AmericanDates = GetPrivateProfileInt(kGeneral, "American", 0, state.settingsFile());
    PlainTaskList list;
    (void)LoadTasks(state, list);

    // NoTasks lines; a NoTasks beyond 100 ends at the last TaskN that holds a name, and no list
    // is longer than kMaxListedTasks.
    const IniDocument doc(text);
    const long long declared = std::max(0, profileInt(doc, kGeneral, "NoTasks", 0));
    long long expected = declared;
    if (declared > kMaxTasks) {
        expected = 0;
        for (const std::string_view key : doc.keyNames(kGeneral)) {
            const std::string digits(key.substr(std::min<std::size_t>(4, key.size())));
            const bool isTaskKey = key.size() > 4 && IniDocument::sameName(key.substr(0, 4), "task")
                && digits.size() <= 10 && digits[0] != '0'
                && digits.find_first_not_of("0123456789") == std::string::npos;
            const long long n = isTaskKey ? std::stoll(digits) : 0;
            if (n > expected && n <= declared && !doc.value(kGeneral, key)->empty())
                expected = n;
        }
        expected = std::min<long long>(expected, kMaxListedTasks);
    }
    if (list.taskCount() != expected)
        std::abort();
    tickThroughTheDay(state, list, doc);
    return 0;
}
