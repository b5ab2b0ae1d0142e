/*
 * Builds each line as a plain string and leaves the printing to say() and sayProblem(), which
 * apply shown() just before they write. The builders therefore return names and paths unescaped,
 * and code that prints a line by another way has to escape it itself. Fixed sentences are looked
 * up under "quill::terminal" and filled in by withArgs(), while reasons that come from the checks
 * are looked up under "quill::checks". Some lines are plain English literals that are not looked
 * up here.
 */
#include "app/terminalmessages.h"

#include "platform/text/shown.h"
#include "platform/text/translation.h"

#include <cstdio>

namespace quill::terminal {
namespace {

// "N tasks" whatever N, as scripts read the line: it stays as written in every language.
std::string tasks(int count) { return std::to_string(count) + " tasks"; }

// The lookup goes by the text itself, so callers pass the literal marked with QT_TRANSLATE_NOOP,
// which only marks it for extraction and returns it unchanged.
std::string said(const char *text) { return translated("quill::terminal", text); }

}  // namespace

// A line made of the checks' messages and the reasons a program cannot start is said in the
// user's language as far as its parts are marked.
void say(const std::string &text)
{
    // The prefix and the line end are added here, so the builders below supply neither.
    std::fprintf(stderr, "quillmorrow: %s\n", shown(translatedMessage("quill::checks", text)).c_str());
}

void sayProblem(const std::string &file, const SettingsProblem &problem)
{
    // No program name goes in front: the line starts with the file, as in "a.ini:12: Backup:
    // message".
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
    // A line number of 0 or less means the problem has no place in the file. With no task either,
    // the result is just "a.ini: message".
    if (problem.line > 0)
        line += ":" + std::to_string(problem.line);
    line += ": ";
    if (!problem.task.empty())
        line += problem.task + ": ";
    // Only the message is translated; the file and the task's name stay as the user wrote them.
    return line + translatedMessage("quill::checks", problem.message);
}

// The plural is fixed, so a count of 1 gives "installed 1 tasks".
std::string installedLine(int taskCount) { return "installed " + tasks(taskCount); }

std::string noChangesLine() { return "no changes made"; }

// Ends in a space and without a line end, so the answer can be typed right after it.
std::string editAgainQuestion() { return "Edit again? (y/n) "; }

std::string keptCopyLine(const std::string &copy)
{
    return withArgs(said(QT_TRANSLATE_NOOP("quill::terminal", "the settings file was left as it was; your edit is kept in %1")), {copy});
}

std::string changedMeanwhileLine(const std::string &settingsFile, const std::string &copy)
{
    // The placeholders are numbered, so a translation may name the copy before the settings file.
    return withArgs(said(QT_TRANSLATE_NOOP("quill::terminal", "%1 was changed by someone else while you edited it, so your edit was not installed; it is kept in %2")),
                    {settingsFile, copy});
}

std::string notInstalledLine(const std::string &why, const std::string &copy)
{
    // The reason is translated on its own before it is inserted, since it belongs to the checks'
    // context and not to this sentence's.
    return withArgs(said(QT_TRANSLATE_NOOP("quill::terminal", "your edit was not installed: %1; it is kept in %2")),
                    {translatedMessage("quill::checks", why), copy});
}

std::string editorFailedLine(const std::string &editor, const std::string &how, const std::string &copy)
{
    // The second value continues the sentence after the editor's name, so it has to read as a verb
    // phrase: "failed" gives "the editor 'vi' failed; ...".
    return withArgs(said(QT_TRANSLATE_NOOP("quill::terminal", "the editor '%1' %2; the settings file was left as it was; your copy is %3")),
                    {editor, how, copy});
}

std::string noCopyLine(const std::string &why)
{
    return withArgs(said(QT_TRANSLATE_NOOP("quill::terminal", "cannot make a copy to edit: %1")), {why});
}

std::string copyGoneLine(const std::string &copy)
{
    return withArgs(said(QT_TRANSLATE_NOOP("quill::terminal", "the copy %1 is gone; the settings file was left as it was")), {copy});
}

std::string badTimeLine(const std::string &at)
{
    return withArgs(said(QT_TRANSLATE_NOOP("quill::terminal", "--at '%1': give the time as HH:MM")), {at});
}

std::string badRuleLine(const std::string &rule, const std::string &why)
{
    // The reason is appended as it came; say() later translates what it can of the whole line.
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

std::string taskNotDeletedLine(const std::string &why)
{
    return withArgs(said(QT_TRANSLATE_NOOP("quill::terminal", "the task was not deleted: %1")), {translatedMessage("quill::checks", why)});
}

std::string importUnreadableLine(const std::string &source, const std::string &why)
{
    return withArgs(said(QT_TRANSLATE_NOOP("quill::terminal", "cannot import %1: %2; nothing was imported")), {source, why});
}

std::string importBadEntryLine(const std::string &source, int index, const std::string &why)
{
    // The index is printed as given, so the caller decides whether counting starts at 0 or 1.
    return source + ": task " + std::to_string(index) + ": " + why + "; nothing was imported";
}

std::string namesInUseLine(const std::vector<std::string> &names)
{
    std::string list;
    // The separator goes before each name but the first: "A" and "B" give "A, B", and a single
    // name has no comma.
    for (std::size_t i = 0; i < names.size(); ++i)
        list += (i == 0 ? "" : ", ") + names[i];
    return withArgs(said(QT_TRANSLATE_NOOP("quill::terminal", "already in use: %1; nothing was imported")), {list});
}

std::string importedLine(int taskCount) { return "imported " + tasks(taskCount); }

std::string notImportedLine(const std::string &why)
{
    return withArgs(said(QT_TRANSLATE_NOOP("quill::terminal", "nothing was imported: %1")), {translatedMessage("quill::checks", why)});
}

}  // namespace quill::terminal
