#include "app/run/notices.h"

#include "app/notices/noticesmodule.h"
#include "app/ownfiles.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <sys/stat.h>

namespace quill {

bool sessionBusExpected()
{
    const char *address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0')
        return true;
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    return runtime != nullptr && *runtime == '/'
        && ::stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// A module that is missing or does not load is said; the run goes on without notices.
bool startNotices(HistoryRecorder &recorder, const std::string &settingsFile,
                  const std::string &appDir, std::function<void(int taskNo)> showTask,
                  QObject *parent, std::function<void(bool)> shown)
{
    if (!sessionBusExpected())
        return false;
    void *module = ::dlopen(ownFilePath(appDir, kNoticesModuleName).c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto start = module ? reinterpret_cast<StartNotices>(::dlsym(module, kStartNoticesSymbol))
                              : nullptr;
    if (start == nullptr) {
        std::fprintf(stderr, "quillmorrow: no desktop notices: %s\n", ::dlerror());
        return false;
    }
    start({&recorder, settingsFile, std::move(showTask), parent, std::move(shown)});
    return true;
}

}  // namespace quill
