/*
 * Works out where the settings file lives in two steps. settingsFacts() gathers what matters from
 * the environment, the user database and the file system, and chooseSettingsLocation() decides
 * from those facts without asking the system anything. The result carries a flag that
 * makeSettingsFolder() obeys later, so choosing a location creates nothing on disk.
 */
#include "platform/files/settingslocation.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quill {
namespace {

namespace fs = std::filesystem;

// An unset variable and an empty one look the same to the callers.
std::string environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

std::string homeFolder()
{
    // The user database is asked only when HOME is unset or empty. The result can still be empty;
    // perUserFile() then sees the relative path ".config" and gives no file.
    std::string home = environment("HOME");
    if (home.empty()) {
        if (const passwd *user = ::getpwuid(::getuid()); user && user->pw_dir)
            home = user->pw_dir;
    }
    return home;
}

// A relative name is taken from the current folder once, here, so that it keeps naming the
// same file whatever the program does later.
std::string absoluteFile(const std::string &file)
{
    // If the absolute path cannot be worked out, the name is kept as it was given.
    std::error_code ec;
    const fs::path absolute = fs::absolute(file, ec);
    return ec ? file : absolute.lexically_normal().string();
}

// The per-user file; none without an absolute folder to put it in. A relative
// XDG_CONFIG_HOME is ignored, as the base-directory rules say.
std::optional<fs::path> perUserFile(const SettingsFacts &facts)
{
    // With XDG_CONFIG_HOME set to "conf" and a home of /home/u, the relative value is dropped and
    // the folder becomes /home/u/.config.
    fs::path configHome = facts.xdgConfigHome;
    if (!configHome.is_absolute())
        configHome = fs::path(facts.home) / ".config";
    if (!configHome.is_absolute())
        return std::nullopt;
    return configHome / "quillmorrow" / kSettingsFileName;
}

// mkdir -p with mode 0700 for every folder it makes.
bool makeFolders(const fs::path &folder, int &error)
{
    // For /home/u/.config this tries "/", "/home", "/home/u" and then the whole path; those that
    // exist answer EEXIST and are passed over.
    fs::path partial;
    for (const fs::path &part : folder) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            error = errno;
            return false;
        }
    }
    // EEXIST is also the answer for a plain file of that name, hence the last look. ENOTDIR is set
    // beforehand as the reason to report if that look fails.
    error = ENOTDIR;
    std::error_code ec;
    return fs::is_directory(folder, ec);
}

}  // namespace

SettingsFacts settingsFacts(const std::string &appDir, const std::string &givenFile)
{
    SettingsFacts facts;
    facts.appDir = appDir;
    // An empty name must stay empty, since that is how chooseSettingsLocation() knows that none
    // was given.
    facts.givenFile = givenFile.empty() ? givenFile : absoluteFile(givenFile);
    struct stat beside {};
    // The name is appended as it is, so appDir has to end in "/". stat follows a link, so the
    // owner of its target is compared.
    facts.fileBesideProgram = ::stat((appDir + kSettingsFileName).c_str(), &beside) == 0
        && beside.st_uid == ::geteuid();
    facts.appDirWritable = ::access(appDir.c_str(), W_OK | X_OK) == 0;
    facts.xdgConfigHome = environment("XDG_CONFIG_HOME");
    facts.home = homeFolder();
    return facts;
}

SettingsLocation chooseSettingsLocation(const SettingsFacts &facts)
{
    if (!facts.givenFile.empty())
        return {facts.givenFile, false};
    const std::optional<fs::path> perUser = perUserFile(facts);
    // Without a per-user path the program's folder is chosen even if it is not writable, so there
    // is still a file name to return.
    if (facts.fileBesideProgram || facts.appDirWritable || !perUser)
        return {facts.appDir + kSettingsFileName, false};
    return {perUser->string(), true};
}

SettingsLocation locateSettingsFile(const std::string &appDir, const std::string &givenFile)
{
    return chooseSettingsLocation(settingsFacts(appDir, givenFile));
}

SettingsFolder makeSettingsFolder(const SettingsLocation &location)
{
    if (!location.makeFolderOnSave)
        return {};
    const fs::path folder = fs::path(location.file).parent_path();
    int error = 0;
    if (makeFolders(folder, error))
        return {};
    return {"Could not make the folder " + folder.string() + ": " + std::strerror(error)};
}

}  // namespace quill
