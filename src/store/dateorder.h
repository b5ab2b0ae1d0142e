#pragma once
// The order of day and month in a settings file's dates. The file's [General] American key
// says it (1: month first); a new file, one that holds no key yet, takes the order of the user's
// locale and its first save writes it, while an existing file without the key stays day first,
// so that no file changes its meaning.

#include "platform/ini/inidocument.h"
#include "platform/text/translation.h"

namespace quill {

// Month first where the locale for dates (LC_ALL, else LC_TIME, else LANG) is en_US.
bool localeIsMonthFirst(EnvironmentReader getenv);
bool localeIsMonthFirst();

// The American value the file's dates follow: its key, else the locale's order for a new file,
// else 0.
int dateOrderOf(const IniDocument &doc);

// A file that holds no key yet: none at all, an empty one, only blank lines or comments.
bool isNewSettingsFile(const IniDocument &doc);

}  // namespace quill
