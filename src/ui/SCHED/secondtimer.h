#pragma once
// The one-second timer tmrSched. QtCore only, so the windowless run uses it too.
//
// Each firing re-arms a single-shot precise timer for a few milliseconds after the next second
// boundary of the wall clock. An interval timer would drift a little every second and, sooner
// or later, step over a whole second, and with it second 0 of a minute.

#include <QObject>
#include <QTimer>

#include <chrono>

namespace quill {

// How far past each second boundary the timer aims, so that a firing never lands just before it.
inline constexpr std::chrono::milliseconds kSecondTimerSlack{5};

// The wait from `now` until `slack` past the next second boundary (at most 1 s + slack).
std::chrono::milliseconds delayToNextSecond(std::chrono::system_clock::time_point now,
                                            std::chrono::milliseconds slack = kSecondTimerSlack);

class SecondTimer : public QObject {
    Q_OBJECT
public:
    // Runs from the moment it is made.
    explicit SecondTimer(QObject *parent = nullptr);

    // Stops it for good: the program is ending.
    void stop() { timer_.stop(); }
    bool isActive() const { return timer_.isActive(); }

signals:
    // Once in every second of the wall clock, soon after the second begins, while the event
    // loop runs. A second that passes while the loop is blocked is not made up for.
    void timeout();

private:
    void arm();
    void fire();

    QTimer timer_;
    std::chrono::system_clock::time_point lastSecond_{};
};

}  // namespace quill
