#include "minute/missedstarts.h"
#include "recordedtick.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

using Kind = HistoryEvent::Kind;
using test::localTime;

class MissedStarts : public test::RecordedTickTest {
protected:
    void SetUp() override
    {
        load({{"Nine", "Type=2\nTime=09:00\n"},
              {"HalfPastTen", "Type=3\nDayNo=08\nTime=10:30\n"},
              {"Eleven", "Type=2\nTime=11:00\n"},
              {"Noon", "Type=2\nTime=12:00\n"}});
    }

    std::vector<std::pair<Kind, std::string>> recorded() const
    {
        std::vector<std::pair<Kind, std::string>> events;
        for (const HistoryEvent &e : recorder.history().read())
            events.emplace_back(e.kind, e.time + " " + e.name);
        return events;
    }
};

// The clock is set from 09:01 to 11:00. Of the minutes between, 10:30 had a start due; 11:00
// is the minute now handled, so its task starts rather than being missed.
TEST_F(MissedStarts, AreRecordedForTheMinutesAClockSetForwardSkipped)
{
    recordMissedStartsOf(tick, state, list, clock, recorder);
    tickAt(localTime(2024, 3, 8, 9, 0, 0));
    tickAt(localTime(2024, 3, 8, 9, 1, 0));
    tickAt(localTime(2024, 3, 8, 11, 0, 0));
    EXPECT_EQ(recorded(), (std::vector<std::pair<Kind, std::string>>{{Kind::Start, "2024-03-08T09:00:00 Nine"}, {Kind::Missed, "2024-03-08T10:30:00 HalfPastTen"}, {Kind::Start, "2024-03-08T11:00:00 Eleven"}}));
}

// A machine that slept for three years: each task gets its newest few missed starts only.
TEST_F(MissedStarts, OfALongSleepAreTheNewestFewOfEachTask)
{
    recordMissedStartsOf(tick, state, list, clock, recorder);
    tickAt(localTime(2024, 3, 8, 9, 0, 0));
    tickAt(localTime(2027, 3, 8, 8, 0, 0));
    std::vector<std::string> nine;
    for (const auto &[kind, what] : recorded())
        if (kind == Kind::Missed && what.ends_with(" Nine"))
            nine.push_back(what.substr(0, 19));
    ASSERT_EQ(nine.size(), static_cast<std::size_t>(kMissedPerTask));
    EXPECT_EQ(nine.front(), "2027-02-26T09:00:00");
    EXPECT_EQ(nine.back(), "2027-03-07T09:00:00");
}

}  // namespace
}  // namespace quill
