#include "app/notices/noticesmodule.h"

#include "app/notices/desktopnotices.h"

namespace quill {

extern "C" __attribute__((visibility("default"))) void quillStartNotices(const NoticesStart &start)
{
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
