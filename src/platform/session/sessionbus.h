#pragma once
// Whether the desktop session's message bus answers, found out without the bus library: a bus
// that accepts a connection but never answers (a stopped daemon, a broken one) would hold the
// library's first call, and with it the whole program, for ever. No Qt.

#include <chrono>
#include <string>

namespace quill {

struct SessionBus {
    enum class State {
        none,     // no address is set and the runtime folder holds no bus socket
        answers,  // the bus took part in the greeting, or it is one this check cannot try
        silent,   // the bus could be reached but did not answer in time
    };
    State state = State::none;
    std::string address;  // the address tried
    std::string message;  // for silent: what the user is told, in words
};

// How long a bus gets to answer the greeting; a working one answers within milliseconds.
inline constexpr std::chrono::milliseconds kSessionBusAnswerTime{2000};

// The session bus as the bus library would find it: DBUS_SESSION_BUS_ADDRESS, or else the
// socket "bus" in XDG_RUNTIME_DIR. Waits at most `bound`.
SessionBus checkSessionBus(std::chrono::milliseconds bound = kSessionBusAnswerTime);

// The same for one address ("unix:path=...", "unix:abstract=...", several separated by ';',
// tried in turn as the bus library does). A transport other than a Unix socket is taken as
// answering: the library reaches it on its own terms.
SessionBus checkBusAt(const std::string &address, std::chrono::milliseconds bound);

}  // namespace quill
