#pragma once
// Reports that the settings file changed on disk, once per burst of changes: a save makes
// several events (a temporary file, its rename, a close) and one reload serves them all. The
// event loop waits on the kernel's notice, so watching costs nothing while nothing changes.

#include "platform/files/filewatch.h"
#include "platform/loop/eventloop.h"

#include <functional>
#include <memory>
#include <string>

namespace quill {

class SettingsWatch {
public:
    using Changed = std::function<void()>;

    // Watches from now on; what changes before onChanged() is set is told to it once the loop
    // runs.
    SettingsWatch(EventLoop &loop, const std::string &settingsFile, Changed onChanged = {});
    SettingsWatch(const SettingsWatch &) = delete;
    SettingsWatch &operator=(const SettingsWatch &) = delete;

    // Called soon after the last change of a burst; the file is then read as it stands.
    void onChanged(Changed changed) { changed_ = std::move(changed); }

    // Why the file cannot be watched; empty when it is.
    const std::string &error() const { return watch_.error(); }

private:
    void onEvents();
    void settled();

    EventLoop &loop_;
    FileWatch watch_;
    Changed changed_;
    std::unique_ptr<EventLoop::Handle> events_;
    std::unique_ptr<EventLoop::Handle> settle_;
};

}  // namespace quill
