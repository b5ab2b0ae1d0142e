/*
 * Starts the desktop notices and hands back an object whose destruction ends them.
 * quillStartNotices() sees to an application object first, then installs the translators, makes
 * the notices and connects the recorder's failures to them. An application object made here runs
 * on start.loop, which is detached again when the notices end.
 */
#include "app/notices/noticesmodule.h"

#include "app/notices/desktopnotices.h"
#include "app/notices/loopdispatcher.h"
#include "app/translations/qttranslations.h"
#include "platform/text/translation.h"

#include <QCoreApplication>

namespace quill {
namespace {

// For a process without an application object: one made here, once, whose events wait on the
// run's loop. It is kept for the process's life, as the bus library's thread is.
LoopDispatcher *applicationOnTheRunsLoop()
{
    static LoopDispatcher *const dispatcher = [] {
        auto *made = new LoopDispatcher;
        // Must come before the application object is made, which would otherwise make a dispatcher
        // of its own.
        QCoreApplication::setEventDispatcher(made);
        // Static because QCoreApplication refers to argc and argv for as long as it lives.
        static int argc = 1;
        static char name[] = "quillmorrow";
        static char *argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
        return made;
    }();
    return dispatcher;
}

class Started final : public RunningNotices {
public:
    Started(HistoryRecorder *recorder, DesktopNotices *notices, LoopDispatcher *dispatcher)
        : recorder_(recorder), notices_(notices), dispatcher_(dispatcher)
    {
    }
    ~Started() override
    {
        // The listener holds a bare pointer to the notices, so it goes first; the dispatcher keeps
        // its loop until they are deleted.
        recorder_->setFailureListener({});
        delete notices_;
        if (dispatcher_)
            dispatcher_->attach(nullptr);
    }
    Started(const Started &) = delete;
    Started &operator=(const Started &) = delete;

private:
    HistoryRecorder *recorder_;
    DesktopNotices *notices_;
    // Null when the process already had an application object; then there is no loop to detach.
    LoopDispatcher *dispatcher_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) RunningNotices *quillStartNotices(const NoticesStart &start)
{
    LoopDispatcher *dispatcher = nullptr;
    if (!QCoreApplication::instance()) {
        dispatcher = applicationOnTheRunsLoop();
        dispatcher->attach(start.loop);
    }
    // The notices' texts in the user's language, whichever run loaded the module.
    static const auto translators = loadTranslators(start.translations, wantedLanguages());
    // Installed once per process; the application keeps bare pointers, so the list above is static
    // as well.
    static bool installed = false;
    if (!installed)
        for (const auto &translator : translators)
            QCoreApplication::installTranslator(translator.get());
    installed = true;
    auto *notices = new DesktopNotices(QDBusConnection::sessionBus(), start.settingsFile, start.showTask);
    if (start.shown)
        notices->setShownListener(start.shown);
    start.recorder->setFailureListener([notices](const TaskFailure &f) { notices->failed(f); });
    if (start.plainNotice)
        *start.plainNotice = [notices](const std::string &summary, const std::string &body) {
            notices->tell(summary, body);
        };
    return new Started(start.recorder, notices, dispatcher);
}

}  // namespace quill
