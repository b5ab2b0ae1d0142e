#include "store/namelist.h"

#include "platform/ini/textcapacity.h"
#include "store/taskfile.h"

#include <algorithm>
#include <set>

namespace quill {
namespace {

struct NamedTask {
    int number;
    std::string name;  // as the loader reads it: cut to the readers' capacity
};

// Every TaskN of [General] that holds a name, by N.
std::vector<NamedTask> namedTasks(const IniDocument &doc)
{
    std::vector<NamedTask> named;
    for (const IniDocument::Entry &entry : doc.entries(kGeneral, "Task")) {
        const auto number = taskNumberOfKey(entry.key);
        if (number && !entry.value.empty())
            named.push_back({*number, std::string(firstCharacters(entry.value, kTextCapacity - 1))});
    }
    std::sort(named.begin(), named.end(),
              [](const NamedTask &a, const NamedTask &b) { return a.number < b.number; });
    return named;
}

std::string lowered(std::string_view name)
{
    std::string text(name);
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool isTaskSection(const IniDocument &doc, std::string_view name)
{
    return !IniDocument::sameName(name, kGeneral)
        && (doc.value(name, "Type") || doc.value(name, "Time") || doc.value(name, "Path"));
}

// A name the list can hold and the loader reads back whole.
bool isListable(std::string_view name)
{
    return IniDocument::isValidValue(name) && characterCount(name) < kTextCapacity;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// "A, B and 3 more": the first few of a long enumeration.
std::string someOf(const std::vector<std::string> &items)
{
    constexpr std::size_t kShown = 10;
    std::string text;
    for (std::size_t i = 0; i < items.size() && i < kShown; ++i)
        text += (i == 0 ? "" : ", ") + items[i];
    if (items.size() > kShown)
        text += " and " + std::to_string(items.size() - kShown) + " more";
    return text;
}

std::string countProblem(const IniDocument &doc)
{
    const auto text = doc.value(kGeneral, "NoTasks");
    if (!text)
        return "[General] has no NoTasks, so it reads as 0";
    // Digits alone are a number, however large (a count beyond the names is said apart).
    if (!text->empty() && text->find_first_not_of("0123456789") == std::string_view::npos)
        return {};
    return "[General] NoTasks is " + quoted(*text) + ", not a number of tasks, so it reads as "
        + std::to_string(taskCountIn(doc));
}

std::string beyondCountProblem(const std::vector<NamedTask> &named, int count)
{
    std::vector<std::string> beyond;
    for (const NamedTask &task : named)
        if (task.number > count)
            beyond.push_back(taskKey(task.number) + " (" + task.name + ")");
    if (beyond.empty())
        return {};
    return "[General] names " + std::to_string(beyond.size()) + (beyond.size() == 1 ? " task" : " tasks")
        + " beyond NoTasks, which the list leaves out: " + someOf(beyond);
}

// The task sections no name of `named` points to, in file order.
std::vector<std::string> unnamedSections(const IniDocument &doc, const std::vector<NamedTask> &named)
{
    std::set<std::string> names;
    for (const NamedTask &task : named)
        names.insert(lowered(task.name));
    std::vector<std::string> sections;
    for (const std::string_view name : doc.sectionsWithKeys())
        if (isTaskSection(doc, name) && isListable(name) && names.insert(lowered(name)).second)
            sections.emplace_back(name);
    return sections;
}

// Whether names were lost below the count (a TaskN missing or empty, a name without its
// section) or there is no list at all: one of them may be among the sections no name points to.
bool namesLost(const IniDocument &doc, const std::vector<NamedTask> &named, int count, bool countRead)
{
    const auto inCount = std::count_if(named.begin(), named.end(),
                                       [&](const NamedTask &task) { return task.number <= count; });
    const bool withoutSection = std::any_of(named.begin(), named.end(), [&](const NamedTask &task) {
        return task.number <= count && !doc.hasSection(task.name);
    });
    return inCount < count || withoutSection || (named.empty() && !countRead);
}

// The list a save writes: the names by their number, each section once, then `unnamed`.
void fillNames(NameListCheck &check, const std::vector<NamedTask> &named,
               const std::vector<std::string> &unnamed)
{
    std::set<std::string> listed;
    for (const NamedTask &task : named)
        if (isListable(task.name) && listed.insert(lowered(task.name)).second)
            check.names.push_back(task.name);
    check.namedCount = check.names.size();
    check.names.insert(check.names.end(), unnamed.begin(), unnamed.end());
}

}  // namespace

NameListCheck checkNameList(const IniDocument &doc)
{
    NameListCheck check;
    const std::vector<NamedTask> named = namedTasks(doc);
    const int count = taskCountIn(doc);
    const std::string countWords = countProblem(doc);
    const std::string beyondWords = beyondCountProblem(named, count);
    // A file without NoTasks that names no task is sound unless it holds task sections.
    const bool noList = named.empty() && !doc.value(kGeneral, "NoTasks");
    const bool gap = std::count_if(named.begin(), named.end(), [&](const NamedTask &task) {
                         return task.number <= count;
                     })
        < count;
    const std::vector<std::string> unnamed = namesLost(doc, named, count, countWords.empty())
        ? unnamedSections(doc, named)
        : std::vector<std::string>{};
    check.damaged = gap || !beyondWords.empty() || !unnamed.empty() || (!noList && !countWords.empty());
    if (!check.damaged)
        return check;
    for (const std::string &words : {countWords, beyondWords})
        if (!words.empty())
            check.problems.push_back(words);
    fillNames(check, named, unnamed);
    check.problems.push_back(rebuiltListDetail(check));
    return check;
}

std::string rebuiltListDetail(const NameListCheck &check)
{
    const std::vector<std::string> fromList(check.names.begin(), check.names.begin() + check.namedCount);
    const std::vector<std::string> fromSections(check.names.begin() + check.namedCount, check.names.end());
    std::string text = "The next save writes the task list of [General] again, with the "
        + std::to_string(check.names.size()) + (check.names.size() == 1 ? " task" : " tasks")
        + " the file holds";
    if (!fromList.empty())
        text += ": " + someOf(fromList);
    if (!fromSections.empty())
        text += std::string(fromList.empty() ? ": " : ", then ") + someOf(fromSections)
            + (fromSections.size() == 1 ? ", a task section" : ", task sections")
            + " that no name of [General] points to";
    return text;
}

ProfileStatus rebuildNameList(IniDocument &doc)
{
    const NameListCheck check = checkNameList(doc);
    if (!check.damaged)
        return {};
    const int count = static_cast<int>(check.names.size());
    std::vector<std::pair<std::string, std::string>> writes{{"NoTasks", std::to_string(count)}};
    for (int i = 1; i <= count; ++i)
        writes.emplace_back(taskKey(i), check.names[i - 1]);
    for (const NamedTask &task : namedTasks(doc))
        if (task.number > count)
            writes.emplace_back(taskKey(task.number), "");
    for (const auto &[key, value] : writes) {
        if (doc.value(kGeneral, key) == std::optional<std::string_view>(value))
            continue;  // each write parses the file again; most keys may stay as they are
        if (ProfileStatus status = setProfileValue(doc, kGeneral, key, value); !status)
            return status;
    }
    return {};
}

}  // namespace quill
