/*
 * Settles the order of day and month: the American key decides when present, and the locale only
 * for a file without keys.
 */
#include "store/dateorder.h"

#include "platform/ini/profile.h"
#include "store/taskfile.h"

#include <cstdlib>
#include <string_view>

namespace quill {

bool localeIsMonthFirst(EnvironmentReader getenv)
{
    const char *locale = nullptr;
    // An empty variable counts as unset, so the search goes on to the next.
    for (const char *name : {"LC_ALL", "LC_TIME", "LANG"}) {
        locale = getenv(name);
        if (locale != nullptr && *locale != '\0')
            break;
    }
    if (locale == nullptr)
        return false;
    const std::string_view name = locale;
    // "en_US.UTF-8" is cut to "en_US"; without a mark the whole name is compared.
    return name.substr(0, name.find_first_of(".@")) == "en_US";
}

bool localeIsMonthFirst()
{
    return localeIsMonthFirst([](const char *name) -> const char * { return std::getenv(name); });
}

bool isNewSettingsFile(const IniDocument &doc) { return doc.sectionsWithKeys().empty(); }

int dateOrderOf(const IniDocument &doc)
{
    if (doc.value(kGeneral, "American"))
        return profileInt(doc, kGeneral, "American", 0);
    return isNewSettingsFile(doc) && localeIsMonthFirst() ? 1 : 0;
}

}  // namespace quill
