/*
 * Reaches a started program through kill(), first as a group by its negated id, then alone.
 */
#include "platform/launch/processstop.h"

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace quill {

bool signalProgram(int processId, int signal)
{
    if (processId <= 0)
        return false;
    return ::kill(-processId, signal) == 0 || ::kill(processId, signal) == 0;
}

bool programStillThere(int processId)
{
    if (processId <= 0)
        return false;
    // Signal 0 only probes, and EPERM means a target exists but refuses us.
    for (const int target : {-processId, processId})
        if (::kill(target, 0) == 0 || errno == EPERM)
            return true;
    return false;
}

}  // namespace quill
