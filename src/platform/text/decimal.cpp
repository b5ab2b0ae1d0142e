#include "platform/text/decimal.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace quill {
namespace {

// Made once and kept for the life of the process.
locale_t cLocale()
{
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c;
}

}  // namespace

double decimalAt(const char *text, char **end) { return ::strtod_l(text, end, cLocale()); }

std::optional<double> wholeDecimal(std::string_view text)
{
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '-'))
        return std::nullopt;
    const std::string copy(text);  // strtod needs the text to end
    char *end = nullptr;
    errno = 0;
    const double value = decimalAt(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string fixedDecimal(double value, int places)
{
    // printf has no form that takes a locale; this thread takes the C locale for the one call.
    const locale_t before = ::uselocale(cLocale());
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%.*f", places, value);
    ::uselocale(before);
    return length > 0 ? std::string(text, std::min<std::size_t>(std::size_t(length), sizeof text - 1)) : std::string();
}

}  // namespace quill
