#include "app/run/notices.h"

#include "app/notices/noticesmodule.h"
#include "app/ownfiles.h"
#include "app/run/trustreport.h"
#include "app/run/warning.h"
#include "platform/launch/processinfo.h"
#include "platform/text/shown.h"

#include <cstdio>
#include <dlfcn.h>

namespace quill {

SessionBus keepAwayFromASilentBus()
{
    SessionBus bus = checkSessionBus();
    if (bus.state == SessionBus::State::silent) {
        warnIfSet(bus.message + "; no desktop notices, and the window does without the bus");
        // An address of no known kind fails the bus library at once.
        setVariableForThisProcessOnly("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    }
    return bus;
}

// A module that is missing or does not load is said; the run goes on without notices.
bool startNotices(const SessionBus &bus, const NoticesFor &start, QObject *parent)
{
    if (bus.state != SessionBus::State::answers)
        return false;
    void *module =
        ::dlopen(ownFilePath(start.appDir, kNoticesModuleName).c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto startModule = module
        ? reinterpret_cast<StartNotices>(::dlsym(module, kStartNoticesSymbol))
        : nullptr;
    if (startModule == nullptr) {
        const char *why = ::dlerror();
        std::fprintf(stderr, "quillmorrow: no desktop notices: %s\n",
                     shown(why ? why : "").c_str());
        return false;
    }
    PlainNotice plainNotice;
    startModule(NoticesStart{&start.recorder, start.settingsFile, start.showTask, parent,
                             start.shownChanged, &plainNotice, translationsFolder(start.appDir)});
    if (start.trust && plainNotice)
        start.trust->setNotice(std::move(plainNotice));
    return true;
}

NoticesOnceTheBusAnswers::NoticesOnceTheBusAnswers(NoticesFor start, QObject *parent)
    : QObject(parent), start_(std::move(start))
{
    check_ = std::thread([this] {
        const SessionBus bus = checkSessionBus();
        QMetaObject::invokeMethod(this, [this, bus] { checked(bus); }, Qt::QueuedConnection);
    });
}

// An answer still to come is dropped with this object's posted events.
NoticesOnceTheBusAnswers::~NoticesOnceTheBusAnswers() { check_.join(); }

void NoticesOnceTheBusAnswers::checked(const SessionBus &bus)
{
    if (bus.state == SessionBus::State::silent)
        warnIfSet(bus.message + "; no desktop notices");
    startNotices(bus, start_, parent());
}

}  // namespace quill
