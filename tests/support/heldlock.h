#pragma once
// Holds a file's flock with a descriptor of its own, as another process would.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

#include "platform/ini/profile.h"

namespace quill::test {

class HeldLock {
public:
    explicit HeldLock(const std::string &path, int flags = O_RDWR | O_CREAT)
        : fd_(::open(path.c_str(), flags | O_CLOEXEC, 0600))
    {
        EXPECT_GE(fd_, 0) << path;
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0) << path;
    }
    HeldLock(const HeldLock &) = delete;
    HeldLock &operator=(const HeldLock &) = delete;
    ~HeldLock() { release(); }
    void release()
    {
        if (fd_ >= 0)
            ::close(std::exchange(fd_, -1));
    }

private:
    int fd_;
};

// The save lock of the settings file `file`, held as another copy of the program would hold it.
inline std::string saveLockOf(const std::string &file)
{
    const SaveLockFile lock = saveLockFile(file);
    EXPECT_TRUE(lock) << lock.error;
    return lock.path;
}

}  // namespace quill::test
