#pragma once
// A message bus reached over its Unix socket without the bus library, as the session bus check
// and the system bus client both do: the sockets an address names, the connection, and the
// first line of the greeting. No Qt.

#include <chrono>
#include <string>
#include <vector>

namespace quill {

// One entry of a bus address: a socket's path, or an abstract name with its leading NUL.
// `unixSocket` is false for a transport other than a Unix socket, which has no name here.
struct BusEndpoint {
    std::string name;
    bool unixSocket = false;
};

// The entries of an address ("unix:path=...", "unix:abstract=...", several separated by ';'),
// in the order the bus library tries them; empty entries are left out.
std::vector<BusEndpoint> busEndpoints(const std::string &address);

// Connects a non-blocking Unix stream socket to `name`. Returns the descriptor, or -1 with
// errno set; EAGAIN means a listener whose queue is full, which takes no one now.
// EINPROGRESS leaves the descriptor open for the caller to wait on.
int connectBusSocket(const std::string &name);

// The first line of the greeting: a NUL, then AUTH EXTERNAL with our user id in hex.
std::string busAuthLine();

// Waits for `events` on `fd` until the deadline; false when the time ran out or poll failed.
bool waitForSocket(int fd, short events, std::chrono::steady_clock::time_point deadline);

}  // namespace quill
