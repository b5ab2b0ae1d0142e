#pragma once
// Collects each program the launcher started as soon as it ends, and what it prints as it
// prints it: the event loop watches the launcher's end and output descriptors, so no zombie
// outlives its program, no program waits on a full pipe, and nothing polls.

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
};

}  // namespace quill
