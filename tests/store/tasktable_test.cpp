#include "store/tasktable.h"

#include <gtest/gtest.h>

#include <vector>

namespace quill {
namespace {

std::vector<int> numbersOf(const TaskTable &table, int count)
{
    std::vector<int> numbers;
    for (const TaskRow row : table.rows(count))
        numbers.push_back(row.taskNo());
    return numbers;
}

// A walk over a count the table has no room for (a list longer than the last load, or a
// negative count) stops at the table's end and never reads entry 0.
TEST(TaskTableRows, WalkEntriesOneToTheCountWithinTheTable)
{
    const TaskTable table;
    EXPECT_EQ(numbersOf(table, 0), std::vector<int>{});
    EXPECT_EQ(numbersOf(table, -4), std::vector<int>{});
    EXPECT_EQ(numbersOf(table, 2), (std::vector<int>{1, 2}));
    EXPECT_EQ(numbersOf(table, kMaxTasks + 7).size(), std::size_t(kMaxTasks));
    EXPECT_FALSE(table.holds(0));
    EXPECT_TRUE(table.holds(kMaxTasks));
    EXPECT_FALSE(table.holds(kMaxTasks + 1));
}

TEST(TaskTableRows, ReadTheTableInPlace)
{
    TaskTable table;
    table.reserve(kMaxTasks + 1);  // a hand-edited file with one task more than the limit
    const TaskRow first = *table.rows(kMaxTasks + 1).begin();
    table.TaskType[1] = kDayNumberType;
    table.TaskHour[1] = 13;
    table.TaskMinute[1] = 5;
    table.TaskDesc[1] = "Day Number: 07";
    table.TaskName[1] = "Backup";
    table.TaskPaused[1] = 1;
    EXPECT_EQ(first.taskNo(), 1);
    EXPECT_EQ(first.type(), kDayNumberType);
    EXPECT_EQ(first.hour(), 13);
    EXPECT_EQ(first.minute(), 5);
    EXPECT_EQ(first.desc(), "Day Number: 07");
    EXPECT_EQ(first.name(), "Backup");
    EXPECT_TRUE(first.paused());
    EXPECT_FALSE(first.catchUp());
    EXPECT_EQ(numbersOf(table, kMaxTasks + 1).back(), kMaxTasks + 1);
}

}  // namespace
}  // namespace quill
