// How long a program takes from its exec to its first window shown on the X display: watches
// the root window for a top-level window being mapped, starts the program given, and prints
// the milliseconds from just before the start until the server tells of the map, then ends the
// program (SIGTERM) and waits for it. Nothing of the program's own ending is counted.
//
// Usage: window_shown PROGRAM [ARGUMENT...]   (on $DISPLAY; status 1 when no window came)

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_shown PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "window_shown: no display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_request_check(x, xcb_change_window_attributes_checked(x, root, XCB_CW_EVENT_MASK, &mask));

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::execvp(argv[1], argv + 1);
        ::_exit(127);
    }
    bool shown = false;
    while (xcb_generic_event_t *event = xcb_wait_for_event(x)) {
        const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY
            && reinterpret_cast<xcb_map_notify_event_t *>(event)->event == root;
        std::free(event);
        if (mapped) {
            shown = true;
            break;
        }
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    xcb_disconnect(x);
    if (!shown)
        return 1;
    std::printf("%.2f\n", took.count());
    return 0;
}
