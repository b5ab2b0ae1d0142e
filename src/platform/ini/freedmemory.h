#pragma once
// Giving the memory a large settings file took back to the system once it is freed.
//
// The C library's allocator keeps freed heap for the next allocation; after a parse of a
// file of megabytes (a damaged one, say) that would leave a long-running scheduler holding
// tens of megabytes it no longer uses. Small files are left alone: trimming costs a walk of
// the heap, and their memory is soon used again.

#include <cstddef>

namespace quill {

// Files from this size on are given back after they are freed.
inline constexpr std::size_t kTrimAfterBytes = 1 << 20;

// Gives freed heap back to the system when `freedBytes` (the size of what was just freed) is
// at least kTrimAfterBytes.
void returnFreedMemory(std::size_t freedBytes);

}  // namespace quill
