/*
 * Prints non-empty text through shown(), so callers can pass an error unchecked.
 */
#include "app/run/warning.h"
#include "platform/text/shown.h"

#include <cstdio>

namespace quill {

void warnIfSet(const std::string &warning)
{
    if (!warning.empty())
        std::fprintf(stderr, "quillmorrow: %s\n", shown(warning).c_str());
}

}  // namespace quill
