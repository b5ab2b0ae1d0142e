// Quillmorrow's entry: reads the command line, finds the program's folder and the settings
// file, then starts the windowed run, or with the single word "invisible" the windowless run,
// which needs no display and so also works over ssh or as a user service.

#include "app/addcommand.h"
#include "app/commandline.h"
#include "app/deletecommand.h"
#include "app/editcommand.h"
#include "app/exportimport.h"
#include "app/ownfiles.h"
#include "app/taskcommands.h"
#include "app/tasklisting.h"
#include "app/run/runassembly.h"
#include "app/windowedrun.h"
#include "platform/files/settingslocation.h"
#include "platform/loop/epollloop.h"
#include "platform/launch/processinfo.h"
#include "platform/text/shown.h"
#include "platform/text/translation.h"
#include "store/appstate.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

bool isSet(const char *name)
{
    const char *value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Without any of these Qt would abort with a message about platform plugins.
bool hasDisplay()
{
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM");
}

// The same run as the window's, with the task list in memory. Only one copy schedules the
// tasks of a settings file; a second one ends at once. It waits on the kernel's own loop, so
// the program links no toolkit; the notices bring theirs, where a session bus answers.
int runWindowless(const std::string &appDir, const quill::SettingsLocation &settings)
{
    quill::EpollLoop loop;
    if (!loop.error().empty()) {
        std::fprintf(stderr, "quillmorrow: %s\n", quill::shown(loop.error()).c_str());
        return 1;
    }
    quill::RunAssembly run(loop, {appDir, settings, std::nullopt, {}});
    if (const auto refused = run.refusal())
        return *refused;
    return loop.run();
}

int runWindowed(const WindowedStart &start)
{
    if (!hasDisplay()) {
        const std::string noDisplay = quill::translated(
            "quill::main", QT_TRANSLATE_NOOP("quill::main", "no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                                                            "start it as \"quillmorrow invisible\" to run without a window."));
        std::fprintf(stderr, "quillmorrow: %s\n", noDisplay.c_str());
        return 2;
    }
    void *handle = ::dlopen(quill::ownFilePath(start.appDir, kWindowModuleName).c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto run = handle ? reinterpret_cast<WindowedRun>(::dlsym(handle, kWindowedRunSymbol))
                            : nullptr;
    if (!run) {
        const char *why = ::dlerror();
        const std::string cannotOpen = quill::translated(
            "quill::main", QT_TRANSLATE_NOOP("quill::main", "cannot open its window: %1"));
        std::fprintf(stderr, "quillmorrow: %s\n", quill::withArgs(cannotOpen, {quill::shown(why ? why : "")}).c_str());
        return 2;
    }
    return run(start);
}

// Status 1 when standard output cannot take the text (a full disk, a closed pipe).
int print(const std::string &text)
{
    return std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
}

// Answers --help and --version, refuses a bad option; nothing when the program is to run.
std::optional<int> answerCommandLine(const quill::CommandLine &line)
{
    using Action = quill::CommandLine::Action;
    switch (line.action) {
    case Action::help:
        return print(quill::usageText());
    case Action::version:
        return print(quill::versionText());
    case Action::refuse:
        std::fputs(quill::shownLine(line.error).c_str(), stderr);
        return 2;
    case Action::run:
    case Action::list:
    case Action::pause:
    case Action::resume:
    case Action::runTask:
    case Action::stopTask:
    case Action::edit:
    case Action::add:
    case Action::deleteTask:
    case Action::exportTasks:
    case Action::importTasks:
        break;
    }
    return std::nullopt;
}

// The commands on the tasks, which need no display and take no part in scheduling.
std::optional<int> actOnTasks(const quill::CommandLine &line, const quill::SettingsLocation &settings,
                              const std::string &appDir)
{
    using Action = quill::CommandLine::Action;
    quill::AppState state;
    state.AppDir = quill::withTrailingSlash(appDir);
    state.settings = settings;
    switch (line.action) {
    case Action::list:
        return quill::listTasks(settings, appDir, line.json, line.taskName);
    case Action::pause:
    case Action::resume:
        return quill::setPausedFromCommandLine(state.settingsFile(), line.taskName,
                                               line.action == Action::pause);
    case Action::runTask:
        return quill::runFromCommandLine(state.settingsFile(), line.taskName, appDir);
    case Action::stopTask:
        return quill::stopFromCommandLine(state.settingsFile(), line.taskName);
    case Action::edit:
        return quill::editSettingsFile(settings);
    case Action::add:
        return quill::addTaskFromCommandLine(settings, line.taskName, line.newTask);
    case Action::deleteTask:
        return quill::deleteTaskFromCommandLine(state.settingsFile(), line.taskName);
    case Action::exportTasks:
        return quill::exportTasks(settings, appDir);
    case Action::importTasks:
        return quill::importTasks(settings, line.importFile);
    default:
        return std::nullopt;
    }
}

}  // namespace

int main(int argc, char **argv)
{
    // A reader of our output that goes away (a closed terminal, a pager that quit) must not end
    // the scheduler: a write then just fails. Started programs get the default back (spawnsetup.h).
    std::signal(SIGPIPE, SIG_IGN);
    const std::optional<std::string> appDir = quill::executableDirectory();
    if (appDir)
        quill::useOwnTranslations(quill::withTrailingSlash(*appDir));
    const quill::CommandLine line = quill::parseCommandLine(argc, argv);
    if (const auto status = answerCommandLine(line))
        return *status;
    if (!appDir) {
        std::fputs("quillmorrow: cannot tell which folder the program is in (/proc/self/exe "
                   "cannot be read); it will not take its files from the current folder.\n",
                   stderr);
        return 2;
    }
    const quill::SettingsLocation settings = quill::locateSettingsFile(*appDir, line.settingsFile);
    if (const auto status = actOnTasks(line, settings, *appDir))
        return *status;
    if (line.invisible)
        return runWindowless(*appDir, settings);
    return runWindowed({argv[0], *appDir, settings});
}
