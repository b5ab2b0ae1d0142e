/*
 * Tests CheckRecur, which decides whether a pair of recurrence and month codes is due on a date,
 * in three independent ways. An oracle reads the rule from the words listed for each code and is
 * compared with it over whole years, a count checks the codes for a week of the month, and a table
 * holds dates worked out by hand. The generated dates carry weekdays counted forward from a fixed
 * day, so an error in calendar code cannot hide by appearing on both sides.
 */
#include "scheduler/checkrecur.h"
#include "store/descriptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quill {
namespace {

// Every date of one year, with weekdays counted on from a known Sunday (1 January 2023) rather
// than computed, so that the dates do not rest on the calendar code under test.
std::vector<LocalTime> datesOf(int year)
{
    const auto isLeap = [](int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
    // Weekdays run from 1 for Sunday to 7 for Saturday. For 2024 the loop adds the 365 days of
    // 2023: (1 - 1 + 365) % 7 + 1 = 2, a Monday. It only counts forward, so the year must be 2023
    // or later.
    int weekday = 1;
    for (int y = 2023; y < year; ++y)
        weekday = (weekday - 1 + (isLeap(y) ? 366 : 365)) % 7 + 1;
    const int lengths[] = {31, isLeap(year) ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::vector<LocalTime> dates;
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= lengths[month - 1]; ++day) {
            dates.push_back({year, month, day, weekday, 9, 0, 0});
            weekday = weekday % 7 + 1;
        }
    return dates;
}

// The rule as the editor's list says it in words.
bool dayMatchesText(const std::string &text, const LocalTime &d)
{
    static const std::string names[] = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};
    const std::string &today = names[d.weekday - 1];
    const bool weekend = today == "Saturday" || today == "Sunday";
    if (text == "Every Day")
        return true;
    if (text == "Every Weekday")
        return !weekend;
    if (text == "Every Weekend Day")
        return weekend;
    if (text == "Every " + today)
        return true;
    const std::string ordinals[] = {"1st", "2nd", "3rd", "4th"};
    // Days 1 to 7 give 0, day 8 gives 1 and days 29 to 31 give 4. That fifth week has no ordinal,
    // so the test for week < 4 must come first to keep the index within the array.
    const int week = (d.day - 1) / 7;
    return week < 4 && text == "The " + ordinals[week] + " " + today;
}

bool oracle(int every, int in, const LocalTime &d)
{
    // Both codes start at 1 and index the text lists below, so codes out of range have to be
    // turned away first.
    if (!isRecurrenceCode(every) || !isMonthCode(in))
        return false;
    static const std::string months[] = {"January", "February", "March", "April",
                                         "May", "June", "July", "August",
                                         "September", "October", "November", "December"};
    // The month is compared by name because the codes are shifted by one: code 1 is every month,
    // code 4 is March and code 13 is December.
    const std::string &month = monthTexts()[in - 1];
    return dayMatchesText(recurrenceTexts()[every - 1], d)
        && (month == "Every Month" || month == months[d.month - 1]);
}

class CheckRecurYear : public testing::TestWithParam<int> {};

TEST_P(CheckRecurYear, AgreesWithTheWordsOfEveryCodePairOnEveryDay)
{
    // Both code loops run one step past each end of the range, so the rejection of bad codes is
    // compared as well.
    for (const LocalTime &d : datesOf(GetParam()))
        for (int every = 0; every <= kRecurrenceCodes + 1; ++every)
            for (int in = 0; in <= kMonthCodes + 1; ++in)
                ASSERT_EQ(CheckRecur(every, in, d), oracle(every, in, d))
                    << "Every " << every << " In " << in << " on " << d.year << "-" << d.month
                    << "-" << d.day;
}

TEST_P(CheckRecurYear, EachWeekOfMonthCodeIsDueOnExactlyOneDayOfEveryMonth)
{
    const std::vector<LocalTime> dates = datesOf(GetParam());
    // The four weeks cover days 1 to 28, which even the shortest February has, and each weekday
    // falls once in any seven days. A count of 0 or 2 therefore means that a week's bounds are
    // wrong.
    for (int every = kFirstWeekOfMonth; every <= kRecurrenceCodes; ++every)
        for (int month = 1; month <= 12; ++month) {
            int dueDays = 0;
            for (const LocalTime &d : dates)
                dueDays += d.month == month && CheckRecur(every, 1, d);
            EXPECT_EQ(dueDays, 1) << "Every " << every << " in month " << month;
        }
}

INSTANTIATE_TEST_SUITE_P(LeapAndCommon, CheckRecurYear, testing::Values(2024, 2023),
                         [](const auto &row) { return "Year" + std::to_string(row.param); });

TEST(CheckRecur, OutOfRangeCodesAreNeverDue)
{
    // Each pair has one bad code beside a valid 1, so neither check can hide behind the other.
    for (const LocalTime &d : datesOf(2024))
        for (const auto &[every, in] : {std::pair{0, 1}, {39, 1}, {1, 0}, {1, 14}, {-1, 1}})
            EXPECT_FALSE(CheckRecur(every, in, d));
}

// A few dates checked by hand against a printed calendar of 2024.
struct HandCase {
    const char *name;
    int every;
    int in;
    // Written as year, month, day and weekday; the weekday is typed in by hand and must agree with
    // the date.
    LocalTime date;
    bool due;
};

void PrintTo(const HandCase &c, std::ostream *os) { *os << c.name; }

class CheckRecurByHand : public testing::TestWithParam<HandCase> {};

TEST_P(CheckRecurByHand, Holds)
{
    const HandCase &c = GetParam();
    EXPECT_EQ(CheckRecur(c.every, c.in, c.date), c.due);
}

// Week codes go up by seven for the same weekday: 12 is the first Monday and 19 the second. Friday
// 29 March falls in week (29 - 1) / 7 = 4, past the fourth, so code 37 is not due.
INSTANTIATE_TEST_SUITE_P(
    Calendar2024, CheckRecurByHand,
    testing::Values(
        HandCase{"FirstMondayOfDecember", 12, 13, {2024, 12, 2, 2}, true},
        HandCase{"FirstMondayOfNovemberIsNotDecember", 12, 13, {2024, 11, 4, 2}, false},
        HandCase{"FirstMondayOfSeptember", 12, 10, {2024, 9, 2, 2}, true},
        HandCase{"FirstMondayOfOctoberIsNotSeptember", 12, 10, {2024, 10, 7, 2}, false},
        HandCase{"SecondMondayOnDay8", 19, 1, {2024, 1, 8, 2}, true},
        HandCase{"SecondMondayNotOnFirst", 19, 1, {2024, 1, 1, 2}, false},
        HandCase{"FourthFridayOnDay22", 37, 1, {2024, 3, 22, 6}, true},
        HandCase{"FifthFridayMatchesNoWeek", 37, 1, {2024, 3, 29, 6}, false},
        HandCase{"FirstSundayOnDay1", 11, 1, {2024, 9, 1, 1}, true},
        HandCase{"FirstSundayOnDay7", 11, 1, {2024, 1, 7, 1}, true},
        HandCase{"WeekendDayInMarch", 10, 4, {2024, 3, 9, 7}, true},
        HandCase{"WeekendDayInMarchNotInApril", 10, 4, {2024, 4, 7, 1}, false},
        HandCase{"WeekdayOnFriday", 9, 1, {2024, 3, 1, 6}, true},
        HandCase{"WeekdayNotOnSunday", 9, 1, {2024, 3, 3, 1}, false}),
    [](const auto &row) { return std::string(row.param.name); });

}  // namespace
}  // namespace quill
