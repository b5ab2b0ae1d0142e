#pragma once
// Collects each program the launcher started as soon as it ends, what it prints as it prints
// it, and the answer of each readied start as soon as it comes: the event loop watches the
// launcher's end, output and outcome descriptors, so no zombie outlives its program, no
// program waits on a full pipe (past the kept size only until its next rest, outputcapture.h),
// no answer waits for the next minute, and nothing polls.

#include <QObject>

class QSocketNotifier;

namespace quill {

class PosixLauncher;

class ProgramEndWatch : public QObject {
    Q_OBJECT
public:
    explicit ProgramEndWatch(PosixLauncher &launcher, QObject *parent = nullptr);

private:
    PosixLauncher &launcher_;
    QSocketNotifier *notifier_ = nullptr;
    QSocketNotifier *outputNotifier_ = nullptr;
    QSocketNotifier *outcomes_ = nullptr;
};

}  // namespace quill
