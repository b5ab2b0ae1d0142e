/*
 * Loads libxcb at run time and fills a table with the addresses of its functions. The first call
 * of load() does the work, and its result, success or failure, stands for the rest of the run.
 */
#include "platform/x11/xcblibrary.h"

#include <dlfcn.h>

namespace quill {
namespace {

// The type of the table's field sets the cast, so the signature follows the xcb header.
template <typename Function>
bool bind(void *library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

// Stops at the first name that is missing; loaded() then gives up the whole table.
bool bindAll(void *library, XcbLibrary &x)
{
    return bind(library, "xcb_connect", x.connect) && bind(library, "xcb_disconnect", x.disconnect)
        && bind(library, "xcb_connection_has_error", x.hasError)
        && bind(library, "xcb_get_setup", x.getSetup)
        && bind(library, "xcb_setup_roots_iterator", x.rootsIterator)
        && bind(library, "xcb_get_file_descriptor", x.fileDescriptor)
        && bind(library, "xcb_flush", x.flush) && bind(library, "xcb_poll_for_event", x.pollForEvent)
        && bind(library, "xcb_intern_atom", x.internAtom)
        && bind(library, "xcb_intern_atom_reply", x.internAtomReply)
        && bind(library, "xcb_get_property", x.getProperty)
        && bind(library, "xcb_get_property_reply", x.getPropertyReply)
        && bind(library, "xcb_get_property_value", x.propertyValue)
        && bind(library, "xcb_get_property_value_length", x.propertyValueLength)
        && bind(library, "xcb_change_window_attributes", x.changeWindowAttributes)
        && bind(library, "xcb_change_property", x.changeProperty)
        && bind(library, "xcb_send_event", x.sendEvent);
}

const XcbLibrary *loaded()
{
    // Static because callers keep the pointer to it. On success the library stays open, or the
    // addresses would dangle.
    static XcbLibrary x{};
    void *library = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return nullptr;
    if (bindAll(library, x))
        return &x;
    ::dlclose(library);
    return nullptr;
}

}  // namespace

const XcbLibrary *XcbLibrary::load()
{
    static const XcbLibrary *library = loaded();
    return library;
}

}  // namespace quill
