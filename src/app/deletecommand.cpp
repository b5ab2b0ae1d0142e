/*
 * Deletes one named task: a first look at the file turns down an unknown name early, and
 * updateProfile's callback then finds the task's number again and deletes by that number.
 */
#include "app/deletecommand.h"

#include "app/tasklisting.h"
#include "app/terminalmessages.h"
#include "platform/ini/profile.h"
#include "store/taskdelete.h"
#include "store/taskflags.h"

namespace quill {

int deleteTaskFromCommandLine(const std::string &settingsFile, const std::string &name)
{
    if (!taskNumberNamed(readProfile(settingsFile), name))
        return terminal::fail(noSuchTaskLine(settingsFile, name));
    // The number is looked up again inside the lock: another copy may have moved the task.
    bool gone = false;
    const ProfileStatus status = updateProfile(settingsFile, [&](IniDocument &doc) {
        const std::optional<int> number = taskNumberNamed(doc, name);
        if (!number) {
            // The failure has no text of its own; this flag tells a vanished task from a failed
            // write.
            gone = true;
            return ProfileStatus::failure({});
        }
        return deleteTaskIn(doc, *number);
    });
    if (gone)
        return terminal::fail(noSuchTaskLine(settingsFile, name));
    if (!status)
        return terminal::fail(terminal::taskNotDeletedLine(status.error));
    return 0;
}

}  // namespace quill
