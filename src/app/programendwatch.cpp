/*
 * Ties the launcher's three descriptors to the Qt event loop, so that a readable one calls
 * straight back into the launcher. Output leads to drainOutput(), while outcomes and ends both
 * lead to reapFinished(). The launcher is held by reference and must outlive the watch.
 */
#include "app/programendwatch.h"

#include "platform/launch/posixlauncher.h"

#include <QSocketNotifier>

namespace quill {

ProgramEndWatch::ProgramEndWatch(PosixLauncher &launcher, QObject *parent)
    : QObject(parent), launcher_(launcher)
{
    if (launcher_.outputDescriptor() >= 0) {
        outputNotifier_ = new QSocketNotifier(launcher_.outputDescriptor(), QSocketNotifier::Read, this);
        connect(outputNotifier_, &QSocketNotifier::activated, this, [this] { launcher_.drainOutput(); });
    }
    if (launcher_.outcomeDescriptor() >= 0) {
        outcomes_ = new QSocketNotifier(launcher_.outcomeDescriptor(), QSocketNotifier::Read, this);
        connect(outcomes_, &QSocketNotifier::activated, this, [this] { launcher_.reapFinished(); });
    }
    // A negative descriptor gets no notifier; without this one, a program's end wakes nothing
    // here.
    if (launcher_.endedDescriptor() < 0)
        return;
    notifier_ = new QSocketNotifier(launcher_.endedDescriptor(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { launcher_.reapFinished(); });
}

}  // namespace quill
