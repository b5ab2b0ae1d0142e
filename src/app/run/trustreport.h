#pragma once
// Says once why the settings file is no longer used, when a copy that started with it finds it
// open to other users (every read of it refuses it then: profile.h), and once that it is used
// again when it is mended: on standard error, in QUILLMO.LOG and, where there is one, in the
// window and in a desktop notice. Refused again later, it is said again. No Qt.

#include <functional>
#include <string>

namespace quill {

class SettingsTrustReport {
public:
    using WindowMessage = std::function<void(const std::string &text)>;
    using Notice = std::function<void(const std::string &summary, const std::string &body)>;

    // What the file is at the start is not said again: the start says it itself.
    explicit SettingsTrustReport(std::string settingsFile);

    void setWindowMessage(WindowMessage show) { showInWindow_ = std::move(show); }
    // Tells each refusal in a desktop notice too, unless Notify=0 stood in the file while it
    // was trusted. The windowless run's notices come once the session bus has answered: a
    // refusal said before then that still holds is noticed now.
    void setNotice(Notice notice);

    // Judges the file as it stands and says what changed; returns whether it may be used.
    bool check();
    bool refused() const { return refused_; }

private:
    void say(const std::string &text, bool inWindow) const;
    void tellUnnoticed();

    std::string settingsFile_;
    bool refused_ = false;
    WindowMessage showInWindow_;
    Notice notice_;
    bool noticeWanted_ = true;  // Notify= as last read while the file was trusted
    std::string unnoticed_;     // the refusal said, while there is no notice to tell it
};

}  // namespace quill
