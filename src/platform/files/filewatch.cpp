#include "platform/files/filewatch.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/inotify.h>
#include <unistd.h>

namespace quill {
namespace {

// IN_ATTRIB: a change of the file's or the folder's mode or owner changes whether the file may
// be used, with no change of what it holds.
constexpr std::uint32_t kFolderEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE
    | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ATTRIB
    | IN_ONLYDIR;
constexpr std::uint32_t kFileEvents = IN_CLOSE_WRITE | IN_ATTRIB;
// Above a missing folder only its coming matters; the watch then moves down.
constexpr std::uint32_t kAncestorEvents = IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF
    | IN_ONLYDIR;

std::string nearestExistingFolder(std::filesystem::path folder)
{
    // With an error code, a folder that cannot be examined counts as missing instead of throwing.
    // For /a/b/c with only /a present, the loop steps from c to b to a; the root has no relative
    // path, which ends it.
    std::error_code ec;
    while (!std::filesystem::is_directory(folder, ec) && folder.has_relative_path())
        folder = folder.parent_path();
    return folder.string();
}

}  // namespace

FileWatch::FileWatch(std::string file) : file_(std::move(file))
{
    const std::filesystem::path path = std::filesystem::absolute(file_).lexically_normal();
    folder_ = path.parent_path().string();
    name_ = path.filename().string();
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0)
        error_ = std::string("Cannot watch the settings file: ") + std::strerror(errno);
    else
        arm();
}

FileWatch::~FileWatch()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// Adding a watch that exists returns the same one, so arming again after every event is
// cheap; it picks up a new file after a rename and a folder that has just appeared.
void FileWatch::arm()
{
    const std::string existing = nearestExistingFolder(folder_);
    watchingFolder_ = existing == folder_;
    const int folderWatch =
        ::inotify_add_watch(fd_, existing.c_str(), watchingFolder_ ? kFolderEvents : kAncestorEvents);
    // A new number means the watched folder changed, so the old watch goes, or its events would
    // keep arriving.
    if (folderWatch_ >= 0 && folderWatch != folderWatch_)
        ::inotify_rm_watch(fd_, folderWatch_);
    folderWatch_ = folderWatch;
    // This gives -1 while the file is missing; the folder watch then reports its coming.
    fileWatch_ = watchingFolder_ ? ::inotify_add_watch(fd_, file_.c_str(), kFileEvents) : -1;
}

bool FileWatch::takeEvents()
{
    alignas(inotify_event) char buffer[4096];
    bool concerned = false;
    ssize_t n;
    while (fd_ >= 0 && (n = ::read(fd_, buffer, sizeof buffer)) > 0) {
        for (char *p = buffer; p < buffer + n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(p);
            const bool aboutFolder =
                watchingFolder_ && event->wd == folderWatch_ && event->len == 0;
            const bool aboutFile = event->wd == fileWatch_ || aboutFolder
                || (event->len > 0 && (!watchingFolder_ || name_ == event->name))
                || (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_Q_OVERFLOW));
            concerned = concerned || aboutFile;
            p += sizeof(inotify_event) + event->len;
        }
    }
    if (concerned)
        arm();
    return concerned;
}

}  // namespace quill
