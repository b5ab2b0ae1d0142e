#pragma once
// Text from the user's files (a task's name, a path, a value, a reason that quotes them) as the
// program writes it where a terminal may show it: standard error, QUILLMO.LOG, the listing.
// A terminal acts on control characters (C0, DEL and C1: the escape that sets a window's
// title or clears the screen, and the single byte 0x9B that some terminals take for one) and a
// viewer reorders text at a bidirectional override (U+202E), so a name could hide or fake what
// is around it. Every message that names such a text goes through shown() once, on its way
// out. No Qt.

#include <string>
#include <string_view>

namespace quill {

// `text` with every character a terminal or a viewer would act on written as an escape: \t, \n,
// \r and \\ for a tab, a line end, a carriage return and the backslash itself; \xHH for any
// other C0 control, DEL, and each byte that is not part of valid UTF-8 (a raw 0x9B among
// them); \uHHHH for the C1 controls U+0080 to U+009F and the bidirectional controls (U+061C,
// U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069). Everything else is kept as it is, so
// an escape is always told from the text around it.
std::string shown(std::string_view text);

// The same for one message line that ends in "\n": the text before it shown, the end kept.
std::string shownLine(std::string_view line);

// A JSON document (valid UTF-8, as a JSON writer gives it) with DEL, the C1 controls and the
// bidirectional controls inside its strings written as \u escapes: the same values for a JSON
// reader, nothing for a terminal to act on.
std::string shownInJson(std::string_view json);

}  // namespace quill
