#pragma once
// Decimal numbers in the program's own files and the kernel's texts, read and written the same
// whatever the user's locale says. The window's toolkit sets the locale from the environment,
// and with a German one printf writes "1,500" and strtod stops at the ".". No Qt.

#include <optional>
#include <string>
#include <string_view>

namespace quill {

// strtod as the C locale reads: the number at the start of `text` (after blanks), and in `end`
// where it stops.
double decimalAt(const char *text, char **end = nullptr);

// The whole of `text` as a number written in the C locale's form ("12", "1.5", "-3e2");
// nothing for anything else: a blank, a character after it, a number out of range.
std::optional<double> wholeDecimal(std::string_view text);

// `value` with `places` decimals, as "%.*f" writes it in the C locale.
std::string fixedDecimal(double value, int places);

}  // namespace quill
