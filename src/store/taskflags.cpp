/*
 * Reads and writes the on/off keys in a task's own section. setTaskFlag finds the task and writes
 * its key within one updateProfile call, so the lookup and the write see the same document.
 */
#include "store/taskflags.h"

#include "store/taskfile.h"

namespace quill {

bool taskFlag(const IniDocument &doc, std::string_view taskName, std::string_view key)
{
    return !taskName.empty() && profileInt(doc, taskName, key, 0) == 1;
}

std::optional<int> taskNumberNamed(const IniDocument &doc, std::string_view name)
{
    const int count = taskCountIn(doc);
    // If several tasks match, the lowest number wins.
    for (int i = 1; i <= count; ++i)
        if (IniDocument::sameName(profileString(doc, kGeneral, taskKey(i), "", kTextCapacity), name))
            return i;
    return std::nullopt;
}

// The section is the one [General] names, spelt as it names it.
ProfileStatus setTaskFlag(const std::string &settingsFile, std::string_view name,
                          std::string_view key, bool on)
{
    return updateProfile(settingsFile, [&](IniDocument &doc) {
        const std::optional<int> number = taskNumberNamed(doc, name);
        // An empty name would match a TaskN that is missing or empty, as that reads as "", so it
        // is refused even when a number was found.
        if (!number || name.empty())
            return ProfileStatus::failure("there is no task named '" + std::string(name) + "'");
        const std::string section =
            profileString(doc, kGeneral, taskKey(*number), "", kTextCapacity);
        return setProfileValue(doc, section, key, on ? "1" : "0");
    });
}

}  // namespace quill
