#pragma once
// The windowed run lives in a module beside the executable, so that the windowless run never
// maps Qt's window libraries (they would more than double its resident memory). main() loads
// the module only when a window is wanted.

#include "platform/files/settingslocation.h"

#include <string>

inline constexpr const char *kWindowModuleName = "quillmorrow-window.so";
inline constexpr const char *kWindowedRunSymbol = "quillRunWindowed";

// What main() has settled before the window opens.
struct WindowedStart {
    char *programName;  // argv[0]; the toolkit gets no other argument
    std::string appDir;
    quill::SettingsLocation settings;
};

// Opens the main window and runs the event loop; the result is the program's exit status.
extern "C" int quillRunWindowed(const WindowedStart &start);
using WindowedRun = int (*)(const WindowedStart &start);
