#pragma once
// "quillmorrow --edit": the settings file edited by hand, safely. The file is copied to a
// private temporary file (a 0600 file in a 0700 folder of its own), which the user's editor
// opens ($VISUAL, else $EDITOR, else sensible-editor, else vi, run through /bin/sh so that an
// editor with its own options works). When the editor ends, the copy is checked as a whole
// (checkSettings: the name list, every task with the editor's checks, every key and value).
// A sound copy replaces the settings file in one step under the save lock, so every running
// copy reloads it; an unchanged one writes nothing. Problems are said one a line, as
// "<copy>:<line>: <task>: <message>", and on a terminal the user may edit again. Whatever was
// not installed stays in the copy, whose path is said. A settings file that changed while the
// editor was open is not overwritten.
//
// Returns the exit status: 0 when the edit was installed or nothing changed, 1 otherwise.

#include "platform/files/settingslocation.h"

namespace quill {

int editSettingsFile(const SettingsLocation &settings);

}  // namespace quill
