#pragma once
// Reports that one file changed on disk (the settings file, or the history), once per burst of
// changes: a save makes several events (a temporary file, its rename, a close) and one reload
// serves them all. Its mode and its folder's count as changes too (platform/files/filewatch.h).
// The event loop waits on the kernel's notice, so watching costs nothing while nothing changes.

#include "platform/files/filewatch.h"
#include "platform/loop/eventloop.h"

#include <functional>
#include <memory>
#include <string>

namespace quill {

class FileChangeWatch {
public:
    using Changed = std::function<void()>;

    // Watches from now on; what changes before onChanged() is set is told to it once the loop
    // runs.
    FileChangeWatch(EventLoop &loop, const std::string &file, Changed onChanged = {});
    FileChangeWatch(const FileChangeWatch &) = delete;
    FileChangeWatch &operator=(const FileChangeWatch &) = delete;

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
