#include "app/run/warning.h"

#include "platform/files/errorlog.h"

namespace quill {

void warnIfSet(const std::string &warning)
{
    if (!warning.empty())
        writeStandardErrorLine("quillmorrow: " + warning);
}

}  // namespace quill
