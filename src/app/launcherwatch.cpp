/*
 * Has the event loop drain the launcher's output and reap finished programs when its descriptors
 * turn readable; negative descriptors are skipped, and the launcher, captured by reference, must
 * outlive the callbacks.
 */
#include "app/launcherwatch.h"

#include "platform/launch/posixlauncher.h"

namespace quill {

LauncherWatch::LauncherWatch(EventLoop &loop, PosixLauncher &launcher)
{
    if (launcher.outputDescriptor() >= 0)
        output_ = loop.whenReadable(launcher.outputDescriptor(), [&launcher] { launcher.drainOutput(); });
    if (launcher.outcomeDescriptor() >= 0)
        outcomes_ = loop.whenReadable(launcher.outcomeDescriptor(), [&launcher] { launcher.reapFinished(); });
    if (launcher.endedDescriptor() >= 0)
        ends_ = loop.whenReadable(launcher.endedDescriptor(), [&launcher] { launcher.reapFinished(); });
}

}  // namespace quill
