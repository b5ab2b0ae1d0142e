#include "app/run/runservices.h"

#include "app/ownfiles.h"
#include "store/history.h"

namespace quill {

RunServices::RunServices(EventLoop &loop, const std::string &appDir, const std::string &settingsFile)
    : launcherWatch(loop, launcher),
      recorder(launcher, HistoryFile(historyFileFor(settingsFile)), clock)
{
    launcher.setClock(clock);
    launcher.setStarter(ownFilePath(appDir, kStarterName));
    launcher.setWindowStyler(&windowStyles);
    launcher.setEndListener([this](const ProgramEnd &end) { recorder.recordEnd(end); });
    launcher.setOutputFolder(outputFolderFor(settingsFile));
    launcher.setSettingsFolder(settingsFolderOf(settingsFile));
    launcher.setOutcomeListener([this](const LaunchRequest &request, const LaunchResult &result) {
        recorder.recordOutcome(request, result);
    });
}

}  // namespace quill
