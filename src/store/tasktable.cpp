#include "store/tasktable.h"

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
    TaskPolicy.resize(size);
}

}  // namespace quill
