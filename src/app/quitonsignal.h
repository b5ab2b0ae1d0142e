#pragma once
// Ends the event loop cleanly on SIGTERM and SIGINT, as a user service is stopped.
//
// A signal handler may not touch Qt, so the handler only writes a byte into a pipe, and the
// event loop reads it and quits.

#include <QObject>

class QSocketNotifier;

namespace quill {

class QuitOnSignal : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; make one, after the application object, before exec().
    explicit QuitOnSignal(QObject *parent = nullptr);
    ~QuitOnSignal() override;

private:
    void onSignal();

    QSocketNotifier *notifier_ = nullptr;
};

}  // namespace quill
