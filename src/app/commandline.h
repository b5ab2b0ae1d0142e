#pragma once
// The program's command line, read the GNU way: options start with "--" (a value follows as
// the next argument or after "="), "--" ends them, and every other argument is a word. The
// single word "invisible", in any letter case, asks for the windowless run; any other words
// leave the window to be shown. No Qt, so the windowless run stays free of the window.

#include <string>

namespace quill {

struct CommandLine {
    enum class Action { run, help, version, list, pause, resume, runTask, refuse };
    Action action = Action::run;
    bool invisible = false;
    std::string settingsFile;  // --settings FILE, as given; empty when not given
    std::string error;         // for refuse: one line naming the option, ending in "\n"
    bool json = false;         // for list: as JSON rather than one line of text per task
    std::string taskName;      // for pause, resume and runTask; for list, the one task to list
};

CommandLine parseCommandLine(int argc, const char *const *argv);

// The text of --help, built from the table of options.
std::string usageText();

// "quillmorrow 1.0" and a line feed.
std::string versionText();

}  // namespace quill
