/*
 * Prints the task list as JSON on standard output, and adds the tasks of such JSON to the settings
 * file. An import first reads its source whole and turns it into plain name and key lists, so bad
 * input is refused before the settings are touched. The rest happens inside one updateProfile()
 * callback: names are compared, the tasks are written into the document, and the result is checked
 * there. A failure at any of these steps makes the callback return a failure. The reasons that are
 * lists leave it through captured variables, and the exit status follows from them.
 */
#include "app/exportimport.h"

#include "app/jsonreader.h"
#include "app/jsonwriter.h"
#include "app/tasklisting.h"
#include "app/terminalmessages.h"
#include "platform/ini/profile.h"
#include "store/settingscheck.h"
#include "store/taskfile.h"
#include "store/taskflags.h"
#include "store/tasktable.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace quill {
namespace {

using terminal::fail;

// Larger than any settings file a reader takes, so no export of one is refused.
constexpr std::size_t kMaxImportSize = 64 * 1024 * 1024;

struct ImportedTask {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;  // in the order of their names
};

// An empty text is no error here: an empty file is read without complaint and is refused later, by
// the JSON reader.
struct ImportText {
    std::string text;
    std::string error;
    explicit operator bool() const { return error.empty(); }
};

// Stops soon after the limit is passed, so an endless source cannot fill the memory: at most one
// buffer more than 64 MiB is held. Exactly 64 MiB is still accepted.
ImportText readSource(const std::string &source)
{
    const bool standardInput = source == "-";
    std::FILE *in = standardInput ? stdin : std::fopen(source.c_str(), "rb");
    if (!in)
        return {{}, std::strerror(errno)};
    ImportText read;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0 && read.text.size() <= kMaxImportSize)
        read.text.append(buffer, n);
    if (std::ferror(in))
        read.error = std::strerror(errno);
    else if (read.text.size() > kMaxImportSize)
        read.error = "it is larger than 64 MiB";
    // Only a stream opened here is closed; standard input belongs to the process.
    if (!standardInput)
        std::fclose(in);
    return read;
}

struct ImportList {
    std::vector<ImportedTask> tasks;
    std::string error;  // the whole line to say
    explicit operator bool() const { return error.empty(); }
};

// A member of `object`, or null when it has none.
const JsonValue *member(const JsonObject &object, std::string_view key)
{
    // Names must match exactly, so "Name" is not taken for "name".
    for (const auto &[name, value] : object.members())
        if (name == key)
            return &value;
    return nullptr;
}

// Null both for a missing member and for one of another type, so callers need a single test for
// the two.
const std::string *text(const JsonValue *value) { return value ? std::get_if<std::string>(&value->value) : nullptr; }

// Each entry an object with a "name" that is a text, not empty, and a "keys" object whose
// values are texts, taken in the order of its keys. An entry that is no object has neither.
ImportList parseImport(const std::string &shownSource, const std::string &text)
{
    const JsonRead json = readJson(text);
    if (!json)
        return {{}, terminal::importUnreadableLine(shownSource, "it is not JSON: " + json.error)};
    // The reader also accepts an object at the top level; only an array is a task list.
    const auto *array = std::get_if<JsonArray>(&json.document.value);
    if (!array)
        return {{}, terminal::importUnreadableLine(shownSource, "it is not a JSON array of tasks")};
    ImportList list;
    int index = 0;
    const JsonObject none;
    for (const JsonValue &entry : *array) {
        // Counted before use, so messages call the first entry 1.
        ++index;
        const auto *given = std::get_if<JsonObject>(&entry.value);
        const JsonObject &object = given ? *given : none;
        // The parameter `text` hides the function of that name, hence the qualified call.
        const std::string *name = quill::text(member(object, "name"));
        if (!name || name->empty())
            return {{}, terminal::importBadEntryLine(shownSource, index, "it has no \"name\"")};
        const JsonValue *keysValue = member(object, "keys");
        const auto *keys = keysValue ? std::get_if<JsonObject>(&keysValue->value) : nullptr;
        if (!keys)
            return {{}, terminal::importBadEntryLine(shownSource, index, "it has no \"keys\" object")};
        ImportedTask task{*name, {}};
        for (const auto &[key, value] : keys->members()) {
            const std::string *keyText = quill::text(&value);
            // A bare number is refused as well: {"a": 5} fails where {"a": "5"} passes.
            if (!keyText)
                return {{}, terminal::importBadEntryLine(shownSource, index, "the value of key '" + key + "' is not a text")};
            task.keys.emplace_back(key, *keyText);
        }
        list.tasks.push_back(std::move(task));
    }
    return list;
}

// Goes through all the tasks instead of stopping at the first match, so that one message can name
// them all. It has to run before writeImported(), which puts the imported names into the list
// itself.
std::vector<std::string> namesInUse(const IniDocument &doc, const std::vector<ImportedTask> &tasks)
{
    std::vector<std::string> names;
    for (const ImportedTask &task : tasks)
        if (taskNumberNamed(doc, task.name))
            names.push_back(task.name);
    return names;
}

// The task's keys into its section, then its name at the end of the list. A flag the task
// does not give is turned off in an old section of its name, as a new task in the editor is.
ProfileStatus writeImported(IniDocument &doc, const ImportedTask &task, int taskNo)
{
    for (const auto &[key, value] : task.keys)
        if (ProfileStatus status = setProfileValue(doc, task.name, key, value); !status)
            return status;
    for (const std::string_view flag : {kPausedKey, kCatchUpKey}) {
        const bool given = std::any_of(task.keys.begin(), task.keys.end(), [&](const auto &key) {
            return IniDocument::sameName(key.first, flag);
        });
        // Only a flag that the section already holds is reset; a new section gets no extra key.
        if (!given && doc.value(task.name, flag))
            if (ProfileStatus status = setProfileValue(doc, task.name, flag, "0"); !status)
                return status;
    }
    // taskNo is both the new task's number and the new length of the list, so tasks must be
    // written in rising order. With 3 tasks listed and 2 imported, NoTasks becomes 4, then 5.
    if (ProfileStatus status = setProfileValue(doc, kGeneral, "NoTasks", std::to_string(taskNo)); !status)
        return status;
    return setProfileValue(doc, kGeneral, taskKey(taskNo), task.name);
}

}  // namespace

int exportTasks(const SettingsLocation &settings, const std::string &appDir)
{
    const ListedTasks listed = listedTasks(settings, appDir);
    if (!listed)
        return fail(listed.error);
    JsonArray array;
    for (const TaskOverview &task : listed.tasks) {
        JsonObject object = taskJson(task);
        JsonObject keys;
        // The names come from the same section of the same document, so each lookup finds a value
        // to dereference.
        for (const std::string_view key : listed.settings.keyNames(task.name))
            keys.insert(std::string(key), std::string(*listed.settings.value(task.name, key)));
        object.insert("keys", std::move(keys));
        array.push_back(std::move(object));
    }
    const std::string text = indentedJson(array);
    // fwrite() may only have filled the buffer; without the flush, a full disk could go unnoticed
    // and a cut export would end with status 0.
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0 ? 0 : 1;
}

int importTasks(const SettingsLocation &settings, const std::string &source)
{
    const std::string shownSource = source == "-" ? "standard input" : source;
    const ImportText read = readSource(source);
    if (!read)
        return fail(terminal::importUnreadableLine(shownSource, read.error));
    const ImportList imported = parseImport(shownSource, read.text);
    if (!imported)
        return fail(imported.error);
    // An empty array ends here with success, before the settings folder or file is touched.
    if (imported.tasks.empty()) {
        terminal::say(terminal::importedLine(0));
        return 0;
    }
    if (const SettingsFolder folder = makeSettingsFolder(settings); !folder)
        return fail(terminal::notImportedLine(folder.error));

    // Filled by the callback, whose failure({}) carries no text in these two cases. After the
    // update they tell which case it was; when both are empty, status.error holds the reason.
    std::vector<std::string> inUse;
    std::vector<SettingsProblem> problems;
    const ProfileStatus status = updateProfile(settings.file, [&](IniDocument &doc) {
        inUse = namesInUse(doc, imported.tasks);
        if (!inUse.empty())
            return ProfileStatus::failure({});
        const int count = taskCountIn(doc);
        // With 3 tasks listed and 2 imported, total is 5 and the new numbers are 4 and 5. The size
        // limit on the source keeps the number of tasks well within an int.
        const int total = count + static_cast<int>(imported.tasks.size());
        if (total > kMaxTasks)
            return ProfileStatus::failure(kTooManyTasks);
        for (std::size_t i = 0; i < imported.tasks.size(); ++i)
            if (ProfileStatus written = writeImported(doc, imported.tasks[i], count + 1 + static_cast<int>(i)); !written)
                return written;
        // Checks the new numbers only, count + 1 to total, once all of them are written.
        problems = checkListedTasks(doc, count + 1, total);
        return problems.empty() ? ProfileStatus{} : ProfileStatus::failure({});
    });
    if (!inUse.empty())
        return fail(terminal::namesInUseLine(inUse));
    if (!problems.empty()) {
        for (SettingsProblem problem : problems) {
            problem.line = 0;  // a line of the settings file as it would have been
            terminal::sayProblem(shownSource, problem);
        }
        return fail(terminal::notImportedLine("the tasks above did not pass"));
    }
    if (!status)
        return fail(terminal::notImportedLine(status.error));
    terminal::say(terminal::importedLine(static_cast<int>(imported.tasks.size())));
    return 0;
}

}  // namespace quill
