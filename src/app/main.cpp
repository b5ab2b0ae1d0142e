// Quillmorrow's entry: the windowed run, or with the single word "invisible" the windowless
// run, which needs no display and so also works over ssh or as a user service.

#include "app/programendwatch.h"
#include "app/quitonsignal.h"
#include "app/windowedrun.h"
#include "platform/clock.h"
#include "platform/posixlauncher.h"
#include "platform/processinfo.h"
#include "scheduler/tick.h"
#include "store/appstate.h"
#include "store/tasklistview.h"
#include "ui/SCHED/secondtimer.h"
#include "ui/SCHED/startup.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <string>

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

// The same start-up and the same one-second tick as the window, with the task list in memory.
int runWindowless(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    quill::QuitOnSignal quitOnSignal;
    quill::AppState state;
    quill::PlainTaskList list;
    quill::startUp(state, list, quill::executableDirectory());
    quill::SystemClock clock;
    quill::PosixLauncher launcher;
    quill::ProgramEndWatch programEndWatch(launcher);
    quill::SchedulingTick tick(state, list, clock, launcher);
    quill::SecondTimer tmrSched;
    QObject::connect(&tmrSched, &quill::SecondTimer::timeout, &tmrSched, [&] { tick.onTimer(); });
    return app.exec();
}

int runWindowed(int argc, char **argv)
{
    if (!hasDisplay()) {
        std::fputs("quillmorrow: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                   "start it as \"quillmorrow invisible\" to run without a window.\n",
                   stderr);
        return 2;
    }
    const std::string module = quill::executableDirectory() + kWindowModuleName;
    void *handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto run = handle ? reinterpret_cast<WindowedRun>(::dlsym(handle, kWindowedRunSymbol))
                            : nullptr;
    if (!run) {
        std::fprintf(stderr, "quillmorrow: cannot open its window: %s\n", ::dlerror());
        return 2;
    }
    return run(argc, argv);
}

}  // namespace

int main(int argc, char **argv)
{
    if (quill::isInvisibleArgument(argc, argv))
        return runWindowless(argc, argv);
    return runWindowed(argc, argv);
}
