#include "app/run/trustreport.h"

#include "app/run/warning.h"
#include "platform/files/errorlog.h"
#include "platform/instance/settingsplace.h"

namespace quill {

SettingsTrustReport::SettingsTrustReport(std::string settingsFile)
    : settingsFile_(std::move(settingsFile)), refused_(!settingsTrust(settingsFile_))
{
}

bool SettingsTrustReport::check()
{
    const SettingsTrust trust = settingsTrust(settingsFile_);
    if (!trust && !refused_)
        say(trust.error + " No task starts from it until nobody else can change it.", true);
    else if (trust && refused_)
        say("The settings file " + settingsFile_ + " is used again.", false);
    refused_ = !trust;
    return !refused_;
}

// The log writes to standard error itself when it cannot take the line.
void SettingsTrustReport::say(const std::string &text, bool inWindow) const
{
    if (appendLogLine(text))
        warnIfSet(text);
    if (inWindow && showInWindow_)
        showInWindow_(text);
}

}  // namespace quill
