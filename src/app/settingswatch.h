#pragma once
// Reports that the settings file changed on disk, once per burst of changes: a save makes
// several events (a temporary file, its rename, a close) and one reload serves them all. The
// event loop waits on the kernel's notice, so watching costs nothing while nothing changes.

#include "platform/files/filewatch.h"

#include <QObject>
#include <QTimer>

#include <string>

class QSocketNotifier;

namespace quill {

class SettingsWatch : public QObject {
    Q_OBJECT
public:
    explicit SettingsWatch(const std::string &settingsFile, QObject *parent = nullptr);

    // Why the file cannot be watched; empty when it is.
    const std::string &error() const { return watch_.error(); }

signals:
    // Soon after the last change of a burst; the file is then read as it stands.
    void changed();

private:
    void onEvents();

    FileWatch watch_;
    QSocketNotifier *notifier_ = nullptr;
    QTimer settle_;
};

}  // namespace quill
