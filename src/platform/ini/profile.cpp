#include "platform/ini/profile.h"

#include "platform/files/regularfile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "platform/ini/textcapacity.h"
#include "platform/instance/settingsplace.h"

namespace quill {
namespace {

// Far beyond any real settings file; a bigger one is treated as unreadable rather than slurped.
constexpr off_t kMaxFileSize = 64 * 1024 * 1024;
// From this size on a reader gathers only the lines that count (snapshotProfile).
constexpr std::size_t kGatherLinesFrom = 256 * 1024;

std::string describe(const std::string &what, const std::string &file, int error)
{
    return what + " " + file + ": " + std::strerror(error);
}

// Closes a descriptor on every path out of a function.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

bool writeAll(int fd, const std::string &data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

struct FileText {
    std::string text;
    std::string error;  // why the file could not be read; empty when it was (or is missing)
    explicit operator bool() const { return error.empty(); }
};

FileText unreadable(const std::string &file, const std::string &why)
{
    return {{}, "Could not read " + file + ": " + why};
}

// Reads the whole file, handing it to `take` piece by piece (`sized` first learns the file's
// size); ENOENT is not an error (the file simply has no values yet). Only a file
// settingsTrust() allows is read, judged at this very read, and nothing waits on it. On failure
// `text` stays empty.
template <typename Sized, typename Take>
FileText readPieces(const std::string &file, Sized sized, Take take)
{
    const OwnFile opened = openTrustedSettings(file);
    FileDescriptor fd(opened.fd);
    if (!opened && opened.openErrno == ENOENT)
        return {};
    if (!opened)
        return opened.openErrno == 0 ? FileText{{}, opened.error} : unreadable(file, opened.error);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || info.st_size > kMaxFileSize)
        return unreadable(file, "the file is too large");
    sized(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (off_t total = 0;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return {{}, describe("Could not read", file, errno)};
        if (n == 0)
            return {};
        total += n;
        if (total > kMaxFileSize)
            return unreadable(file, "the file is too large");
        take(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
}

// The whole file's text, for a change that keeps every other byte of it.
FileText readWhole(const std::string &file)
{
    std::string text;
    FileText read = readPieces(
        file,
        [&](std::size_t size) { text.reserve(size); },  // one allocation for the usual file
        [&](std::string_view piece) { text.append(piece); });
    if (read)
        read.text = std::move(text);
    return read;
}

// A symbolic link to the settings file keeps pointing at it: the real file is replaced.
std::string resolvedPath(const std::string &file)
{
    std::error_code ec;
    const auto real = std::filesystem::canonical(file, ec);
    return ec ? file : real.string();
}

std::string folderOf(const std::string &file)
{
    const auto parent = std::filesystem::path(file).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

constexpr std::string_view kTemporaryMark = ".tmp.";

// Temporary files exist only while their writer holds the lock, so one found by a writer that
// holds it now was left by a writer that died before its rename.
void removeLeftoverTemporaries(const std::string &file)
{
    const std::filesystem::path path(file);
    const std::string prefix = path.filename().string() + std::string(kTemporaryMark);
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator(folderOf(file), ec))
        if (entry.path().filename().string().starts_with(prefix))
            std::filesystem::remove(entry.path(), ec);
}

// The process's umask, read without changing it (umask() would, for every thread at once).
mode_t currentUmask()
{
    FileDescriptor fd(::open("/proc/self/status", O_RDONLY | O_CLOEXEC));
    char text[4096];
    const ssize_t n = fd.get() >= 0 ? ::read(fd.get(), text, sizeof text - 1) : -1;
    if (n <= 0)
        return 022;
    text[n] = '\0';
    const char *line = std::strstr(text, "\nUmask:");
    return line ? static_cast<mode_t>(std::strtoul(line + 7, nullptr, 8)) : 022;
}

// A new settings file is the user's alone to write (others may not change the programs it
// starts), whatever the umask allows.
mode_t newFileMode() { return 0644 & ~currentUmask(); }

// mkostemp makes a name no one can guess or make first, and a file only the user can open;
// fchmod then gives it exactly the old file's mode (or a new file's), never more than that.
int createTemporary(std::string &temporary, const struct stat *old)
{
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return fd;
    if (::fchmod(fd, old ? old->st_mode & 07777 : newFileMode()) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        errno = error;
        return -1;
    }
    if (old)
        [[maybe_unused]]
        const int owned = ::fchown(fd, static_cast<uid_t>(-1), old->st_gid);
    return fd;
}

// Writes `text` beside `file` and renames it over `file`.
ProfileStatus replaceFile(const std::string &file, int folderFd, const std::string &text)
{
    struct stat old {};
    const bool existed = ::stat(file.c_str(), &old) == 0;
    std::string temporary = file + std::string(kTemporaryMark) + "XXXXXX";
    FileDescriptor fd(createTemporary(temporary, existed ? &old : nullptr));
    if (fd.get() < 0)
        return ProfileStatus::failure(describe("Could not write", file, errno));
    auto fail = [&](int error) {
        ::unlink(temporary.c_str());
        return ProfileStatus::failure(describe("Could not write", file, error));
    };
    if (!writeAll(fd.get(), text) || ::fsync(fd.get()) != 0)
        return fail(errno);
    if (::close(fd.release()) != 0)
        return fail(errno);
    if (::rename(temporary.c_str(), file.c_str()) != 0)
        return fail(errno);
    ::fsync(folderFd);  // makes the rename itself durable
    return {};
}

// How long a save waits for another writer before it gives up. Writers hold the lock for a
// few milliseconds, so only a stuck or hostile holder makes a save wait this long.
constexpr auto kLockWait = std::chrono::seconds(2);
constexpr auto kLockRetry = std::chrono::milliseconds(10);

// Opens the save lock: a file of the user's own, mode 0600, in the private runtime folder, so
// that no other user can take it and freeze the program's saves.
OwnFile openLockFile(const std::string &lock)
{
    OwnFile file = openOwnRegularFile(lock, O_RDWR | O_CREAT, 0600);
    if (!file)
        file.error = file.openErrno != 0 ? describe("cannot open its lock", lock, file.openErrno)
                                         : "its lock " + lock + " is not a file of this user";
    return file;
}

bool isStillAt(int fd, const std::string &path)
{
    struct stat held {
    }, named{};
    return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0
        && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// The save lock of one settings file, held for one write. The lock file exists only while a
// writer holds it (it is removed before it is let go), so the runtime folder does not fill up
// with one file for every settings file ever saved.
class SaveLock;

struct TakenLock {
    std::unique_ptr<SaveLock> lock;
    std::string error;  // why the lock could not be had
    explicit operator bool() const { return lock != nullptr; }
};

class SaveLock {
public:
    SaveLock(const SaveLock &) = delete;
    SaveLock &operator=(const SaveLock &) = delete;
    ~SaveLock()
    {
        if (fd_ >= 0) {
            ::unlink(path_.c_str());
            ::close(fd_);
        }
    }

    // Takes the lock without ever blocking: retries for at most kLockWait. A lock taken on a
    // file its last holder has just removed is no lock; then the file there now is locked.
    static TakenLock take(const std::string &target)
    {
        const SaveLockFile lock = saveLockFile(target);
        if (!lock)
            return {nullptr, lock.error};
        const std::string &path = lock.path;
        const auto deadline = std::chrono::steady_clock::now() + kLockWait;
        for (;;) {
            const OwnFile opened = openLockFile(path);
            FileDescriptor fd(opened.fd);
            if (!opened)
                return {nullptr, opened.error};
            if (!waitForLock(fd.get(), deadline))
                return {nullptr, "another program has held its lock for too long"};
            if (isStillAt(fd.get(), path))
                return {std::unique_ptr<SaveLock>(new SaveLock(fd.release(), path)), {}};
        }
    }

private:
    SaveLock(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

    static bool waitForLock(int fd, std::chrono::steady_clock::time_point deadline)
    {
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(kLockRetry);
        }
        return true;
    }

    int fd_;
    std::string path_;
};

// A file the user made read-only is kept as it is: replacing it by a rename would be allowed by
// the folder, but not what the user asked for.
ProfileStatus refuseIfReadOnly(const std::string &file)
{
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || (info.st_mode & S_IWUSR) != 0)
        return {};
    return ProfileStatus::failure("Could not write " + file
                                  + ": the file is read-only (its mode has no write permission)");
}

}  // namespace

SaveLockFile saveLockFile(const std::string &file)
{
    SettingsLock lock = settingsLockFile(file, "save");
    return {std::move(lock.path), std::move(lock.error)};
}

// A reader of a large file keeps only what its reads can find (IniReadableText), never the
// whole text: a damaged file of megabytes costs the memory of the lines that count. A smaller
// one (every settings file in real use) is kept whole, which reads faster: gathering goes over
// each line once more, and the whole text and index of such a file take little memory.
ProfileSnapshot snapshotProfile(const std::string &file)
{
    std::string text;
    std::optional<IniReadableText> gathered;
    FileText read = readPieces(
        file,
        [&](std::size_t size) {
            if (size >= kGatherLinesFrom)
                gathered.emplace(size);
            else
                text.reserve(size);
        },
        [&](std::string_view piece) {
            if (gathered)
                gathered->add(piece);
            else
                text.append(piece);
        });
    if (!read)
        return {IniDocument(), std::move(read.error)};
    return {gathered ? gathered->finish() : IniDocument(std::move(text)), {}};
}

ProfileSnapshot wholeProfile(const std::string &file)
{
    FileText read = readWhole(file);
    if (!read)
        return {IniDocument(), std::move(read.error)};
    return {IniDocument(std::move(read.text)), {}};
}

IniDocument readProfile(const std::string &file) { return snapshotProfile(file).doc; }

int profileInt(const IniDocument &doc, std::string_view section, std::string_view key, int def)
{
    const auto value = doc.value(section, key);
    if (!value)
        return def;
    std::string_view s = *value;
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    long long result = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            break;
        result = std::min<long long>(result * 10 + (c - '0'), 1LL + INT_MAX);
    }
    if (negative)
        result = -result;
    return static_cast<int>(std::clamp<long long>(result, INT_MIN, INT_MAX));
}

std::string profileString(const IniDocument &doc, std::string_view section, std::string_view key,
                          std::string_view def, std::size_t capacity)
{
    const std::string_view value = doc.value(section, key).value_or(def);
    if (capacity == 0)
        return {};
    return std::string(firstCharacters(value, capacity - 1));
}

ProfileStatus setProfileValue(IniDocument &doc, std::string_view section, std::string_view key,
                              std::string_view value)
{
    if (doc.set(section, key, value))
        return {};
    return ProfileStatus::failure("The settings file cannot hold the entry [" + std::string(section)
                                  + "] " + std::string(key) + " as given.");
}

ProfileStatus updateProfile(const std::string &file,
                            const std::function<ProfileStatus(IniDocument &)> &edit)
{
    if (const SettingsTrust trust = settingsTrust(file); !trust)
        return ProfileStatus::failure(trust.error);
    const std::string target = resolvedPath(file);
    FileDescriptor folder(::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return ProfileStatus::failure(describe("Could not write", file, errno));
    // The lock is not the file itself: the file is replaced by every write, and a lock on the
    // old one would not keep a second writer from reading a stale copy.
    const TakenLock lock = SaveLock::take(target);
    if (!lock)
        return ProfileStatus::failure("Could not write " + file + ": " + lock.error);
    removeLeftoverTemporaries(target);
    if (const ProfileStatus writable = refuseIfReadOnly(target); !writable)
        return writable;

    FileText read = readWhole(target);
    if (!read)
        return ProfileStatus::failure(read.error);
    IniDocument doc(std::move(read.text));
    ProfileStatus status = edit(doc);
    if (!status)
        return status;
    return replaceFile(target, folder.get(), doc.text());
}

ProfileSnapshot readProfileLocked(const std::string &file)
{
    ProfileSnapshot snapshot;
    bool taken = false;
    // An edit that fails writes nothing, so the lock is held for the read alone.
    const ProfileStatus status = updateProfile(file, [&](IniDocument &doc) {
        snapshot.doc = std::move(doc);
        taken = true;
        return ProfileStatus::failure({});
    });
    if (!taken)
        snapshot.error = status.error.empty() ? "Could not read " + file : status.error;
    return snapshot;
}

int GetPrivateProfileInt(std::string_view section, std::string_view key, int def,
                         const std::string &file)
{
    return profileInt(readProfile(file), section, key, def);
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view def, std::size_t capacity,
                                    const std::string &file)
{
    return profileString(readProfile(file), section, key, def, capacity);
}

ProfileStatus WritePrivateProfileString(std::string_view section, std::string_view key,
                                        std::string_view value, const std::string &file)
{
    return updateProfile(file, [&](IniDocument &doc) {
        return setProfileValue(doc, section, key, value);
    });
}

}  // namespace quill
