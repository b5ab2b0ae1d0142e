#pragma once
// Tells when a file may have changed on disk: written in place and closed, replaced by a
// rename (as every save of the settings file is), created or removed, or when its mode or
// owner or its folder's changed. It watches the file's
// folder, since a rename puts a new file in the old one's place, and the file itself, for a
// file that is a link to one elsewhere. While the folder is missing it watches the nearest
// folder above it that exists, and moves down as the folders appear. No Qt.

#include <string>

namespace quill {

class FileWatch {
public:
    explicit FileWatch(std::string file);
    ~FileWatch();
    FileWatch(const FileWatch &) = delete;
    FileWatch &operator=(const FileWatch &) = delete;

    // Readable when events wait; -1 when the system gave no watch (error() says why).
    int fd() const { return fd_; }
    const std::string &error() const { return error_; }

    // Reads every waiting event, without blocking; true when one may concern the file.
    bool takeEvents();

private:
    void arm();

    std::string file_;
    std::string folder_;
    std::string name_;
    std::string error_;
    int fd_ = -1;
    int folderWatch_ = -1;
    int fileWatch_ = -1;
    bool watchingFolder_ = false;  // the file's own folder, not one above it
};

}  // namespace quill
