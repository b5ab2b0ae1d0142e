/*
 * Deletes a task by shifting the later names down and lowering the count, all within one document.
 * deleteTask runs this inside updateProfile, so k is checked against the document handed over
 * there.
 */
#include "store/taskdelete.h"

#include "store/taskfile.h"

#include <algorithm>
#include <string>

namespace quill {
namespace {

ProfileStatus moveNamesDown(IniDocument &doc, int k, int count)
{
    // Goes upwards so that each name is read before it is overwritten. With 3 tasks and k = 2,
    // Task2 takes Task3's name and Task3 takes Task4's, which reads as empty when absent.
    for (int i = k; i <= count; ++i) {
        const std::string next = profileString(doc, kGeneral, taskKey(i + 1), "", kTextCapacity);
        if (ProfileStatus status = setProfileValue(doc, kGeneral, taskKey(i), next); !status)
            return status;
    }
    return setProfileValue(doc, kGeneral, "NoTasks", std::to_string(count - 1));
}

}  // namespace

ProfileStatus deleteTask(const AppState &state, int k)
{
    return updateProfile(state.settingsFile(), [k](IniDocument &doc) { return deleteTaskIn(doc, k); });
}

ProfileStatus deleteTaskIn(IniDocument &doc, int k)
{
    const int count = taskCountIn(doc);
    if (k < 1 || k > count)
        return ProfileStatus::failure("There is no task " + std::to_string(k) + " in the list ("
                                      + std::to_string(std::max(count, 0)) + " tasks).");
    return moveNamesDown(doc, k, count);
}

}  // namespace quill
