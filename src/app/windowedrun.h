#pragma once
// The windowed run lives in a module beside the executable, so that the windowless run never
// maps Qt's window libraries (they would more than double its resident memory). main() loads
// the module only when a window is wanted.

inline constexpr const char *kWindowModuleName = "quillmorrow-window.so";
inline constexpr const char *kWindowedRunSymbol = "quillRunWindowed";

// Opens the main window and runs the event loop; the result is the program's exit status.
extern "C" int quillRunWindowed(int argc, char **argv);
using WindowedRun = int (*)(int argc, char **argv);
