#include "app/filechangewatch.h"

#include <chrono>

namespace quill {
namespace {

// Long enough to take a save's events together, short beside the two seconds a change may
// take to reach the next minute's start.
constexpr std::chrono::milliseconds kSettle{50};

}  // namespace

FileChangeWatch::FileChangeWatch(EventLoop &loop, const std::string &file, Changed onChanged)
    : loop_(loop), watch_(file), changed_(std::move(onChanged))
{
    if (watch_.fd() >= 0)
        events_ = loop_.whenReadable(watch_.fd(), [this] { onEvents(); });
}

// Each event of a burst puts the report off again.
void FileChangeWatch::onEvents()
{
    if (watch_.takeEvents())
        settle_ = loop_.after(kSettle, [this] { settled(); });
}

void FileChangeWatch::settled()
{
    settle_.reset();  // drops this very timer, which has fired once and for all
    if (changed_)
        changed_();
}

}  // namespace quill
