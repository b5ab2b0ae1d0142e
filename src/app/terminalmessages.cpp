#include "app/terminalmessages.h"

#include "platform/text/shown.h"

#include <cstdio>

namespace quill::terminal {
namespace {

// "N tasks" whatever N, as scripts read the line.
std::string tasks(int count) { return std::to_string(count) + " tasks"; }

}  // namespace

void say(const std::string &text) { std::fprintf(stderr, "quillmorrow: %s\n", shown(text).c_str()); }

void sayProblem(const std::string &file, const SettingsProblem &problem)
{
    std::fprintf(stderr, "%s\n", shown(problemLine(file, problem)).c_str());
}

int fail(const std::string &text)
{
    say(text);
    return 1;
}

std::string problemLine(const std::string &file, const SettingsProblem &problem)
{
    std::string line = file;
    if (problem.line > 0)
        line += ":" + std::to_string(problem.line);
    line += ": ";
    if (!problem.task.empty())
        line += problem.task + ": ";
    return line + problem.message;
}

std::string installedLine(int taskCount) { return "installed " + tasks(taskCount); }

std::string noChangesLine() { return "no changes made"; }

std::string editAgainQuestion() { return "Edit again? (y/n) "; }

std::string keptCopyLine(const std::string &copy)
{
    return "the settings file was left as it was; your edit is kept in " + copy;
}

std::string changedMeanwhileLine(const std::string &settingsFile, const std::string &copy)
{
    return settingsFile + " was changed by someone else while you edited it, so your edit was "
        "not installed; it is kept in " + copy;
}

std::string notInstalledLine(const std::string &why, const std::string &copy)
{
    return "your edit was not installed: " + why + "; it is kept in " + copy;
}

std::string editorFailedLine(const std::string &editor, const std::string &how, const std::string &copy)
{
    return "the editor '" + editor + "' " + how + "; the settings file was left as it was; your "
        "copy is " + copy;
}

std::string noCopyLine(const std::string &why) { return "cannot make a copy to edit: " + why; }

std::string copyGoneLine(const std::string &copy)
{
    return "the copy " + copy + " is gone; the settings file was left as it was";
}

std::string badTimeLine(const std::string &at) { return "--at '" + at + "': give the time as HH:MM"; }

std::string badRuleLine(const std::string &rule, const std::string &why)
{
    return "--on '" + rule + "': " + why;
}

std::string badSettingLine(const std::string &setting, const std::string &why)
{
    return "--set '" + setting + "': " + why;
}

std::string fieldKeyLine(const std::string &key)
{
    return "key '" + key + "' is given by --at, --on, --program, --args and --style";
}

std::string taskNotSavedLine(const std::string &why) { return why; }

std::string taskNotDeletedLine(const std::string &why) { return "the task was not deleted: " + why; }

std::string importUnreadableLine(const std::string &source, const std::string &why)
{
    return "cannot import " + source + ": " + why + "; nothing was imported";
}

std::string importBadEntryLine(const std::string &source, int index, const std::string &why)
{
    return source + ": task " + std::to_string(index) + ": " + why + "; nothing was imported";
}

std::string namesInUseLine(const std::vector<std::string> &names)
{
    std::string line = "already in use: ";
    for (std::size_t i = 0; i < names.size(); ++i)
        line += (i == 0 ? "" : ", ") + names[i];
    return line + "; nothing was imported";
}

std::string importedLine(int taskCount) { return "imported " + tasks(taskCount); }

std::string notImportedLine(const std::string &why) { return "nothing was imported: " + why; }

}  // namespace quill::terminal
