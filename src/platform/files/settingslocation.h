#pragma once
// Where the settings file QUILLMO.INI lives. One choice, made once at start-up, which the
// windowless run, the main window, the editor and everything kept beside the file share.
//
// The file given on the command line wins. Otherwise it is QUILLMO.INI in the program's folder
// when the user owns that file or may write the folder (a copy kept in a folder of its own);
// a file there of another user's (root's, beside an installed program) is no one's settings;
// else, for a program installed where the user cannot write, the per-user file
// $XDG_CONFIG_HOME/quillmorrow/QUILLMO.INI (~/.config/quillmorrow/ when that is unset), whose
// folder is made on the first save.

#include <string>

namespace quill {

inline constexpr const char *kSettingsFileName = "QUILLMO.INI";

struct SettingsLocation {
    std::string file;               // the full path of the settings file
    bool makeFolderOnSave = false;  // the per-user folder, which may not exist yet
};

// What the choice depends on; settingsFacts() reads them from this process and its files.
struct SettingsFacts {
    std::string appDir;              // the program's folder, ending in "/"
    std::string givenFile;           // --settings FILE; empty when not given
    bool fileBesideProgram = false;  // QUILLMO.INI there is this user's own
    bool appDirWritable = false;
    std::string xdgConfigHome;  // the environment's value, possibly empty
    std::string home;           // the user's home folder
};

SettingsFacts settingsFacts(const std::string &appDir, const std::string &givenFile);

// The choice itself, from the facts alone.
SettingsLocation chooseSettingsLocation(const SettingsFacts &facts);

// chooseSettingsLocation(settingsFacts(appDir, givenFile)).
SettingsLocation locateSettingsFile(const std::string &appDir, const std::string &givenFile);

struct SettingsFolder {
    std::string error;  // why the folder could not be made, in words for the user
    explicit operator bool() const { return error.empty(); }
};

// Makes the per-user folder (and its parents, mode 0700) when `location` asks for it and it
// is missing. Call before writing anything beside the settings file.
SettingsFolder makeSettingsFolder(const SettingsLocation &location);

}  // namespace quill
