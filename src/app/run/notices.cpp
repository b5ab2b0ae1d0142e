#include "app/run/notices.h"

#include "app/notices/noticesmodule.h"
#include "app/ownfiles.h"
#include "app/run/trustreport.h"
#include "app/run/warning.h"
#include "platform/launch/processinfo.h"
#include "platform/text/shown.h"

#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace quill {

SessionBus keepAwayFromAnUnusableBus()
{
    SessionBus bus = checkSessionBus();
    if (bus.state == SessionBus::State::silent)
        warnIfSet(bus.message + "; no desktop notices, and the window does without the bus");
    // An address of no known kind fails the bus library at once.
    if (bus.state != SessionBus::State::answers)
        setVariableForThisProcessOnly("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    return bus;
}

// A module that is missing or does not load is said; the run goes on without notices.
std::unique_ptr<RunningNotices> startNotices(const SessionBus &bus, const NoticesFor &start,
                                             EventLoop &loop)
{
    if (bus.state != SessionBus::State::answers)
        return nullptr;
    void *module =
        ::dlopen(ownFilePath(start.appDir, kNoticesModuleName).c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto startModule = module
        ? reinterpret_cast<StartNotices>(::dlsym(module, kStartNoticesSymbol))
        : nullptr;
    if (startModule == nullptr) {
        const char *why = ::dlerror();
        std::fprintf(stderr, "quillmorrow: no desktop notices: %s\n",
                     shown(why ? why : "").c_str());
        return nullptr;
    }
    PlainNotice plainNotice;
    std::unique_ptr<RunningNotices> notices(
        startModule(NoticesStart{&start.recorder, start.settingsFile, start.showTask, &loop,
                                 start.shownChanged, &plainNotice, translationsFolder(start.appDir)}));
    if (start.trust && plainNotice)
        start.trust->setNotice(std::move(plainNotice));
    return notices;
}

NoticesOnceTheBusAnswers::NoticesOnceTheBusAnswers(EventLoop &loop, NoticesFor start)
    : loop_(loop), start_(std::move(start))
{
    // Close-on-exec, so that the programs the scheduler starts do not inherit the pipe.
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    answered_ = loop.whenReadable(wake_[0], [this] { checked(); });
    check_ = std::thread([this] {
        bus_ = checkSessionBus();
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(wake_[1], &byte, 1);
    });
}

// An answer still to come is dropped with the watch.
NoticesOnceTheBusAnswers::~NoticesOnceTheBusAnswers()
{
    if (check_.joinable())
        check_.join();
    answered_.reset();
    notices_.reset();
    for (const int fd : wake_)
        if (fd >= 0)
            ::close(fd);
}

// The thread wrote its answer before its byte; it is ended (joined) before the answer is read.
void NoticesOnceTheBusAnswers::checked()
{
    answered_.reset();
    check_.join();
    if (bus_.state == SessionBus::State::silent)
        warnIfSet(bus_.message + "; no desktop notices");
    notices_ = startNotices(bus_, start_, loop_);
}

}  // namespace quill
