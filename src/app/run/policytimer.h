#pragma once
// Wakes the run's policy launcher at its next deadline (a run to stop or kill, a failed run to
// try again), on the run's event loop.

#include "scheduler/runpolicylauncher.h"

#include <QObject>
#include <QTimer>

namespace quill {

class PolicyTimer : public QObject {
public:
    explicit PolicyTimer(RunPolicyLauncher &policy);

private:
    void arm();

    RunPolicyLauncher &policy_;
    QTimer timer_;
};

}  // namespace quill
