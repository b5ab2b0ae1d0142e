// A program for the window-style tests: opens one top-level window the way toolkits do
// (_NET_WM_PID, WM_CLASS and the startup id of DESKTOP_STARTUP_ID set before it is mapped),
// writes the window's id and its own process id to the file named by its first argument once
// the window is mapped, and runs until it is killed.

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : 0;
    std::free(reply);
    return result;
}

void setText(xcb_connection_t *c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type,
             const std::string &text)
{
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, property, type, 8, text.size(), text.data());
}

void writeId(const char *file, xcb_window_t window)
{
    const std::string partial = std::string(file) + ".part";
    FILE *out = std::fopen(partial.c_str(), "w");
    if (!out)
        std::exit(1);
    std::fprintf(out, "0x%x %d\n", window, static_cast<int>(::getpid()));
    std::fclose(out);
    std::rename(partial.c_str(), file);
}

}  // namespace

int main(int argc, char **argv)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (argc < 2 || xcb_connection_has_error(c))
        return 1;
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 240, 160, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &events);
    const uint32_t pid = static_cast<uint32_t>(::getpid());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL,
                        32, 1, &pid);
    setText(c, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "style test");
    setText(c, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, std::string("styletest\0StyleTest\0", 20));
    if (const char *id = std::getenv("DESKTOP_STARTUP_ID"))
        setText(c, window, atom(c, "_NET_STARTUP_ID"), atom(c, "UTF8_STRING"), id);
    xcb_map_window(c, window);
    xcb_flush(c);
    while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY)
            writeId(argv[1], window);
        std::free(event);
    }
    return 0;
}
