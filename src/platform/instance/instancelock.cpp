#include "platform/instance/instancelock.h"

#include "platform/files/regularfile.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace quill {
namespace {

// Blocks until the lock is had through `lockFd` (a duplicate: the lock belongs to the open
// file, which the owner's descriptor shares), then signals `readyFd`. Both descriptors are
// the thread's own, so the owner may close its own at any time.
void waitForLock(int lockFd, int readyFd)
{
    int result;
    do
        result = ::flock(lockFd, LOCK_EX);
    while (result != 0 && errno == EINTR);
    if (result == 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(readyFd, &one, sizeof one);
    }
    ::close(lockFd);
    ::close(readyFd);
}

}  // namespace

std::string formatLockRecord(const LockRecord &record)
{
    char text[kLockRecordSize + 1];
    const long long minute =
        record.handledMinute ? record.handledMinute->time_since_epoch().count() : -1;
    std::snprintf(text, sizeof text, "pid %d\nminute %lld\n", record.pid, minute);
    std::string padded(text);
    padded.resize(kLockRecordSize - 1, ' ');
    return padded + "\n";
}

LockRecord parseLockRecord(std::string_view text)
{
    const std::string copy(text.substr(0, kLockRecordSize));
    int pid = 0;
    long long minute = -1;
    if (std::sscanf(copy.c_str(), "pid %d minute %lld", &pid, &minute) != 2 || pid <= 0)
        return {};
    LockRecord record{pid, std::nullopt};
    if (minute >= 0)
        record.handledMinute = std::chrono::sys_seconds(std::chrono::seconds(minute));
    return record;
}

InstanceLock::InstanceLock(std::string path) : path_(std::move(path))
{
    const OwnFile lock = openOwnRegularFile(path_, O_RDWR | O_CREAT, 0600);
    fd_ = lock.fd;
    if (!lock)
        error_ = "Cannot open the lock " + path_ + ": " + lock.error;
}

InstanceLock::~InstanceLock()
{
    if (readyFd_ >= 0)
        ::close(readyFd_);
    if (fd_ >= 0)
        ::close(fd_);
}

bool InstanceLock::tryAcquire()
{
    if (!held_ && fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0)
        becomeHolder();
    return held_;
}

// The thread is left to itself: it ends once it has the lock, or with the process.
void InstanceLock::acquireInBackground()
{
    if (held_ || fd_ < 0 || readyFd_ >= 0)
        return;
    readyFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    const int lockFd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    const int notifyFd = readyFd_ >= 0 ? ::fcntl(readyFd_, F_DUPFD_CLOEXEC, 0) : -1;
    if (lockFd < 0 || notifyFd < 0) {
        error_ = std::string("Cannot wait for the lock: ") + std::strerror(errno);
        for (const int fd : {lockFd, notifyFd})
            if (fd >= 0)
                ::close(fd);
        return;
    }
    std::thread(waitForLock, lockFd, notifyFd).detach();
}

bool InstanceLock::finishAcquire()
{
    std::uint64_t count = 0;
    if (!held_ && readyFd_ >= 0 && ::read(readyFd_, &count, sizeof count) == sizeof count)
        becomeHolder();
    return held_;
}

// The minute of the copy before stays, for this one to carry on from.
void InstanceLock::becomeHolder()
{
    held_ = true;
    if (::ftruncate(fd_, static_cast<off_t>(kLockRecordSize)) != 0)
        error_ = "Cannot write " + path_ + ": " + std::strerror(errno);
    LockRecord mine = record();
    mine.pid = static_cast<int>(::getpid());
    write(mine);
}

LockRecord InstanceLock::record() const
{
    char text[kLockRecordSize];
    const ssize_t n = fd_ >= 0 ? ::pread(fd_, text, sizeof text, 0) : -1;
    return n > 0 ? parseLockRecord(std::string_view(text, static_cast<std::size_t>(n)))
                 : LockRecord{};
}

void InstanceLock::recordHandledMinute(std::chrono::sys_seconds minute)
{
    if (held_)
        write({static_cast<int>(::getpid()), minute});
}

// One write of the whole record at the start of the file, always of the same size: a reader
// never sees the record grow or shrink, and the holder's id stays put while the minute changes.
void InstanceLock::write(const LockRecord &record)
{
    const std::string text = formatLockRecord(record);
    if (::pwrite(fd_, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()))
        error_ = "Cannot write " + path_ + ": " + std::strerror(errno);
}

}  // namespace quill
