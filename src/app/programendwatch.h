#pragma once
// Collects each program the launcher started as soon as it ends: the event loop watches the
// launcher's end descriptor, so no zombie outlives its program and nothing polls.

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
};

}  // namespace quill
