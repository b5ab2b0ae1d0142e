#include "app/notices/noticesmodule.h"

#include "app/notices/desktopnotices.h"
#include "app/translations/qttranslations.h"
#include "platform/text/translation.h"

#include <QCoreApplication>

namespace quill {

extern "C" __attribute__((visibility("default"))) void quillStartNotices(const NoticesStart &start)
{
    // The notices' texts in the user's language, whichever run loaded the module.
    static const auto translators = loadTranslators(start.translations, wantedLanguages());
    static bool installed = false;
    if (!installed && QCoreApplication::instance())
        for (const auto &translator : translators)
            QCoreApplication::installTranslator(translator.get());
    installed = true;
    auto *notices = new DesktopNotices(QDBusConnection::sessionBus(), start.settingsFile,
                                       start.showTask, start.parent);
    if (start.shown)
        notices->setShownListener(start.shown);
    start.recorder->setFailureListener([notices](const TaskFailure &f) { notices->failed(f); });
    if (start.plainNotice)
        *start.plainNotice = [notices](const std::string &summary, const std::string &body) {
            notices->tell(summary, body);
        };
}

}  // namespace quill
