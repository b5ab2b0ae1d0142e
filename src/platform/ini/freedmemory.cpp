/*
 * Trims the heap, but only after a large enough release.
 */
#include "platform/ini/freedmemory.h"

#include <malloc.h>

namespace quill {

void returnFreedMemory(std::size_t freedBytes)
{
    if (freedBytes >= kTrimAfterBytes)
        ::malloc_trim(0);
}

}  // namespace quill
