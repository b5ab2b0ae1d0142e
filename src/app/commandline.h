#pragma once
// The program's command line, read the GNU way: options start with "--" (a value follows as
// the next argument or after "="), "--" ends them, and every other argument is a word. The
// single word "invisible", in any letter case, asks for the windowless run; any other words
// leave the window to be shown. No Qt, so the windowless run stays free of the window.

#include <string>
#include <vector>

namespace quill {

struct CommandLine {
    enum class Action {
        run,
        help,
        version,
        list,
        pause,
        resume,
        runTask,
        stopTask,
        edit,
        add,
        deleteTask,
        exportTasks,
        importTasks,
        refuse
    };
    Action action = Action::run;
    bool invisible = false;
    std::string settingsFile;  // --settings FILE, as given; empty when not given
    std::string error;         // for refuse: one line naming the option, ending in "\n"
    bool json = false;         // for list: as JSON rather than one line of text per task
    std::string taskName;      // for pause, resume, runTask, stopTask, add and deleteTask; for list, the one
                               // task to list
    std::string importFile;    // for importTasks: the file, or "-" for standard input

    // For add: the task's fields as given on the command line.
    struct NewTask {
        std::string at;                         // --at HH:MM
        std::string on;                         // --on RULE
        std::string program;                    // --program PATH
        std::string args;                       // --args TEXT
        int winStyle = 1;                       // --style, as its window-style code
        std::vector<std::string> keys;          // each --set KEY=VALUE, in order
        std::vector<std::string> givenOptions;  // which of these options were given
    };
    NewTask newTask;
};

CommandLine parseCommandLine(int argc, const char *const *argv);

// The text of --help, built from the table of options.
std::string usageText();

// "quillmorrow 1.0" and a line feed.
std::string versionText();

}  // namespace quill
