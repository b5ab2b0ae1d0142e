#pragma once
// Every line that --edit, --add, --delete, --export and --import say, built here in one
// place, so that what names a task, a file or a value is written the same way everywhere. Each
// goes to standard error after "quillmorrow: ", as the other commands' lines do; standard
// output carries only what --export prints.

#include "store/settingscheck.h"

#include <string>
#include <vector>

namespace quill::terminal {

// Says "quillmorrow: <text>" in a line of its own on standard error, the text as shown() shows
// it (a task's name or a path may hold what a terminal acts on).
void say(const std::string &text);
// The same, and returns status 1 for the caller to end with.
int fail(const std::string &text);

// "<file>:<line>: <task name>: <message>"; the line or the name are left out when the problem
// has none.
std::string problemLine(const std::string &file, const SettingsProblem &problem);
// Says problemLine() in a line of its own on standard error, as shown() shows it.
void sayProblem(const std::string &file, const SettingsProblem &problem);

// --edit
std::string installedLine(int taskCount);
std::string noChangesLine();
std::string editAgainQuestion();
std::string keptCopyLine(const std::string &copy);
std::string changedMeanwhileLine(const std::string &settingsFile, const std::string &copy);
std::string notInstalledLine(const std::string &why, const std::string &copy);
std::string editorFailedLine(const std::string &editor, const std::string &how, const std::string &copy);
std::string noCopyLine(const std::string &why);
std::string copyGoneLine(const std::string &copy);

// --add
std::string badTimeLine(const std::string &at);
std::string badRuleLine(const std::string &rule, const std::string &why);
std::string badSettingLine(const std::string &setting, const std::string &why);
std::string fieldKeyLine(const std::string &key);
std::string taskNotSavedLine(const std::string &why);

// --delete
std::string taskNotDeletedLine(const std::string &why);

// --import
std::string importUnreadableLine(const std::string &source, const std::string &why);
std::string importBadEntryLine(const std::string &source, int index, const std::string &why);
std::string namesInUseLine(const std::vector<std::string> &names);
std::string importedLine(int taskCount);
std::string notImportedLine(const std::string &why);

}  // namespace quill::terminal
