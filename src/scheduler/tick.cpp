#include "scheduler/tick.h"

#include "platform/profile.h"
#include "scheduler/checkrecur.h"
#include "scheduler/runtask.h"
#include "store/taskfile.h"

#include <algorithm>
#include <string_view>

namespace quill {
namespace {

// Characters pos to pos + len - 1 of text, or as many of them as there are.
std::optional<int> pieceAsInteger(std::string_view text, std::size_t pos, std::size_t len)
{
    return toInteger(pos <= text.size() ? text.substr(pos, len) : std::string_view());
}

std::optional<int> lastCharsAsInteger(std::string_view text, std::size_t len)
{
    return toInteger(text.substr(text.size() - std::min(len, text.size())));
}

}  // namespace

SchedulingTick::SchedulingTick(AppState &state, const TaskListView &list, const Clock &clock,
                               Launcher &launcher)
    : state_(state), list_(list), clock_(clock), launcher_(launcher)
{
    // A user who starts the program (or restarts it) in the middle of 13:05 expects the tasks
    // of 13:05 neither to start late nor to start a second time; "&Run Task" is there to start
    // one at once. Only a start in second 0 is early enough to count as being on time.
    const LocalTime start = clock_.now();
    if (start.second != 0)
        lastHandled_ = minuteOf(start);
}

SchedulingTick::Minute SchedulingTick::minuteOf(const LocalTime &t)
{
    return {t.year, t.month, t.day, t.hour, t.minute};
}

// A minute is handled at the first tick that falls in it, normally the one of second 0; a late
// or busy timer that misses second 0 still handles the minute, once. Any change of minute
// counts, so when the clock is set back, the minutes that come again are handled again.
void SchedulingTick::onTimer()
{
    launcher_.reapFinished();
    const Minute current = minuteOf(clock_.now());
    if (lastHandled_ == current)
        return;
    lastHandled_ = current;
    minuteLeft_ = false;
    settings_.reset();
    const int count = list_.taskCount();
    for (int i = 1; i <= count; ++i) {
        const bool due = isDue(i);
        if (minuteLeft_)
            break;  // that verdict rests on another minute's clock; the next tick handles it
        if (due)
            RunTask(settings(), i, launcher_);
    }
}

// Every comparison reads the clock afresh, so a walk sees a clock change at once. A walk
// handles one minute only: once a reading falls outside it (the walk ran into the next minute,
// or the clock was set), the walk stops and the next tick handles the minute the clock now
// shows. So no task is judged on hour and minute from one minute and date from another, and
// no task of the next minute is started twice (once here and once by the next tick). The tasks
// left unvisited belonged to a minute the clock has already left, which the rule of no
// catch-up gives up; it takes a first tick in the last instant of a minute, or a clock set
// during the few milliseconds of a walk.
LocalTime SchedulingTick::now()
{
    const LocalTime t = clock_.now();
    if (minuteOf(t) != lastHandled_)
        minuteLeft_ = true;
    return t;
}

bool SchedulingTick::isDue(int taskNo)
{
    const TaskTable &table = state_.table;
    if (taskNo >= static_cast<int>(table.TaskType.size()))
        return false;
    if (table.TaskHour[taskNo] != now().hour || table.TaskMinute[taskNo] != now().minute)
        return false;
    switch (table.TaskType[taskNo]) {
    case 1:
        return isOnceDue(table.TaskDesc[taskNo]);
    case 2:
        return isRecurringDue(taskNo);
    case 3:
        return isDayNumberDue(table.TaskDesc[taskNo]);
    default:
        return false;
    }
}

// The description holds the date as two digits, "-", two digits, "-", the year. A piece that
// is not a number (a year of fewer than four digits takes in the dash) makes the task not due.
bool SchedulingTick::isOnceDue(const std::string &desc)
{
    const auto first = pieceAsInteger(desc, 0, 2);
    const auto second = pieceAsInteger(desc, 3, 2);
    const auto year = lastCharsAsInteger(desc, 4);
    if (!first || !second || !year || now().year != *year)
        return false;
    const bool monthFirst = state_.AmericanDates == 1;
    return now().month == (monthFirst ? *first : *second)
        && now().day == (monthFirst ? *second : *first);
}

// The codes and the programs come from the file, not the table, so that an edit applies before
// the next reload. One walk reads the file once, at its first due or recurring task of the
// minute: the walk lasts milliseconds on the thread that would save an edit, and a parse per
// task would make the hundredth task of a busy minute start noticeably later (and a walk over
// a huge damaged file take minutes).
const IniDocument &SchedulingTick::settings()
{
    if (!settings_)
        settings_ = readProfile(state_.settingsFile());
    return *settings_;
}

bool SchedulingTick::isRecurringDue(int taskNo)
{
    const IniDocument &doc = settings();
    const std::string name = profileString(doc, kGeneral, taskKey(taskNo), "", kTextCapacity);
    CheckRecur(profileInt(doc, name, "Every", 1), profileInt(doc, name, "In", 1), now(), RecurDue);
    if (RecurDue != 1)
        return false;
    RecurDue = 0;
    return true;
}

bool SchedulingTick::isDayNumberDue(const std::string &desc)
{
    const auto dayNo = lastCharsAsInteger(desc, 2);
    return dayNo && now().day == *dayNo;
}

}  // namespace quill
