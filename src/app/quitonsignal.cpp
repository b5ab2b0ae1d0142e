/*
 * Turns SIGTERM and SIGINT into an ordinary quit of the event loop. The pipe is shared by the
 * whole process, so only one QuitOnSignal may exist at a time.
 */
#include "app/quitonsignal.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace quill {
namespace {

int signalPipe[2] = {-1, -1};

extern "C" void writeSignalByte(int signalNumber)
{
    const char byte = static_cast<char>(signalNumber);
    // A full pipe drops the byte without blocking; those already in it wake the loop.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

void installHandler(int signalNumber)
{
    struct sigaction action {};
    action.sa_handler = writeSignalByte;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signalNumber, &action, nullptr);
}

}  // namespace

QuitOnSignal::QuitOnSignal(EventLoop &loop) : loop_(loop)
{
    // Close-on-exec, so that the programs the scheduler starts do not inherit the pipe.
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    watch_ = loop_.whenReadable(signalPipe[0], [this] { onSignal(); });
    installHandler(SIGTERM);
    installHandler(SIGINT);
}

QuitOnSignal::~QuitOnSignal()
{
    // The handlers go before the pipe, so that none writes to a closed descriptor.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    watch_.reset();
    for (int &fd : signalPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void QuitOnSignal::onSignal()
{
    char byte;
    // Emptied whole, so signals that came together make one quit; the non-blocking read ends the
    // loop.
    while (::read(signalPipe[0], &byte, 1) > 0) {
    }
    loop_.quit(0);
}

}  // namespace quill
