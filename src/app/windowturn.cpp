#include "app/windowturn.h"

#include "platform/instance/settingsplace.h"
#include "platform/text/shown.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace quill {
namespace {

using namespace std::chrono;

// A copy with the window that is still starting, or just ending, gets this long to answer or
// to let go of its lock.
constexpr milliseconds kLookTime{2000};
constexpr milliseconds kAnswerTime{kAnswerTimeMs};
// The pause keeps the loop from spinning when the lock is taken but the socket fails at once.
constexpr milliseconds kRetry{20};

// The window's lock and socket are keyed as the scheduling lock is, by the settings file's real
// folder and name, so a desktop copy and an ssh copy (another XDG_RUNTIME_DIR, or none) of one
// file find each other.
struct WindowFiles {
    std::string lock;
    std::string socket;
    std::string error;
};

WindowFiles windowFiles(const std::string &settingsFile)
{
    const SettingsLock lock = settingsLockFile(settingsFile, "window");
    const SettingsLock socket = settingsSocketFile(settingsFile, "window");
    return {lock.path, socket.path, !lock ? lock.error : socket.error};
}

WindowTurn turnOrForward(const std::string &settingsFile, const WindowFiles &files)
{
    WindowTurn turn;
    turn.lock = std::make_unique<InstanceLock>(files.lock);
    if (!turn.lock->isOpen()) {
        turn.warning = turn.lock->error();
        return turn;
    }
    const auto deadline = steady_clock::now() + kLookTime;
    while (!turn.lock->tryAcquire()) {
        if (askLocal(files.socket, kShowRequest, kAnswerTime) == std::string(kShownReply)) {
            turn.exitStatus = 0;
            return turn;
        }
        if (steady_clock::now() >= deadline) {
            std::fprintf(stderr, "quillmorrow: the copy with the window for %s (process %d) "
                                 "does not answer\n",
                         shown(settingsFile).c_str(), turn.lock->record().pid);
            turn.exitStatus = 1;
            return turn;
        }
        std::this_thread::sleep_for(kRetry);
    }
    LocalListener listener = listenLocal(files.socket);
    turn.listener = listener.fd;
    turn.warning = std::move(listener.error);
    return turn;
}

}  // namespace

WindowTurn takeWindowTurn(const SettingsLocation &settings)
{
    // The folder of a settings file still to be made is made now, as the scheduling turn would
    // make it, so that the window's lock has its place from the first start.
    const SettingsFolder folder = makeSettingsFolder(settings);
    const WindowFiles files = windowFiles(settings.file);
    if (!folder || !files.error.empty()) {
        WindowTurn turn;
        turn.warning = !folder ? folder.error : files.error;
        return turn;
    }
    return turnOrForward(settings.file, files);
}

bool askWindowToShowTask(const std::string &settingsFile, int taskNo)
{
    const WindowFiles files = windowFiles(settingsFile);
    return files.error.empty()
        && askLocal(files.socket, showTaskRequest(taskNo), kAnswerTime) == std::string(kShownReply);
}

struct WindowRequests::Peer {
    RequestLine line;
    std::unique_ptr<EventLoop::Handle> reading;
    std::unique_ptr<EventLoop::Handle> deadline;
};

WindowRequests::WindowRequests(EventLoop &loop, int listener, Answers answers)
    : loop_(loop), listener_(listener), answers_(std::move(answers))
{
    if (listener_ >= 0)
        accepting_ = loop_.whenReadable(listener_, [this] { acceptPeers(); });
}

WindowRequests::~WindowRequests()
{
    while (!peers_.empty())
        dropPeer(peers_.begin()->first);
    accepting_.reset();
    if (listener_ >= 0)
        ::close(listener_);
}

// Beyond kMaxPeers at once a new peer is closed at once, so no number of idle connections
// can use up the program's descriptors.
void WindowRequests::acceptPeers()
{
    int fd;
    while ((fd = acceptLocalPeer(listener_)) >= 0) {
        if (peers_.size() >= kMaxPeers) {
            ::close(fd);
            continue;
        }
        auto peer = std::make_unique<Peer>();
        peer->reading = loop_.whenReadable(fd, [this, fd] { readPeer(fd); });
        peer->deadline = loop_.after(milliseconds(kPeerTimeMs), [this, fd] { dropPeer(fd); });
        peers_.emplace(fd, std::move(peer));
    }
}

void WindowRequests::readPeer(int fd)
{
    Peer &peer = *peers_.at(fd);
    char buffer[kMaxRequestLine + 1];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EAGAIN)
        return;
    const RequestLine::State state =
        n > 0 ? peer.line.feed({buffer, static_cast<std::size_t>(n)}) : RequestLine::State::refused;
    if (state == RequestLine::State::incomplete)
        return;
    const std::optional<int> show = state == RequestLine::State::complete
        ? parseShowRequest(peer.line.line())
        : std::nullopt;
    if (show)
        sendLine(fd, kShownReply);
    dropPeer(fd);
    if (show && *show > 0 && answers_.showTask)
        answers_.showTask(*show);
    else if (show && *show == 0 && answers_.show)
        answers_.show();
}

void WindowRequests::dropPeer(int fd)
{
    const auto found = peers_.find(fd);
    if (found == peers_.end())
        return;
    // Either handle may be the one whose callback is running, which the loop allows.
    peers_.erase(found);
    ::close(fd);
}

}  // namespace quill
