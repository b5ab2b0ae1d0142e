#pragma once
// A lock that one process at a time holds: flock on a file only the user can make (a regular
// file of the user's own, reached without a link). The
// kernel drops it when the holder ends, however it ends (SIGKILL too), so a copy that died
// never keeps the next one out. No Qt.
//
// The holder keeps a short record in the file for the others: its process id, and the start
// of the last minute it handled, so that a copy taking over neither repeats nor skips one.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quill {

struct LockRecord {
    int pid = 0;                                            // 0: nothing recorded
    std::optional<std::chrono::sys_seconds> handledMinute;  // the instant that minute began
    bool operator==(const LockRecord &) const = default;
};

// The record as the file holds it, always kLockRecordSize bytes; text that is not a record
// reads as an empty one.
inline constexpr std::size_t kLockRecordSize = 64;
std::string formatLockRecord(const LockRecord &record);
LockRecord parseLockRecord(std::string_view text);

class InstanceLock {
public:
    // Opens the lock file, creating it (mode 0600) when missing; error() says why it could not
    // (a link, a FIFO or another user's file there is not opened for a lock).
    explicit InstanceLock(std::string path);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    bool isOpen() const { return fd_ >= 0; }
    const std::string &error() const { return error_; }
    bool held() const { return held_; }

    // Takes the lock when it is free, without waiting, and records this process as its holder.
    bool tryAcquire();

    // Waits for the lock in a thread of its own. Once the lock is had, readyFd() becomes
    // readable and finishAcquire() completes the take-over as tryAcquire() would.
    void acquireInBackground();
    int readyFd() const { return readyFd_; }
    bool finishAcquire();

    // What the holder recorded (a holder that just ended leaves its record behind).
    LockRecord record() const;
    // For the holder: the minute handled last.
    void recordHandledMinute(std::chrono::sys_seconds minute);

private:
    void becomeHolder();
    void write(const LockRecord &record);

    std::string path_;
    std::string error_;
    int fd_ = -1;
    int readyFd_ = -1;
    bool held_ = false;
};

}  // namespace quill
