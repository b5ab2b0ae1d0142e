/*
 * Remembers the last verdict on the settings file and speaks only when check() finds a different
 * one. A refusal is logged, shown in the window and kept in `unnoticed_` until a notice function
 * is there to tell it. A return to use is logged only, and drops a refusal still waiting.
 */
#include "app/run/trustreport.h"

#include "app/run/warning.h"
#include "platform/files/errorlog.h"
#include "platform/ini/profile.h"
#include "platform/instance/settingsplace.h"
#include "platform/text/shown.h"
#include "platform/text/translation.h"

#include <filesystem>

namespace quill {
namespace {

constexpr const char *kContext = "quill::trust";

// A refused file reads as empty: what the user said in it while it was trusted still holds.
bool noticesWanted(const std::string &settingsFile)
{
    return GetPrivateProfileInt("General", "Notify", 1, settingsFile) != 0;
}

}  // namespace

// The later initialisers read the member, not the moved-from parameter; it is declared first and
// so is set first.
SettingsTrustReport::SettingsTrustReport(std::string settingsFile)
    : settingsFile_(std::move(settingsFile)), refused_(!settingsTrust(settingsFile_)),
      noticeWanted_(noticesWanted(settingsFile_))
{
}

bool SettingsTrustReport::check()
{
    const SettingsTrust trust = settingsTrust(settingsFile_);
    // Two checks of a file that stays refused give one message: the second finds `refused_` true
    // and takes neither branch.
    if (!trust && !refused_) {
        const std::string why = translatedMessage(kContext, trust.error) + " "
            + translated(kContext, QT_TRANSLATE_NOOP("quill::trust", "No task starts from it until nobody else can change it."));
        say(why, true);
        unnoticed_ = why;
        tellUnnoticed();
    } else if (trust && refused_) {
        say(withArgs(translated(kContext, QT_TRANSLATE_NOOP("quill::trust", "The settings file %1 is used again.")),
                     {settingsFile_}),
            false);
        unnoticed_.clear();
    }
    refused_ = !trust;
    // Reading a refused file here would give the default 1 and lose the user's Notify=0.
    if (trust)
        noticeWanted_ = noticesWanted(settingsFile_);
    return !refused_;
}

void SettingsTrustReport::setNotice(Notice notice)
{
    notice_ = std::move(notice);
    tellUnnoticed();
}

// The log writes to standard error itself when it cannot take the line.
void SettingsTrustReport::say(const std::string &text, bool inWindow) const
{
    if (appendLogLine(text))
        warnIfSet(text);
    if (inWindow && showInWindow_)
        showInWindow_(text);
}

void SettingsTrustReport::tellUnnoticed()
{
    if (!notice_ || unnoticed_.empty())
        return;
    const std::string fileName = std::filesystem::path(settingsFile_).filename().string();
    if (noticeWanted_)
        notice_(shown(withArgs(translated(kContext, QT_TRANSLATE_NOOP("quill::trust", "Quillmorrow does not use %1")),
                               {fileName})),
                shown(unnoticed_));
    // Cleared even when Notify=0 kept the notice back, so a later setNotice() does not bring it
    // up.
    unnoticed_.clear();
}

}  // namespace quill
