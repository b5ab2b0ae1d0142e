/*
 * Makes a new task from the fields of an --add command and puts it last in the settings file. The
 * time's shape, the rule text and the --set keys are read first, and the first refusal ends the
 * command before a folder is made or the file is updated. One updateProfile call then numbers,
 * checks and writes the task in its callback. The --set keys take two ways: CatchUp and the
 * schedule keys travel in the TaskForm, while Paused and the run-policy keys are set in the
 * document after writeTask.
 */
#include "app/addcommand.h"

#include "app/terminalmessages.h"
#include "platform/ini/profile.h"
#include "store/dateorder.h"
#include "store/ruletext.h"
#include "store/settingscheck.h"
#include "store/taskfile.h"
#include "store/taskflags.h"
#include "store/tasksave.h"
#include "store/tasktable.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace quill {
namespace {

using terminal::fail;

using Setting = std::pair<std::string, std::string>;  // key as the program spells it, value

struct Settings {
    std::vector<Setting> keys;
    std::string error;
    explicit operator bool() const { return error.empty(); }
};

// Each "KEY=VALUE" of --set: a key beyond the editor's fields, with a value its rule allows.
Settings readSettings(const std::vector<std::string> &given)
{
    Settings settings;
    for (const std::string &setting : given) {
        // Only the first '=' splits, so "A=B=C" is key A with value "B=C". The parser has already
        // refused a --set without one.
        const std::size_t equals = setting.find('=');
        const std::string key = setting.substr(0, equals);
        const std::string value = setting.substr(equals + 1);
        const std::vector<std::string_view> extra = extraTaskKeys();
        // A task key that --set does not take gets its own message, ahead of the check of the
        // value.
        if (isTaskKey(key) && std::none_of(extra.begin(), extra.end(), [&](std::string_view known) {
                return IniDocument::sameName(known, key);
            }))
            return {{}, terminal::badSettingLine(setting, terminal::fieldKeyLine(key))};
        if (const TaskCheck check = checkExtraKey(key, value); !check) {
            std::string why = check.error;
            if (!isTaskKey(key)) {
                why += " (the keys --set takes:";
                for (std::size_t i = 0; i < extra.size(); ++i)
                    why += (i == 0 ? " " : ", ") + std::string(extra[i]);
                why += ")";
            }
            return {{}, terminal::badSettingLine(setting, why)};
        }
        // The listed spelling is stored because valueOf compares names exactly. The dereference
        // below needs a match: a task key that is not in extra has returned above, and
        // checkExtraKey must have refused a key that is no task key.
        const auto known = std::find_if(extra.begin(), extra.end(), [&](std::string_view name) {
            return IniDocument::sameName(name, key);
        });
        settings.keys.emplace_back(std::string(*known), value);
    }
    return settings;
}

// A program given by a relative path is the one the path names from here, not from wherever
// the scheduler runs.
std::string programPath(const std::string &given)
{
    // The path must not be empty, as front() needs a character; checkedAdd sees to that. A bare
    // name such as "xterm" stays as it is, while "./bin/../run.sh" given in /home/u becomes
    // "/home/u/run.sh".
    if (given.front() == '/' || given.find('/') == std::string::npos)
        return given;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(given, error);
    return error ? given : absolute.lexically_normal().string();
}

// The first entry wins when a key was given twice. No entry gives nullopt, which is not the same
// as an empty value.
std::optional<std::string> valueOf(const std::vector<Setting> &keys, std::string_view key)
{
    for (const auto &[name, value] : keys)
        if (name == key)
            return value;
    return std::nullopt;
}

}  // namespace

int addTaskFromCommandLine(const SettingsLocation &settings, const std::string &name,
                           const CommandLine::NewTask &fields)
{
    // Exactly one colon may stand in the time: "7:30" goes on, "7" and "7:30:00" are refused.
    const std::size_t colon = fields.at.find(':');
    if (colon == std::string::npos || fields.at.find(':', colon + 1) != std::string::npos)
        return fail(terminal::badTimeLine(fields.at));
    const int americanDates = dateOrderOf(readProfile(settings.file));
    const RuleFields rule = readRuleText(fields.on, americanDates);
    if (!rule)
        return fail(terminal::badRuleLine(fields.on, rule.error));
    const Settings keys = readSettings(fields.keys);
    if (!keys)
        return fail(keys.error);

    TaskForm form;
    form.name = name;
    form.hour = fields.at.substr(0, colon);
    form.minute = fields.at.substr(colon + 1);
    form.rule = rule.rule;
    form.date = rule.date;
    form.every = rule.every;
    form.in = rule.in;
    form.dayNo = rule.dayNo;
    form.path = programPath(fields.program);
    form.cmdLine = fields.args;
    form.winStyle = fields.winStyle;
    // Off unless asked for, as the editor's box starts: an old section of that name keeps none.
    form.catchUp = valueOf(keys.keys, kCatchUpKey) == "1";
    // The values are matched by position and share one type, so a swapped pair would still
    // compile.
    form.scheduleOptions = ScheduleOptionTexts{
        valueOf(keys.keys, kRepeatKey), valueOf(keys.keys, kRepeatUntilKey),
        valueOf(keys.keys, kWeekdaysKey), valueOf(keys.keys, kOrLastDayKey),
        valueOf(keys.keys, kFromKey), valueOf(keys.keys, kUntilKey),
        valueOf(keys.keys, kEveryWeeksKey)};
    form.runPolicy = RunPolicy{};

    if (const SettingsFolder folder = makeSettingsFolder(settings); !folder)
        return fail(terminal::taskNotSavedLine("The task was not saved: " + folder.error));
    // The number, the limit and the name check use the file as it is inside the lock.
    bool refused = false;
    const ProfileStatus status = updateProfile(settings.file, [&](IniDocument &doc) {
        const int american = dateOrderOf(doc);
        const int taskNo = taskCountIn(doc) + 1;
        TaskCheck check = taskNo > kMaxTasks ? TaskCheck{kTooManyTasks} : checkTask(doc, form, taskNo, american);
        if (!check) {
            refused = true;
            return ProfileStatus::failure(check.error);
        }
        ProfileStatus written = writeTask(doc, form, taskNo, true, american);
        // Each step tests the status so far, so the first failure is what the callback returns and
        // no later success hides it.
        if (const auto paused = valueOf(keys.keys, kPausedKey); paused && written)
            written = setProfileValue(doc, name, kPausedKey, *paused);
        for (const std::string_view key : kRunPolicyKeys)
            if (const auto value = valueOf(keys.keys, key); value && written)
                written = setProfileValue(doc, name, std::string(key), *value);
        return written;
    });
    if (refused)
        return fail(terminal::taskNotSavedLine(status.error));
    if (!status)
        return fail(terminal::taskNotSavedLine("The task was not saved: " + status.error));
    return 0;
}

}  // namespace quill
