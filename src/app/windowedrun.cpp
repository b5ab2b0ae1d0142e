#include "app/windowedrun.h"

#include "app/displayfailure.h"
#include "app/ownfiles.h"
#include "app/run/notices.h"
#include "app/run/qteventloop.h"
#include "app/run/runassembly.h"
#include "app/run/warning.h"
#include "app/filechangewatch.h"
#include "app/translations/qttranslations.h"
#include "app/windowturn.h"
#include "platform/text/translation.h"
#include "store/appstate.h"
#include "store/history.h"
#include "ui/SCHED/failuremarks.h"
#include "ui/SCHED/frmscriptcfg.h"
#include "ui/SCHED/tasktray.h"
#include "ui/messagebox.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The window still lists and edits the tasks; the message says why none will start from it.
void tellNoScheduling(QWidget &window, const std::string &why)
{
    quill::openMessageBox(&window, QString::fromStdString(quill::translatedMessage("quill::checks", why)) + QStringLiteral("\n\n") + QCoreApplication::translate("quill::windowedRun", "This window does not start any task."));
}

std::string qtTranslated(const char *context, const char *text)
{
    return QCoreApplication::translate(context, text).toStdString();
}

// The main window as the run sees it.
class WindowOfTheRun : public quill::RunWindow {
public:
    WindowOfTheRun(quill::AppState &state, quill::RunServices &services)
        : window(state, services.policy, services.clock)
    {
    }

    quill::TaskListView &taskList() override { return window; }
    void loaded(const std::vector<quill::LoadProblem> &problems) override
    {
        window.showStartUpProblems(problems);
    }
    void reload() override { window.refreshTasks(); }
    void takeSchedule(quill::SchedulingTick &tick, quill::MinuteTimer &tmrSched) override
    {
        window.setSchedule(tick, tmrSched);
    }
    void showTask(int taskNo) override { window.showTask(taskNo); }
    void showMessage(const std::string &text) override
    {
        quill::openMessageBox(&window, QString::fromStdString(text));
    }

    quill::frmScriptcfg window;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) int quillRunWindowed(const WindowedStart &start)
{
    // The toolkit is told which displays to try, and in which order; it gets no other argument.
    const quill::DisplayEnvironment displays = quill::displayEnvironment();
    if (const std::string refusal = quill::unreachableDisplay(displays); !refusal.empty()) {
        std::fputs(refusal.c_str(), stderr);
        return 2;
    }
    std::string platforms = quill::platformsToTry(displays);
    std::string platformOption = "-platform";
    std::vector<char *> argv{start.programName};
    if (!platforms.empty())
        argv.insert(argv.end(), {platformOption.data(), platforms.data()});
    int argc = static_cast<int>(argv.size());
    argv.push_back(nullptr);
    // Before the toolkit, whose own parts would wait for a silent bus for ever.
    const quill::SessionBus bus = quill::keepAwayFromAnUnusableBus();
    std::optional<QApplication> app;
    {
        quill::DisplayFailureGuard displayFailure;
        app.emplace(argc, argv.data());
        displayFailure.opened(QGuiApplication::platformName().toStdString());
    }
    // The windows' texts, the store's through the same translators, and Qt's own dialogs.
    const auto translators =
        quill::loadTranslators(quill::translationsFolder(start.appDir), quill::wantedLanguages());
    for (const auto &translator : translators)
        app->installTranslator(translator.get());
    quill::setTranslator(qtTranslated);
    quill::QtEventLoop loop;
    quill::WindowTurn turn = quill::takeWindowTurn(start.settings);
    if (turn.exitStatus)
        return *turn.exitStatus;
    quill::warnIfSet(turn.warning);
    quill::frmScriptcfg *window = nullptr;
    quill::RunAssembly run(loop, {start.appDir, start.settings, bus, [&window](quill::AppState &state, quill::RunServices &services) {
                                      auto made = std::make_unique<WindowOfTheRun>(state, services);
                                      window = &made->window;
                                      return made;
                                  }});
    quill::WindowRequests requests(loop, turn.listener,
                                   {[window] { window->bringToFront(); },
                                    [window](int taskNo) { window->showTask(taskNo); }});
    // The marks of failed starts follow the history, whichever copy writes it.
    quill::FileChangeWatch historyWatch(loop, quill::historyFileFor(run.state().settingsFile()),
                                        [window] { window->failureMarks()->scheduleRefresh(); });
    quill::TaskTray tray(*window, run.services().clock);
    window->show();
    if (!run.role().canSchedule())
        tellNoScheduling(*window, run.role().error());
    // For the start-up benchmark (bench/resources.sh): leave once the loop has taken the window.
    const char *quitAfterStart = std::getenv("QUILL_QUIT_AFTER_START");
    if (quitAfterStart && *quitAfterStart)
        loop.post([&loop] { loop.quit(0); });
    return loop.run();
}
