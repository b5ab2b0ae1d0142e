#pragma once
// Says once why the settings file is no longer used, when a copy that started with it finds it
// open to other users (every read of it refuses it then: profile.h), and once that it is used
// again when it is mended: on standard error, in QUILLMO.LOG and, where there is one, in the
// window. Refused again later, it is said again. No Qt.

#include <functional>
#include <string>

namespace quill {

class SettingsTrustReport {
public:
    using WindowMessage = std::function<void(const std::string &text)>;

    // What the file is at the start is not said again: the start says it itself.
    explicit SettingsTrustReport(std::string settingsFile);

    void setWindowMessage(WindowMessage show) { showInWindow_ = std::move(show); }

    // Judges the file as it stands and says what changed; returns whether it may be used.
    bool check();
    bool refused() const { return refused_; }

private:
    void say(const std::string &text, bool inWindow) const;

    std::string settingsFile_;
    bool refused_ = false;
    WindowMessage showInWindow_;
};

}  // namespace quill
