#pragma once
// A warning of either run, on standard error (the journal of a user service).

#include <string>

namespace quill {

// Says `warning` as "quillmorrow: <warning>"; nothing when it is empty.
void warnIfSet(const std::string &warning);

}  // namespace quill
