/*
 * Checks previewRule, which turns a task form into the coming starts or a reason why there are
 * none. A table of forms is judged at one fixed instant, and the answer, put on one line by said,
 * is compared with exact wording. Random forms then go through saveTask, LoadTasks and nextStarts,
 * and the first previewed start must match the one computed from the saved settings. Both parts
 * build their forms with form.
 */
#include "scheduler/rulepreview.h"

#include "platform/ini/profile.h"
#include "scheduler/nextstart.h"
#include "store/loadtasks.h"
#include "support/settingsfile.h"
#include "support/tempdir.h"
#include "support/zoneclock.h"

#include <gtest/gtest.h>

#include <random>

namespace quill {
namespace {

using test::utc;

std::string minuteText(const LocalTime &t)
{
    char out[32];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    return out;
}

// What the preview says, in one line: the starts or the reason.
std::string said(const RulePreview &preview)
{
    if (preview.starts.empty())
        return preview.never;
    std::string text;
    for (const LocalTime &start : preview.starts)
        text += (text.empty() ? "" : ", ") + minuteText(start);
    return text;
}

// The time must have its digits at offsets 0 and 3, as in "08:00": "24:00" gives hour "24" and
// minute "00". With every and in at 1, a form with rule 2 already has starts on successive days.
TaskForm form(int rule, const char *time = "08:00")
{
    TaskForm f;
    f.hour = std::string(time, 2);
    f.minute = std::string(time + 3, 2);
    f.rule = rule;
    f.every = f.in = 1;
    f.path = "/bin/true";
    f.name = "T";
    f.winStyle = 1;
    return f;
}

// The parts are texts, not numbers, so a row can hold "aa" or a two-digit year. They are stored in
// the order given; the second argument of previewRule decides whether the first is read as day or
// month.
TaskForm once(const char *day, const char *month, const char *year, const char *time = "08:00")
{
    TaskForm f = form(1, time);
    f.date = {day, month, year};
    return f;
}

// For rule 2 the pair picks the pattern: 1 and 1 give daily starts, 12 and 13 the first Monday of
// December, and 0 for every counts as no rule chosen.
TaskForm recurring(int every, int in)
{
    TaskForm f = form(2);
    f.every = every;
    f.in = in;
    return f;
}

TaskForm dayNumber(const char *day)
{
    TaskForm f = form(3);
    f.dayNo = day;
    return f;
}

TaskForm withOptions(TaskForm f, ScheduleOptionTexts options)
{
    f.scheduleOptions = std::move(options);
    return f;
}

struct WordsCase {
    const char *name;
    TaskForm form;
    std::string words;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WordsCase; without it a failing row would be printed as raw bytes.
void PrintTo(const WordsCase &c, std::ostream *out) { *out << c.name; }

// In UTC, on Wednesday 5 March 2025 at 07:59:30.
const WordsCase kWords[] = {
    {"OnceAheadStartsOnce", once("05", "03", "2025"), "2025-03-05 08:00"},
    {"OnceThisMinuteHasPassed", once("05", "03", "2025", "07:59"), "never: that date has passed"},
    {"OnceLastYear", once("05", "03", "2024"), "never: that date has passed"},
    {"FebruaryThirtyFirst", once("31", "02", "2026"), "never: February has no day 31"},
    {"AprilThirtyFirst", once("31", "04", "2026"), "never: April has no day 31"},
    {"LeapDayOfACommonYear", once("29", "02", "2027"), "never: February 2027 has no day 29"},
    {"LeapDayOfALeapYear", once("29", "02", "2028"), "2028-02-29 08:00"},
    {"NoMonthThirteen", once("01", "13", "2026"), "never: there is no month 13"},
    {"DayZero", once("00", "05", "2026"), "never: there is no day 0"},
    {"LettersInTheDate", once("aa", "05", "2026"), "never: that is not a date"},
    {"TwoDigitYear", once("05", "05", "26"), "never: the year must have four digits"},
    {"EveryDay", recurring(1, 1), "2025-03-05 08:00, 2025-03-06 08:00, 2025-03-07 08:00"},
    {"FirstMondayOfDecember", recurring(12, 13), "2025-12-01 08:00, 2026-12-07 08:00, 2027-12-06 08:00"},
    {"NoRecurrenceChosen", recurring(0, 1), "never: no rule is chosen"},
    {"DayThirtyFirst", dayNumber("31"), "2025-03-31 08:00, 2025-05-31 08:00, 2025-07-31 08:00"},
    {"DayThirtyTwo", dayNumber("32"), "never: no month has a day 32"},
    {"DayNumberEmpty", dayNumber(""), "never: the day number is not a number"},
    {"NoOption", form(0), "never: no rule is chosen"},
    {"HourTwentyFour", form(2, "24:00"), "never: the time is not one from 00:00 to 23:59"},
    // With the schedule options as the editor's dialog gave them.
    {"RepeatWithinTheDay", withOptions(recurring(1, 1), {.repeat = "30", .repeatUntil = "09:00"}),
     "2025-03-05 08:00, 2025-03-05 08:30, 2025-03-05 09:00"},
    {"LastDayOfFebruary", withOptions(dayNumber("31"), {.orLastDay = "1"}),
     "2025-03-31 08:00, 2025-04-30 08:00, 2025-05-31 08:00"},
    {"UntilPassed", withOptions(recurring(1, 1), {.until = "2025-03-04"}), "never: no date meets the rule"},
    {"OptionsAtFault", withOptions(recurring(1, 1), {.repeat = "5", .repeatUntil = "07:00"}),
     "never: the schedule options are not valid: Repeat Until must not be before the task's time"},
};

class PreviewWords : public testing::TestWithParam<WordsCase> {};

TEST_P(PreviewWords, SayTheStartsOrWhyThereAreNone)
{
    test::ScopedTimeZone zone("UTC0");
    test::ZoneClock clock;
    // Thirty seconds before 08:00, so a start at 08:00 today is still ahead, while 07:59 today has
    // already passed.
    clock.instant = utc(2025, 3, 5, 7, 59, 30);
    EXPECT_EQ(said(previewRule(GetParam().form, 0, clock)), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(Rules, PreviewWords, testing::ValuesIn(kWords),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(PreviewWords, AmericanDatesTakeTheMonthFirst)
{
    test::ScopedTimeZone zone("UTC0");
    test::ZoneClock clock;
    clock.instant = utc(2025, 3, 5, 7, 59, 30);
    EXPECT_EQ(said(previewRule(once("02", "31", "2026"), 1, clock)), "never: February has no day 31");
    EXPECT_EQ(said(previewRule(once("03", "05", "2025"), 1, clock)), "2025-03-05 08:00");
}

// A random form: mostly sound fields, with the odd value no rule can use.
TaskForm randomForm(std::mt19937 &random)
{
    auto pick = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
    // About one number in 31 becomes "x"; the rest are unpadded, and both bounds can come up.
    auto number = [&](int low, int high) { return pick(0, 30) == 0 ? std::string("x") : std::to_string(pick(low, high)); };
    TaskForm f = form(pick(0, 12) == 0 ? 0 : pick(1, 3));
    f.hour = number(0, 24);
    f.minute = number(0, 60);
    const char *years[] = {"2024", "2025", "2026", "2027", "2028", "2100", "1999", "99"};
    // Braces evaluate their parts from left to right, so the draws come in a fixed order and a
    // seed gives the same form again.
    f.date = {number(0, 32), number(0, 13), years[pick(0, 7)]};
    f.every = pick(0, 39);
    f.in = pick(0, 14);
    f.dayNo = number(0, 32);
    return f;
}

// Each form that a save takes is saved and loaded as the program does it; the next start the
// task list then gives must be the preview's first start, and a rule the preview says never
// starts must have none. In a zone with daylight-saving changes, so skipped and repeated
// times are among them.
TEST(PreviewAgainstTheNextStart, AgreesOverRandomRules)
{
    test::ScopedTimeZone zone("Europe/Berlin");
    // The fixed seed repeats the same rounds on the next run, so the round number in a failure
    // message is enough to find the form again.
    std::mt19937 random(20241224);
    int saved = 0;
    for (int round = 0; round < 400; ++round) {
        const TaskForm f = randomForm(random);
        test::ZoneClock clock;
        // Up to 94,608,000 seconds, or 1095 days, after the start of 2024, so the clock stays
        // within 2024 to 2026.
        clock.instant = utc(2024, 1, 1, 0, 0) + std::chrono::seconds(std::uniform_int_distribution<long>(0, 3L * 365 * 86400)(random));
        const int american = round % 5 == 0;
        const RulePreview preview = previewRule(f, american, clock);
        // Both empty or both filled fails here: a preview has starts or a reason, not both. This
        // is checked even for forms the save then refuses.
        ASSERT_NE(preview.starts.empty(), preview.never.empty());

        test::TempDir dir;
        AppState state;
        test::writeSettings(state, dir, american ? "[General]\nAmerican=1\n" : "[General]\n",
                            american);
        state.NewTask = 1;
        state.EditTaskNo = 1;
        if (saveTask(state, f).result != SaveOutcome::Result::saved)
            continue;
        ++saved;
        PlainTaskList list;
        LoadTasks(state, list);
        // The settings are read back from disk, and the result is indexed by task number, so [1]
        // is task 1.
        const auto next = nextStarts(state, readProfile(dir.file("QUILLMO.INI")), 1, clock)[1];
        const std::string row = "round " + std::to_string(round) + ": " + said(preview) + " / "
            + list.lines[0];
        // Stops the test on a mismatch, so front() below is not reached with an empty list.
        ASSERT_EQ(next.has_value(), !preview.starts.empty()) << row;
        if (next) {
            ASSERT_EQ(minuteText(*next), minuteText(preview.starts.front())) << row;
        }
    }
    EXPECT_GT(saved, 100);  // the table above is not mostly refusals
}

}  // namespace
}  // namespace quill
