/*
 * Prints one prefixed line, letting callers pass an error string without testing it.
 */
#include "app/run/warning.h"

#include <cstdio>

namespace quill {

void warnIfSet(const std::string &warning)
{
    if (!warning.empty())
        std::fprintf(stderr, "quillmorrow: %s\n", warning.c_str());
}

}  // namespace quill
