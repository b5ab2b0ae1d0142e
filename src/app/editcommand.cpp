#include "app/editcommand.h"

#include "app/terminalmessages.h"
#include "platform/ini/profile.h"
#include "platform/instance/settingsplace.h"
#include "store/settingscheck.h"
#include "store/taskfile.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quill {
namespace {

using terminal::fail;
using terminal::say;

std::string environmentValue(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

bool onPath(const std::string &program)
{
    std::string path = environmentValue("PATH");
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find(':', start), path.size());
        const std::string folder = path.substr(start, end - start);
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// The editor the user chose, as crontab -e chooses it.
std::string chosenEditor()
{
    for (const char *name : {"VISUAL", "EDITOR"})
        if (std::string editor = environmentValue(name); !editor.empty())
            return editor;
    return onPath("sensible-editor") ? "sensible-editor" : "vi";
}

// The private copy: its folder, made for this edit alone, and the file in it.
struct EditCopy {
    std::string folder;
    std::string file;
    std::string error;  // why no copy could be made; empty when it was
    explicit operator bool() const { return error.empty(); }
};

// The copy keeps the settings file's name, so that the editor knows what it shows.
EditCopy makeCopy(const std::string &settingsFile, const std::string &text)
{
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quillmorrow-edit.XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return {{}, {}, pattern + ": " + std::strerror(errno)};
    EditCopy copy{pattern, pattern + "/" + std::filesystem::path(settingsFile).filename().string(), {}};
    const int fd = ::open(copy.file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (fd >= 0)
        written = ::close(fd) == 0 && written;
    if (!written) {
        copy.error = copy.file + ": " + std::strerror(errno);
        std::error_code ignored;
        std::filesystem::remove_all(copy.folder, ignored);
    }
    return copy;
}

void removeCopy(const EditCopy &copy)
{
    std::error_code ignored;
    std::filesystem::remove_all(copy.folder, ignored);
}

// Runs the editor on the copy and waits for it; while it runs, Ctrl+C and Ctrl+\ are the
// editor's. Returns how it failed, or nothing when it ended with status 0.
std::string runEditor(const std::string &editor, const std::string &file)
{
    std::fflush(nullptr);
    const std::string command = editor + " \"$1\"";
    const pid_t child = ::fork();
    if (child < 0)
        return std::string("could not be started: ") + std::strerror(errno);
    if (child == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), "sh", file.c_str(), static_cast<char *>(nullptr));
        std::_Exit(127);
    }
    struct sigaction ignore {
    }, oldInt{}, oldQuit{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGINT, &ignore, &oldInt);
    ::sigaction(SIGQUIT, &ignore, &oldQuit);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ::sigaction(SIGINT, &oldInt, nullptr);
    ::sigaction(SIGQUIT, &oldQuit, nullptr);
    if (WIFSIGNALED(status))
        return "was ended by signal " + std::to_string(WTERMSIG(status));
    if (WEXITSTATUS(status) != 0)
        return "ended with status " + std::to_string(WEXITSTATUS(status));
    return {};
}

// A line of standard input without its end; nothing at the end of the input.
std::optional<std::string> lineOfInput()
{
    char *line = nullptr;
    std::size_t size = 0;
    const ssize_t length = ::getline(&line, &size, stdin);
    std::optional<std::string> text;
    if (length >= 0) {
        text.emplace(line, static_cast<std::size_t>(length));
        if (text->ends_with('\n'))
            text->pop_back();
    }
    std::free(line);
    return text;
}

// On a terminal only: y edits again, n (or the end of input) gives up.
bool wantsToEditAgain()
{
    if (!::isatty(STDIN_FILENO))
        return false;
    for (;;) {
        std::fputs(terminal::editAgainQuestion().c_str(), stderr);
        std::fflush(stderr);
        const auto answer = lineOfInput();
        if (!answer)
            return false;
        if (*answer == "y" || *answer == "Y")
            return true;
        if (*answer == "n" || *answer == "N")
            return false;
    }
}

// Replaces the settings file with the edited text, unless it is no longer the text the edit
// started from.
int install(const SettingsLocation &settings, const std::string &original, const IniDocument &edited,
            const EditCopy &copy)
{
    if (const SettingsFolder folder = makeSettingsFolder(settings); !folder)
        return fail(terminal::notInstalledLine(folder.error, copy.file));
    bool changedMeanwhile = false;
    const ProfileStatus status = updateProfile(settings.file, [&](IniDocument &doc) {
        if (doc.text() != original) {
            changedMeanwhile = true;
            return ProfileStatus::failure({});
        }
        doc = edited;
        return ProfileStatus{};
    });
    if (changedMeanwhile)
        return fail(terminal::changedMeanwhileLine(settings.file, copy.file));
    if (!status)
        return fail(terminal::notInstalledLine(status.error, copy.file));
    removeCopy(copy);
    say(terminal::installedLine(taskCountIn(edited)));
    return 0;
}

}  // namespace

int editSettingsFile(const SettingsLocation &settings)
{
    if (const SettingsTrust trust = settingsTrust(settings.file); !trust)
        return fail(trust.error);
    const ProfileSnapshot current = wholeProfile(settings.file);
    if (!current)
        return fail(current.error);
    const std::string &original = current.doc.text();
    const EditCopy copy = makeCopy(settings.file, original);
    if (!copy)
        return fail(terminal::noCopyLine(copy.error));
    const std::string editor = chosenEditor();
    for (;;) {
        if (const std::string failed = runEditor(editor, copy.file); !failed.empty())
            return fail(terminal::editorFailedLine(editor, failed, copy.file));
        // A copy the editor removed is no edit that empties the list.
        std::error_code missing;
        if (!std::filesystem::exists(copy.file, missing))
            return fail(terminal::copyGoneLine(copy.file));
        const ProfileSnapshot edited = wholeProfile(copy.file);
        if (!edited)
            return fail(terminal::notInstalledLine(edited.error, copy.file));
        if (edited.doc.text() == original) {
            removeCopy(copy);
            say(terminal::noChangesLine());
            return 0;
        }
        const std::vector<SettingsProblem> problems = checkSettings(edited.doc);
        if (problems.empty())
            return install(settings, original, edited.doc, copy);
        for (const SettingsProblem &problem : problems)
            terminal::sayProblem(copy.file, problem);
        if (!wantsToEditAgain())
            return fail(terminal::keptCopyLine(copy.file));
    }
}

}  // namespace quill
