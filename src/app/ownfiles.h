#pragma once
// The program's own files beside its executable: the window module, the starter and the
// translations.

#include <string>

namespace quill {

inline constexpr const char *kStarterName = "quillmorrow-starter";
inline constexpr const char *kTranslationsModuleName = "quillmorrow-translations.so";

// Beside the executable (the build tree, a copy in a folder of its own), else where the
// installation puts it, relative to the executable's folder `appDir` (ending in '/'). Never
// anywhere else: not the current folder, not along PATH.
std::string ownFilePath(const std::string &appDir, const std::string &name);

// The folder of the program's translations (.qm files): "translations" beside the executable,
// else where the installation puts them (share/quillmorrow/translations).
std::string translationsFolder(const std::string &appDir);

// Where translated() (platform/text/translation.h) finds the translations module and its files.
void useOwnTranslations(const std::string &appDir);

}  // namespace quill
