#pragma once
// "quillmorrow --add NAME --at HH:MM --on RULE --program PATH [--args TEXT] [--style STYLE]
// [--set KEY=VALUE]...": a new task, as the editor's New Task saves one. The rule is read as
// --list writes rules (readRuleText), the task goes through the editor's checks and is written
// as the editor writes it, at the end of the list, with the --set keys (Paused, CatchUp) in the
// same single replacement of the file under its save lock. A failing check says the editor's
// message; nothing is written then.
//
// Returns the exit status: 0 when the task was added, 1 otherwise.

#include "app/commandline.h"
#include "platform/files/settingslocation.h"

#include <string>

namespace quill {

int addTaskFromCommandLine(const SettingsLocation &settings, const std::string &name,
                           const CommandLine::NewTask &fields);

}  // namespace quill
