#include "store/tasktable.h"

#include <algorithm>

namespace quill {

void TaskTable::reserve(int n)
{
    const auto size = static_cast<std::size_t>(n) + 1;
    if (TaskType.size() >= size)
        return;
    TaskType.resize(size);
    TaskHour.resize(size);
    TaskMinute.resize(size);
    TaskDesc.resize(size);
    TaskName.resize(size);
    TaskPaused.resize(size);
    TaskCatchUp.resize(size);
    TaskOptions.resize(size);
    TaskPolicy.resize(size);
}

TaskRows TaskTable::rows(int count) const
{
    return {*this, std::max(0, std::min(count, static_cast<int>(TaskType.size()) - 1))};
}

}  // namespace quill
