#pragma once
// Qt ends the process with abort() when its platform plugin cannot reach the display, after
// several lines of its own. While a guard lives (around making the QApplication), that end
// becomes the program's one-line message, with the plugin's own reason, and exit status 2, as
// for no display at all; the toolkit's other messages of that moment are held back and passed
// on once the guard ends. Where the first display tried failed and the next one opened (a
// Wayland compositor that does not answer, with an X server beside it), one line says so in
// place of the toolkit's.

#include <QtGlobal>

#include <string>
#include <vector>

namespace quill {

class DisplayFailureGuard {
public:
    DisplayFailureGuard();
    ~DisplayFailureGuard();
    DisplayFailureGuard(const DisplayFailureGuard &) = delete;
    DisplayFailureGuard &operator=(const DisplayFailureGuard &) = delete;

    // The toolkit opened its window on `platform` (QGuiApplication::platformName()).
    void opened(const std::string &platform);

private:
    QtMessageHandler previous_;
};

// The variables that tell the toolkit which display to reach, as "DISPLAY=:1" and the like.
std::string displaySettings();

// The toolkit's platforms to try, in order, for its -platform argument: natively on Wayland
// where WAYLAND_DISPLAY names a compositor whose socket can be found (a full path, or a name in
// the runtime folder), then X11 where DISPLAY names a server (XWayland in a Wayland session).
// Empty where QT_QPA_PLATFORM chooses, as the user asked, or where nothing can be tried; a
// session type alone sends nobody to a compositor that is not named.
struct DisplayEnvironment {
    std::string waylandDisplay, runtimeDir, display, qpaPlatform;
};
std::string platformsToTry(const DisplayEnvironment &environment);
DisplayEnvironment displayEnvironment();

// Why the window cannot open, said before the toolkit tries, as the whole line to print; empty
// when it may try. main() has seen that some display is named.
std::string unreachableDisplay(const DisplayEnvironment &environment);

// One line the toolkit said while it looked for a display.
struct ToolkitMessage {
    std::string category;
    std::string text;
};

// Why the platforms the toolkit tried could not be used, in the user's words, from what it
// said meanwhile ("the Wayland compositor does not answer (No such file or directory)");
// empty when it said nothing of the kind.
std::string platformFailures(const std::vector<ToolkitMessage> &said);

}  // namespace quill
