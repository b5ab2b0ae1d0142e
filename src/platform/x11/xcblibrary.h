#pragma once
// The few functions of libxcb that applying window styles needs, loaded when first wanted, so
// that a run without a display never maps the library and the program does not depend on it.

#include <xcb/xcb.h>

namespace quill {

struct XcbLibrary {
    decltype(&xcb_connect) connect;
    decltype(&xcb_disconnect) disconnect;
    decltype(&xcb_connection_has_error) hasError;
    decltype(&xcb_get_setup) getSetup;
    decltype(&xcb_setup_roots_iterator) rootsIterator;
    decltype(&xcb_get_file_descriptor) fileDescriptor;
    decltype(&xcb_flush) flush;
    decltype(&xcb_poll_for_event) pollForEvent;
    decltype(&xcb_intern_atom) internAtom;
    decltype(&xcb_intern_atom_reply) internAtomReply;
    decltype(&xcb_get_property) getProperty;
    decltype(&xcb_get_property_reply) getPropertyReply;
    decltype(&xcb_get_property_value) propertyValue;
    decltype(&xcb_get_property_value_length) propertyValueLength;
    decltype(&xcb_change_window_attributes) changeWindowAttributes;
    decltype(&xcb_change_property) changeProperty;
    decltype(&xcb_send_event) sendEvent;

    // The library, loaded once; nullptr when this system has none.
    static const XcbLibrary *load();
};

}  // namespace quill
