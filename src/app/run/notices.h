#pragma once
// Desktop notices of failed tasks, for both runs: where a session bus is to be had, the
// notices module (quillmorrow-notices.so, beside the window module, with QtDBus) is loaded and
// told the recorder's failures from then on. Without a bus, or without the module, nothing is
// loaded and nothing else changes, so the windowless run never maps QtDBus where it has no use.

#include <functional>
#include <string>

class QObject;

namespace quill {

class HistoryRecorder;

// Whether a session bus is to be had: its address is set, or the user's runtime folder holds
// the bus socket that a systemd user session keeps there.
bool sessionBusExpected();

// Starts the notices of `recorder`'s failures, reading Notify= from `settingsFile` at each;
// `showTask` is the notices' default action. They belong to `parent`, which the recorder must
// outlive or be stopped before; `shown`, when given, is told after each change whether a
// notice may still be chosen. False when there are none (no bus, no module).
bool startNotices(HistoryRecorder &recorder, const std::string &settingsFile,
                  const std::string &appDir, std::function<void(int taskNo)> showTask,
                  QObject *parent, std::function<void(bool)> shown = {});

}  // namespace quill
