#pragma once
// Qt ends the process with abort() when its platform plugin cannot reach the display, after
// several lines of its own. While a guard lives (around making the QApplication), that end
// becomes the program's one-line message, with the plugin's own reason, and exit status 2, as
// for no display at all; the toolkit's other messages of that moment are held back and passed
// on once the guard ends.

#include <QtGlobal>

#include <string>

namespace quill {

class DisplayFailureGuard {
public:
    DisplayFailureGuard();
    ~DisplayFailureGuard();
    DisplayFailureGuard(const DisplayFailureGuard &) = delete;
    DisplayFailureGuard &operator=(const DisplayFailureGuard &) = delete;

private:
    QtMessageHandler previous_;
};

// The variables that tell the toolkit which display to reach, as "DISPLAY=:1" and the like.
std::string displaySettings();

}  // namespace quill
